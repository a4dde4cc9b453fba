// Walks a GIF's blocks with the decoder's own block reader and counts its frames, decoding
// nothing: the check and the decoder cannot disagree about where a frame is.
#include "toolkit/sdl/GifSizeCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "toolkit/sdl/GifBlockReader.h"

namespace korvane::toolkit::sdl {
namespace {

constexpr std::size_t kReadPieceBytes = 64 * 1024;

}  // namespace

bool GifSizeCheck::WithinLimits(std::span<const std::uint8_t> gif) {
  GifBlockReader reader(gif);
  GifScreen screen;
  if (!reader.ReadScreen(screen)) return true;  // nothing to decode
  if (!SizeWithinLimits(screen.width, screen.height, 0)) return false;
  GifGraphicControl control;
  GifImageBlock image;
  int frames = 0;
  for (GifBlockKind kind; (kind = reader.Next(control, image)) != GifBlockKind::kEnd;) {
    if (kind != GifBlockKind::kImage) continue;
    ++frames;
    if (!SizeWithinLimits(image.width, image.height, 0) ||
        !SizeWithinLimits(screen.width, screen.height, frames)) {
      return false;
    }
  }
  return true;
}

bool GifSizeCheck::SizeWithinLimits(int width, int height, int frames) {
  if (width < 0 || height < 0 || frames < 0 || frames > kMaxFrames || width > kMaxSide ||
      height > kMaxSide) {
    return false;
  }
  return std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(frames) <= kMaxPixels;
}

std::optional<std::vector<std::uint8_t>> GifSizeCheck::ReadFile(const std::string& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > kMaxFileBytes) return std::nullopt;
  FILE* f = std::fopen(file.c_str(), "rbe");
  if (f == nullptr) return std::nullopt;
  // Read in pieces into reserved space: no zero-filling of a buffer about to be overwritten,
  // and never more than the size checked above, should the file grow in between.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  std::uint8_t piece[kReadPieceBytes];
  for (std::size_t n; bytes.size() < size && (n = std::fread(piece, 1, sizeof(piece), f)) > 0;)
    bytes.insert(bytes.end(), piece, piece + std::min<std::size_t>(n, size - bytes.size()));
  std::fclose(f);
  return bytes;
}

bool GifSizeCheck::FileWithinLimits(const std::string& file) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadFile(file);
  return bytes && WithinLimits(*bytes);
}

}  // namespace korvane::toolkit::sdl
