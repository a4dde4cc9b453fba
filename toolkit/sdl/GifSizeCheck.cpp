// Walks a GIF's blocks (header, screen descriptor, colour tables, extensions, image
// descriptors with their data sub-blocks) and adds up the frame sizes, decoding nothing.
#include "toolkit/sdl/GifSizeCheck.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace korvane::toolkit::sdl {
namespace {

constexpr size_t kHeaderSize = 6;  // "GIF87a" / "GIF89a"
constexpr size_t kScreenDescriptorSize = 7;
constexpr size_t kImageDescriptorSize = 9;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kColourTableFlag = 0x80;

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Has(size_t n) const { return bytes_.size() - at_ >= n; }
  std::uint8_t Byte(size_t offset = 0) const { return bytes_[at_ + offset]; }
  int Word(size_t offset) const { return Byte(offset) | Byte(offset + 1) << 8; }
  void Skip(size_t n) { at_ += n; }
  // Skips data sub-blocks up to their terminator; false when the data ends first.
  bool SkipSubBlocks() {
    while (Has(1)) {
      const size_t length = Byte();
      if (!Has(1 + length)) return false;
      Skip(1 + length);
      if (length == 0) return true;
    }
    return false;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  size_t at_ = 0;
};

size_t ColourTableSize(std::uint8_t packed) {
  return (packed & kColourTableFlag) != 0 ? 3u << ((packed & 0x07) + 1) : 0;
}

}  // namespace

bool GifSizeCheck::WithinLimits(std::span<const std::uint8_t> gif) {
  Reader in(gif);
  if (!in.Has(kHeaderSize + kScreenDescriptorSize)) return true;  // nothing to decode
  in.Skip(kHeaderSize);
  const int screen_width = in.Word(0), screen_height = in.Word(2);
  if (screen_width > kMaxSide || screen_height > kMaxSide) return false;
  const std::uint64_t screen_pixels = std::uint64_t(screen_width) * std::uint64_t(screen_height);
  const size_t global_table = ColourTableSize(in.Byte(4));
  in.Skip(kScreenDescriptorSize);
  if (!in.Has(global_table)) return true;
  in.Skip(global_table);

  std::uint64_t pixels = 0;
  while (in.Has(1)) {
    const std::uint8_t block = in.Byte();
    if (block == kTrailer) break;
    if (block == kExtension) {
      if (!in.Has(2)) break;
      in.Skip(2);  // introducer and label
      if (!in.SkipSubBlocks()) break;
    } else if (block == kImage) {
      if (!in.Has(1 + kImageDescriptorSize)) break;
      const int width = in.Word(5), height = in.Word(7);
      if (width > kMaxSide || height > kMaxSide) return false;
      pixels += std::uint64_t(width) * std::uint64_t(height) + screen_pixels;
      if (pixels > kMaxPixels) return false;
      const size_t local_table = ColourTableSize(in.Byte(9));
      in.Skip(1 + kImageDescriptorSize);
      if (!in.Has(local_table + 1)) break;
      in.Skip(local_table + 1);  // the table and the LZW code size
      if (!in.SkipSubBlocks()) break;
    } else {
      in.Skip(1);  // a stray byte: the decoder skips it and reads on, so the check does too
    }
  }
  return true;
}

bool GifSizeCheck::SizeWithinLimits(int width, int height, int frames) {
  if (width < 0 || height < 0 || frames < 0 || width > kMaxSide || height > kMaxSide) return false;
  return std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(frames) <= kMaxPixels;
}

bool GifSizeCheck::FileWithinLimits(const std::string& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxFileBytes) return false;
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return WithinLimits(bytes);
}

}  // namespace korvane::toolkit::sdl
