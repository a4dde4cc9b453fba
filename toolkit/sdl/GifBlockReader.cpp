// GIF block layout: signature, screen descriptor (width, height, packed flags, background,
// aspect), optional global colour table, then blocks introduced by 0x21 (extension: label and
// data sub-blocks), 0x2C (image: descriptor, optional local table, LZW code size and data
// sub-blocks) or 0x3B (trailer). A sub-block is a length byte and that many bytes; a zero
// length ends the run.
#include "toolkit/sdl/GifBlockReader.h"

#include <cstring>

namespace korvane::toolkit::sdl {
namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::uint8_t kTransparencyFlag = 0x01;

std::size_t ColourTableSize(std::uint8_t packed) {
  return (packed & kColourTableFlag) != 0 ? std::size_t{3} << ((packed & 0x07) + 1) : 0;
}

}  // namespace

bool GifBlockReader::ReadScreen(GifScreen& screen) {
  at_ = 0;
  if (!Has(kSignatureSize + kScreenDescriptorSize)) return false;
  if (std::memcmp(bytes_.data(), "GIF87a", kSignatureSize) != 0 &&
      std::memcmp(bytes_.data(), "GIF89a", kSignatureSize) != 0) {
    return false;
  }
  at_ = kSignatureSize;
  screen.width = Word(0);
  screen.height = Word(2);
  const std::size_t table = ColourTableSize(Byte(4));
  at_ += kScreenDescriptorSize;
  if (!Has(table)) return false;
  screen.colour_table = bytes_.subspan(at_, table);
  at_ += table;
  return true;
}

GifBlockKind GifBlockReader::Next(GifGraphicControl& control, GifImageBlock& image) {
  while (Has(1)) {
    const std::uint8_t block = Byte();
    if (block == kTrailer) return GifBlockKind::kEnd;
    if (block == kExtension) {
      const ExtensionStep step = ReadExtension(control);
      if (step == ExtensionStep::kControl) return GifBlockKind::kGraphicControl;
      if (step == ExtensionStep::kEnd) return GifBlockKind::kEnd;
    } else if (block == kImage) {
      return ReadImage(image);
    } else {
      ++at_;  // a stray byte between blocks: skipped, as decoders have always done
    }
  }
  return GifBlockKind::kEnd;
}

bool GifBlockReader::SkipSubBlocks() {
  while (Has(1)) {
    const std::size_t length = Byte();
    if (!Has(1 + length)) return false;
    at_ += 1 + length;
    if (length == 0) return true;
  }
  return false;
}

GifBlockReader::ExtensionStep GifBlockReader::ReadExtension(GifGraphicControl& control) {
  if (!Has(2)) return ExtensionStep::kEnd;
  const bool graphic_control = Byte(1) == kGraphicControlLabel;
  at_ += 2;  // introducer and label
  // A graphic control block of the wrong size is skipped like any unknown extension.
  if (graphic_control && Has(1 + kGraphicControlSize) && Byte() == kGraphicControlSize) {
    const std::uint8_t packed = Byte(1);
    control.disposal = (packed >> 2) & 0x07;
    control.delay_cs = Word(2);
    control.transparent_index =
        (packed & kTransparencyFlag) != 0 ? Byte(4) : GifGraphicControl::kNoTransparency;
    return SkipSubBlocks() ? ExtensionStep::kControl : ExtensionStep::kEnd;
  }
  return SkipSubBlocks() ? ExtensionStep::kSkipped : ExtensionStep::kEnd;
}

GifBlockKind GifBlockReader::ReadImage(GifImageBlock& image) {
  if (!Has(1 + kImageDescriptorSize)) return GifBlockKind::kEnd;
  image.left = Word(1);
  image.top = Word(3);
  image.width = Word(5);
  image.height = Word(7);
  const std::uint8_t packed = Byte(9);
  image.interlaced = (packed & kInterlaceFlag) != 0;
  at_ += 1 + kImageDescriptorSize;
  const std::size_t table = ColourTableSize(packed);
  if (!Has(table + 1)) return GifBlockKind::kEnd;
  image.colour_table = bytes_.subspan(at_, table);
  image.min_code_size = Byte(table);
  at_ += table + 1;
  const std::size_t data_begin = at_;
  image.complete = SkipSubBlocks();
  if (!image.complete) at_ = bytes_.size();
  image.data = bytes_.subspan(data_begin, at_ - data_begin);
  return GifBlockKind::kImage;
}

}  // namespace korvane::toolkit::sdl
