// The variable-length LZW code stream of one GIF image, read from its data sub-blocks and
// handed out as colour indices a piece at a time (GifCodec asks for one row), so an image of
// any claimed size needs no buffer of its own.
//
// Codes are least significant bit first, one bit wider than the minimum code size at the
// start and after each clear code, growing to 12 bits as the table fills; a full table is
// kept until the next clear code. The stream stops at the end code, at the end of the data,
// or at a code the table does not hold yet (damaged); what came before stays valid.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvane::toolkit::sdl {

class GifLzwDecoder {
 public:
  static constexpr int kMinCodeSize = 1;
  static constexpr int kMaxMinCodeSize = 11;
  static constexpr int kMaxCodeBits = 12;

  // `sub_blocks` starts with the first sub-block's length byte. A minimum code size outside
  // kMinCodeSize..kMaxMinCodeSize makes the stream damaged from the start.
  GifLzwDecoder(std::span<const std::uint8_t> sub_blocks, int min_code_size);

  // Fills `out` with the next indices (below 2^min_code_size, so up to 2047 and maybe
  // beyond any colour table); returns how many it wrote (fewer once the stream
  // has stopped).
  std::size_t Read(std::span<std::uint16_t> out);
  // True when the stream stopped at a code it could not decode (or a bad code size).
  bool Damaged() const { return damaged_; }

 private:
  static constexpr int kTableSize = 1 << kMaxCodeBits;
  static constexpr int kNoCode = -1;

  // The next code, or kNoCode when the data ends.
  int NextCode();
  // Decodes codes until some indices are pending; false when the stream has stopped.
  bool Refill();
  void ResetTable();
  // Puts the string of `code` on the pending stack (its first index on top).
  void PushString(int code);

  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;          // next byte of data_
  std::size_t block_left_ = 0;  // bytes left in the current sub-block
  std::uint32_t bits_ = 0;
  int bit_count_ = 0;

  int min_code_size_;
  int clear_code_ = 0;
  int end_code_ = 0;
  int next_code_ = 0;
  int code_bits_ = 0;
  int previous_ = kNoCode;
  bool stopped_ = false;
  bool damaged_ = false;

  std::array<std::uint16_t, kTableSize> prefix_{};
  std::array<std::uint16_t, kTableSize> suffix_{};
  std::array<std::uint16_t, kTableSize> first_{};  // first index of each code's string
  std::array<std::uint16_t, kTableSize + 1> pending_{};
  std::size_t pending_count_ = 0;
};

}  // namespace korvane::toolkit::sdl
