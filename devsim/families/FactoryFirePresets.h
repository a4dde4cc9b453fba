// The factory recoil presets of the simulated mice: the seven guns (AKM, M16, M4, UMP9,
// SCAR-L, 5.56 mm, 7.62 mm) written in each family's step language, so a fire key editor
// finds repeat counts, moves and shoot times to edit, as in a real mouse.
//
//   48xx step language     FD n | 04 x y | FE hi lo (ms) | 00 filler
//   27Q step language      stop flag, then FD n-1 00 00 | FA y | FE t (x 8 ms) | 00 filler
//
// Ten-record families play presets 5 and 6 from two and three records (records 5-6 and
// 7-9); seven-record devices (4890, the 4820 strip model) keep one record per preset. The
// AKM record waits before its first move (a delay step ahead of the move).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::devsim {

struct FactoryFireRecord {
  std::vector<uint8_t> data;  // padded with zeros to the asked size
  int8_t x_adjust = 0;
  int8_t y_adjust = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// `record_count` records of `data_size` bytes in the 48xx language; `seven_presets`: one
// record per preset (the 4890 and the 4820 strip model).
std::vector<FactoryFireRecord> FactoryFireRecords48xx(std::size_t record_count,
                                                      std::size_t data_size, bool seven_presets);
// The ten 27Q presets (24-byte buffers; y_adjust is the Y-axis offset).
std::vector<FactoryFireRecord> FactoryFireRecords27Q(std::size_t record_count,
                                                     std::size_t data_size);

}  // namespace korvane::devsim
