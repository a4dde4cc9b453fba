// Reduces an opaque picture to at most 256 colours (median cut), as a GIF frame needs. A
// picture with few colours keeps them exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::tools {

struct IndexedImage {
  std::vector<uint32_t> palette;  // 0xRRGGBB, at most kMaxColors entries
  std::vector<uint8_t> indices;   // one per pixel, into palette
};

class ColorQuantizer {
 public:
  static constexpr size_t kMaxColors = 256;

  // `pixels` are 0x??RRGGBB; alpha is ignored. Never fails; an empty input gives an empty
  // image with one black palette entry.
  static IndexedImage Quantize(const std::vector<uint32_t>& pixels);
};

}  // namespace korvane::tools
