// GIF89a layout: header, logical screen, looping extension, then per frame a graphic
// control extension, an image descriptor with a local colour table and the LZW data in
// sub-blocks of at most 255 bytes; a trailer byte ends the file.
#include "tools/themegen/GifWriter.h"

#include <algorithm>
#include <cstdio>

#include "tools/themegen/ColorQuantizer.h"
#include "tools/themegen/GifLzwEncoder.h"

namespace korvane::tools {
namespace {

constexpr int kMaxSide = 0xFFFF;
constexpr size_t kMaxSubBlock = 255;
constexpr uint8_t kExtension = 0x21;
constexpr uint8_t kApplicationLabel = 0xFF;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kLocalTableFlag = 0x80;
// Disposal "leave in place": every frame is whole, so nothing needs restoring.
constexpr uint8_t kDisposeNone = 1 << 2;

void Put16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutText(std::vector<uint8_t>& out, const char* text) {
  for (const char* c = text; *c != '\0'; ++c) out.push_back(static_cast<uint8_t>(*c));
}

// Bits of the colour table: 2^bits entries hold the palette (1..8).
int TableBits(size_t colors) {
  int bits = 1;
  while ((size_t{1} << bits) < colors) ++bits;
  return bits;
}

void PutFrame(std::vector<uint8_t>& out, int width, int height, const GifFrame& frame) {
  out.insert(out.end(), {kExtension, kGraphicControlLabel, 4, kDisposeNone});
  Put16(out, frame.delay_cs);
  out.insert(out.end(), {0, 0});  // no transparent index, block end

  const IndexedImage image = ColorQuantizer::Quantize(frame.pixels);
  const int bits = TableBits(image.palette.size());
  out.push_back(kImageSeparator);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, width);
  Put16(out, height);
  out.push_back(static_cast<uint8_t>(kLocalTableFlag | (bits - 1)));
  for (size_t i = 0; i < (size_t{1} << bits); ++i) {
    const uint32_t rgb = i < image.palette.size() ? image.palette[i] : 0;
    out.insert(out.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                           static_cast<uint8_t>(rgb)});
  }
  // The format's smallest code size is 2, also for a two-colour table.
  const int min_code_size = bits < 2 ? 2 : bits;
  out.push_back(static_cast<uint8_t>(min_code_size));
  const std::vector<uint8_t> codes = GifLzwEncoder::Encode(image.indices, min_code_size);
  for (size_t pos = 0; pos < codes.size(); pos += kMaxSubBlock) {
    const size_t n = std::min(kMaxSubBlock, codes.size() - pos);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(pos),
               codes.begin() + static_cast<std::ptrdiff_t>(pos + n));
  }
  out.push_back(0);
}

}  // namespace

std::vector<uint8_t> GifWriter::Encode(int width, int height, const std::vector<GifFrame>& frames) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || frames.empty())
    return {};
  const size_t pixel_count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (const GifFrame& frame : frames) {
    if (frame.pixels.size() != pixel_count) return {};
  }
  std::vector<uint8_t> out;
  PutText(out, "GIF89a");
  Put16(out, width);
  Put16(out, height);
  out.insert(out.end(), {0, 0, 0});  // no global colour table, background 0, square pixels
  // Loop forever (application extension of the "NETSCAPE2.0" kind, repeat count 0).
  out.insert(out.end(), {kExtension, kApplicationLabel, 11});
  PutText(out, "NETSCAPE2.0");
  out.insert(out.end(), {3, 1});
  Put16(out, 0);
  out.push_back(0);
  for (const GifFrame& frame : frames) PutFrame(out, width, height, frame);
  out.push_back(kTrailer);
  return out;
}

bool GifWriter::Write(const std::string& path, int width, int height,
                      const std::vector<GifFrame>& frames) {
  const std::vector<uint8_t> bytes = Encode(width, height, frames);
  if (bytes.empty()) return false;
  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace korvane::tools
