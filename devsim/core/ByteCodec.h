// Field-by-field writing and reading of big-endian wire records. The reader never
// reads past its buffer: once a read would overrun, it fails and stays failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvane::devsim {

class ByteWriter {
 public:
  void U8(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
  void U16(uint32_t value) {
    U8(value >> 8);
    U8(value);
  }
  void U32(uint32_t value) {
    U16(value >> 16);
    U16(value & 0xFFFF);
  }
  void Bytes(std::span<const uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
  }
  const std::vector<uint8_t>& Data() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t U8() {
    if (!Take(1)) return 0;
    return data_[offset_ - 1];
  }
  uint16_t U16() {
    const uint16_t high = U8();
    return static_cast<uint16_t>((high << 8) | U8());
  }
  uint32_t U32() {
    const uint32_t high = U16();
    return (high << 16) | U16();
  }
  // Copies `out.size()` bytes; zero-fills `out` on overrun.
  void Bytes(std::span<uint8_t> out) {
    if (!Take(out.size())) {
      for (auto& byte : out) byte = 0;
      return;
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = data_[offset_ - out.size() + i];
  }
  bool Ok() const { return ok_; }
  size_t Offset() const { return offset_; }

 private:
  bool Take(size_t count) {
    if (!ok_ || data_.size() - offset_ < count) {
      ok_ = false;
      return false;
    }
    offset_ += count;
    return true;
  }

  std::span<const uint8_t> data_;
  size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace korvane::devsim
