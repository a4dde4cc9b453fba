// LZW for GIF. The code width grows when the next free code no longer fits, which is the
// moment a decoder that adds its entries one code later grows its own width as well.
#include "tools/themegen/GifLzwEncoder.h"

#include <unordered_map>

namespace korvane::tools {
namespace {

class BitWriter {
 public:
  void Put(uint32_t code, int bits) {
    buffer_ |= code << fill_;
    fill_ += bits;
    while (fill_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(buffer_ & 0xFF));
      buffer_ >>= 8;
      fill_ -= 8;
    }
  }
  std::vector<uint8_t> Finish() {
    if (fill_ > 0) bytes_.push_back(static_cast<uint8_t>(buffer_ & 0xFF));
    buffer_ = 0;
    fill_ = 0;
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t buffer_ = 0;
  int fill_ = 0;
};

}  // namespace

std::vector<uint8_t> GifLzwEncoder::Encode(const std::vector<uint8_t>& indices, int min_code_size) {
  const uint32_t clear = 1u << min_code_size;
  const uint32_t end = clear + 1;
  constexpr uint32_t kTableSize = 1u << kMaxCodeBits;
  BitWriter out;
  // (prefix code << 8 | next index) -> code of that string.
  std::unordered_map<uint32_t, uint32_t> table;
  int bits = min_code_size + 1;
  uint32_t last_code = end;  // the highest code in use
  out.Put(clear, bits);

  bool have_prefix = false;
  uint32_t prefix = 0;
  for (uint8_t index : indices) {
    if (!have_prefix) {
      prefix = index;
      have_prefix = true;
      continue;
    }
    const uint32_t key = prefix << 8 | index;
    if (auto it = table.find(key); it != table.end()) {
      prefix = it->second;
      continue;
    }
    out.Put(prefix, bits);
    table.emplace(key, ++last_code);
    if (last_code >= (1u << bits) && bits < kMaxCodeBits) ++bits;
    if (last_code == kTableSize - 1) {
      out.Put(clear, bits);
      table.clear();
      bits = min_code_size + 1;
      last_code = end;
    }
    prefix = index;
  }
  if (have_prefix) {
    out.Put(prefix, bits);
    // The decoder adds an entry for this last code and may widen before it reads the end code.
    if (last_code + 1 >= (1u << bits) && bits < kMaxCodeBits) ++bits;
  }
  out.Put(end, bits);
  return out.Finish();
}

}  // namespace korvane::tools
