// Walks the blocks of a GIF file held in memory: header and logical screen descriptor, then
// one block per call (graphic control extension, image with its colour table and LZW data),
// skipping other extensions and stray bytes. It decodes no pixels and allocates nothing, so
// GifSizeCheck can judge a file's sizes with it before GifCodec decodes the same blocks.
//
// Damaged data never reads outside the span: a block that ends early is either reported as
// far as it goes (image data) or ends the walk (descriptors, tables, extensions).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvane::toolkit::sdl {

struct GifScreen {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> colour_table;  // RGB triples; empty without a global table
};

// What a graphic control extension says about the image after it.
struct GifGraphicControl {
  static constexpr int kNoTransparency = -1;
  int disposal = 0;  // 0/1 keep, 2 restore to background, 3 restore to previous
  int delay_cs = 0;  // hundredths of a second
  int transparent_index = kNoTransparency;
};

struct GifImageBlock {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  std::span<const std::uint8_t> colour_table;  // local table (RGB triples) or empty
  int min_code_size = 0;
  // The data sub-blocks from the first length byte on, up to and including the terminator;
  // up to the end of the file when it ends first (then `complete` is false).
  std::span<const std::uint8_t> data;
  bool complete = true;
};

enum class GifBlockKind { kGraphicControl, kImage, kEnd };

class GifBlockReader {
 public:
  static constexpr std::size_t kSignatureSize = 6;  // "GIF87a" / "GIF89a"
  static constexpr std::size_t kScreenDescriptorSize = 7;
  static constexpr std::size_t kImageDescriptorSize = 9;
  static constexpr std::size_t kGraphicControlSize = 4;

  explicit GifBlockReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Reads the signature, the screen descriptor and the global colour table; false when the
  // bytes do not start like a GIF or end inside these.
  bool ReadScreen(GifScreen& screen);
  // The next block, filling `control` or `image` by its kind; kEnd at the trailer and when
  // the data ends or breaks off outside image data.
  GifBlockKind Next(GifGraphicControl& control, GifImageBlock& image);

 private:
  bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  std::uint8_t Byte(std::size_t offset = 0) const { return bytes_[at_ + offset]; }
  int Word(std::size_t offset) const { return Byte(offset) | Byte(offset + 1) << 8; }
  // Skips data sub-blocks up to their terminator; false when the data ends first.
  bool SkipSubBlocks();
  enum class ExtensionStep { kControl, kSkipped, kEnd };
  ExtensionStep ReadExtension(GifGraphicControl& control);
  GifBlockKind ReadImage(GifImageBlock& image);

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace korvane::toolkit::sdl
