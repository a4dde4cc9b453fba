// The variable-length LZW code stream of a GIF image block (codes of 3 to 12 bits, least
// significant bit first, a clear code whenever the 4096-entry table is full).
#pragma once

#include <cstdint>
#include <vector>

namespace korvane::tools {

class GifLzwEncoder {
 public:
  static constexpr int kMaxCodeBits = 12;

  // `min_code_size` is 2..8 and every index must be below 1 << min_code_size. Returns the
  // packed code bytes (not yet cut into sub-blocks), from the first clear code to the end code.
  static std::vector<uint8_t> Encode(const std::vector<uint8_t>& indices, int min_code_size);
};

}  // namespace korvane::tools
