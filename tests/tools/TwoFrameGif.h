// Test fixture shared by the image tests: a 1 x 1 animated GIF with two frames, red for
// 100 ms, then blue for 200 ms, and a way to write it to a file.
#pragma once

#include <cstdio>
#include <string>

namespace korvane::toolkit::sdl::testing {

inline constexpr unsigned char kTwoFrameGif[] = {
    'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00,  // logical screen 1 x 1
    0x80, 0x00, 0x00,                                            // global colour table of 2 entries
    0xFF, 0x00, 0x00,                                            // 0: red
    0x00, 0x00, 0xFF,                                            // 1: blue
    0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,              // control: 10 cs
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,  // frame at 0,0 1 x 1
    0x02, 0x02, 0x44, 0x01, 0x00,                                // LZW: clear, 0, end
    0x21, 0xF9, 0x04, 0x00, 0x14, 0x00, 0x00, 0x00,              // control: 20 cs
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
    0x02, 0x02, 0x4C, 0x01, 0x00,  // LZW: clear, 1, end
    0x3B,                          // trailer
};

// Writes the GIF to `file`; false when it cannot be written.
inline bool WriteTwoFrameGif(const std::string& file) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written =
      std::fwrite(kTwoFrameGif, 1, sizeof(kTwoFrameGif), f) == sizeof(kTwoFrameGif);
  return std::fclose(f) == 0 && written;
}

}  // namespace korvane::toolkit::sdl::testing
