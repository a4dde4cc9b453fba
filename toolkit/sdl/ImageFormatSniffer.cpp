// Signature table of the image formats skins use.
#include "toolkit/sdl/ImageFormatSniffer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace korvane::toolkit::sdl {
namespace {

// Pairs a format with the bytes a file of that format begins with. One format may have several
// entries, as GIF has for its two versions.
struct Signature {
  ImageFormat format;
  std::string_view bytes;
};

using namespace std::string_view_literals;
// OfBytes tries these in order and the first match wins. No signature here is a prefix of another,
// so the order never changes the answer.
constexpr Signature kSignatures[] = {
    {ImageFormat::kPng, "\x89PNG\r\n\x1a\n"sv},
    {ImageFormat::kGif, "GIF87a"sv},
    {ImageFormat::kGif, "GIF89a"sv},
    {ImageFormat::kJpeg, "\xff\xd8\xff"sv},
    {ImageFormat::kBmp, "BM"sv},
};

}  // namespace

ImageFormat ImageFormatSniffer::OfBytes(std::span<const uint8_t> head) {
  for (const Signature& signature : kSignatures) {
    // A head shorter than the signature never matches. Two bytes "BM" are enough for BMP, but the
    // five bytes "GIF89" give kUnknown.
    if (head.size() >= signature.bytes.size() &&
        std::equal(signature.bytes.begin(), signature.bytes.end(), head.begin(),
                   [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
      return signature.format;
    }
  }
  return ImageFormat::kUnknown;
}

ImageFormat ImageFormatSniffer::OfFile(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "rbe");
  if (f == nullptr) return ImageFormat::kUnknown;
  uint8_t head[kHeadSize] = {};
  // A short or empty file gives fewer than kHeadSize bytes. Only those `got` bytes are passed on,
  // so the zero-filled rest of `head` never takes part in a match.
  const size_t got = std::fread(head, 1, sizeof(head), f);
  std::fclose(f);
  return OfBytes(std::span<const uint8_t>(head, got));
}

}  // namespace korvane::toolkit::sdl
