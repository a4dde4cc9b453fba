// Writes an opaque, endlessly looping GIF89a animation: every frame covers the whole picture
// and carries its own colour table (see ColorQuantizer), so frames of different colours keep
// their own 256 colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::tools {

struct GifFrame {
  std::vector<uint32_t> pixels;  // width * height, 0x??RRGGBB row by row; alpha is ignored
  uint16_t delay_cs = 10;        // time the frame shows, in hundredths of a second
};

class GifWriter {
 public:
  // The whole file in memory; empty when a frame does not match the size or the size is 0
  // or above the format's 65535.
  static std::vector<uint8_t> Encode(int width, int height, const std::vector<GifFrame>& frames);
  // Encode, written atomically to `path`; false on any error.
  static bool Write(const std::string& path, int width, int height,
                    const std::vector<GifFrame>& frames);
};

}  // namespace korvane::tools
