// The image formats a skin may use, told apart by the first bytes of the file. The decoder
// is chosen from this and never guessed by SDL2_image: its guessing also tries SVG, XPM, TGA
// and a dozen more codecs on any content, and a damaged or hostile skin file must not reach
// those (the SVG one leaks, TGA takes almost anything).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvane::toolkit::sdl {

enum class ImageFormat { kUnknown, kPng, kGif, kJpeg, kBmp };

class ImageFormatSniffer {
 public:
  // Enough bytes for every signature below.
  static constexpr size_t kHeadSize = 8;

  // The format whose signature `head` starts with; kUnknown for anything else.
  static ImageFormat OfBytes(std::span<const uint8_t> head);
  // The same for the file's first bytes; kUnknown when it cannot be read.
  static ImageFormat OfFile(const std::string& file);
};

}  // namespace korvane::toolkit::sdl
