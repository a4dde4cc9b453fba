// LZW decoding of GIF image data.
#include "toolkit/sdl/GifLzwDecoder.h"

namespace korvane::toolkit::sdl {

GifLzwDecoder::GifLzwDecoder(std::span<const std::uint8_t> sub_blocks, int min_code_size)
    : data_(sub_blocks), min_code_size_(min_code_size) {
  if (min_code_size < kMinCodeSize || min_code_size > kMaxMinCodeSize) {
    stopped_ = damaged_ = true;
    return;
  }
  clear_code_ = 1 << min_code_size;
  end_code_ = clear_code_ + 1;
  for (int i = 0; i < clear_code_; ++i) {
    suffix_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    first_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
  }
  ResetTable();
}

void GifLzwDecoder::ResetTable() {
  next_code_ = end_code_ + 1;
  code_bits_ = min_code_size_ + 1;
  previous_ = kNoCode;
}

int GifLzwDecoder::NextCode() {
  while (bit_count_ < code_bits_) {
    if (block_left_ == 0) {
      // The next sub-block; a zero length (the terminator) or the end of data ends the codes.
      if (at_ >= data_.size() || data_[at_] == 0) return kNoCode;
      block_left_ = data_[at_++];
    }
    if (at_ >= data_.size()) return kNoCode;
    bits_ |= std::uint32_t{data_[at_++]} << bit_count_;
    bit_count_ += 8;
    --block_left_;
  }
  const int code = static_cast<int>(bits_ & ((1u << code_bits_) - 1));
  bits_ >>= code_bits_;
  bit_count_ -= code_bits_;
  return code;
}

void GifLzwDecoder::PushString(int code) {
  // Every entry's prefix is an older code, so the walk ends within the table's size.
  while (code > end_code_) {
    pending_[pending_count_++] = suffix_[static_cast<std::size_t>(code)];
    code = prefix_[static_cast<std::size_t>(code)];
  }
  pending_[pending_count_++] = static_cast<std::uint16_t>(code);
}

bool GifLzwDecoder::Refill() {
  while (pending_count_ == 0 && !stopped_) {
    const int code = NextCode();
    if (code == kNoCode || code == end_code_) {
      stopped_ = true;
      break;
    }
    if (code == clear_code_) {
      ResetTable();
      continue;
    }
    if (previous_ == kNoCode) {
      // The first code after a clear is a literal; anything else has no meaning yet.
      if (code > clear_code_) {
        stopped_ = damaged_ = true;
        break;
      }
      PushString(code);
      previous_ = code;
      continue;
    }
    std::uint16_t first = 0;
    if (code < next_code_) {
      PushString(code);
      first = first_[static_cast<std::size_t>(code)];
    } else if (code == next_code_ && next_code_ < kTableSize) {
      // The code being defined right now: the previous string and its own first index.
      first = first_[static_cast<std::size_t>(previous_)];
      pending_[pending_count_++] = first;
      PushString(previous_);
    } else {
      stopped_ = damaged_ = true;
      break;
    }
    if (next_code_ < kTableSize) {
      const auto entry = static_cast<std::size_t>(next_code_);
      prefix_[entry] = static_cast<std::uint16_t>(previous_);
      suffix_[entry] = first;
      first_[entry] = first_[static_cast<std::size_t>(previous_)];
      ++next_code_;
      if (next_code_ == (1 << code_bits_) && code_bits_ < kMaxCodeBits) ++code_bits_;
    }
    previous_ = code;
  }
  return pending_count_ > 0;
}

std::size_t GifLzwDecoder::Read(std::span<std::uint16_t> out) {
  std::size_t written = 0;
  while (written < out.size() && Refill()) {
    while (written < out.size() && pending_count_ > 0) out[written++] = pending_[--pending_count_];
  }
  return written;
}

}  // namespace korvane::toolkit::sdl
