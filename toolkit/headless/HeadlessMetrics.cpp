// Headless measuring rules; see the header for the numbers.
#include "toolkit/headless/HeadlessMetrics.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace korvane::toolkit {
namespace {

// PNG: 8-byte signature, then the IHDR chunk (length, "IHDR", width, height big-endian).
constexpr size_t kPngHeaderBytes = 24;
constexpr size_t kPngWidthOffset = 16;
constexpr size_t kPngHeightOffset = 20;
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Sides above 32768 pixels are refused along with zero sides.
constexpr uint32_t kMaxImageSide = 1 << 15;

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Bytes of the form 10xxxxxx continue a UTF-8 sequence and are skipped, so "héllo" (6 bytes)
// counts 5.
int CountCodePoints(std::string_view text) {
  int count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

int HeadlessMetrics::Advance(const FontInfo& font) {
  // Rounded up: size 13 gives 7, 12 gives 6; a size of 0 or less gives 1.
  return font.size > 0 ? (font.size + 1) / 2 : 1;
}

UISize HeadlessMetrics::MeasureText(std::string_view text, const FontInfo& font) {
  // One line only; a newline counts as a character. "abc" at size 12 measures {18, 15}.
  return {CountCodePoints(text) * Advance(font), LineHeight(font)};
}

int HeadlessMetrics::LineHeight(const FontInfo& font) {
  // Size 12 gives 12 + 3 = 15, size 13 gives 13 + 3 = 16.
  return font.size > 0 ? font.size + font.size / 4 : 1;
}

void HeadlessMetrics::RegisterImage(const std::string& file, UISize size, int frames) {
  // A later registration of the same file replaces the earlier one; a frame count below 1 becomes
  // 1.
  images_[file] = {size, frames < 1 ? 1 : frames};
}

// A registered size wins. Otherwise the file is read again on every call, and any failure (no
// file, too short, wrong signature, bad side) gives {0, 0}.
UISize HeadlessMetrics::ImageSize(const std::string& file) {
  if (auto it = images_.find(file); it != images_.end()) return it->second.size;
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::array<uint8_t, kPngHeaderBytes> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return {};
  for (size_t i = 0; i < kPngSignature.size(); ++i) {
    if (header[i] != kPngSignature[i]) return {};
  }
  const uint32_t width = ReadBigEndian32(header.data() + kPngWidthOffset);
  const uint32_t height = ReadBigEndian32(header.data() + kPngHeightOffset);
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

int HeadlessMetrics::ImageFrameCount(const std::string& file) {
  if (auto it = images_.find(file); it != images_.end()) return it->second.frames;
  // Unregistered images, PNG files included, count as a single frame.
  return 1;
}

}  // namespace korvane::toolkit
