// Image decoding with a per-path cache: PNG through libpng, GIF through our GifCodec, JPEG
// and BMP through SDL2_image's decoder of that format (loaded on first use); the file's
// signature picks it.
#include "toolkit/sdl/SdlImageCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "toolkit/sdl/GifCodec.h"
#include "toolkit/sdl/ImageFormatSniffer.h"
#include "toolkit/sdl/PngCodec.h"
#include "toolkit/sdl/SdlImageLibrary.h"

namespace korvane::toolkit::sdl {
namespace {

bool HasGifExtension(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".gif";
}

// Takes ownership of `surface` and returns an ARGB8888 copy (or itself when it already is).
SDL_Surface* ToArgb(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// Every frame of a GIF (at most `max_frames`) as surfaces; each decoded frame is released as
// soon as it is copied, so a large animation is not held twice.
DecodedImage FromGif(const std::string& file, std::size_t max_frames) {
  DecodedImage image;
  GifAnimation gif = GifCodec::Load(file, max_frames);
  for (GifFrame& frame : gif.frames) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, gif.width, gif.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) break;
    const size_t row_bytes = static_cast<size_t>(gif.width) * sizeof(uint32_t);
    for (int y = 0; y < gif.height; ++y) {
      std::memcpy(
          static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
          frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(gif.width), row_bytes);
    }
    std::vector<uint32_t>().swap(frame.pixels);
    image.frames.push_back(surface);
    image.delays_ms.push_back(frame.delay_ms);
  }
  if (!image.frames.empty()) image.size = {gif.width, gif.height};
  image.all_frames = gif.complete;
  return image;
}

DecodedImage Decode(const std::string& file) {
  DecodedImage image;
  const ImageFormat format = ImageFormatSniffer::OfFile(file);
  if (format == ImageFormat::kGif) {
    // Only a file named .gif plays; GIF content under another name shows its first frame.
    if (HasGifExtension(file)) return FromGif(file, GifCodec::kAllFrames);
    DecodedImage still = FromGif(file, 1);
    still.all_frames = true;
    std::fill(still.delays_ms.begin(), still.delays_ms.end(), 0);
    return still;
  }
  // The signature decides, not the name: a JPEG named .png still shows, and content of no
  // known format reaches no decoder at all.
  SDL_Surface* still = format == ImageFormat::kPng
                           ? PngCodec::Load(file)
                           : ToArgb(SdlImageLibrary::Get().Load(file.c_str(), format));
  if (still == nullptr) return image;
  image.frames.push_back(still);
  image.delays_ms.push_back(0);
  image.size = {still->w, still->h};
  return image;
}

void FreeFrames(DecodedImage& image) {
  for (SDL_Surface* frame : image.frames) SDL_FreeSurface(frame);
  image.frames.clear();
}

}  // namespace

SdlImageCache::~SdlImageCache() {
  Clear();
}

const DecodedImage& SdlImageCache::Get(const std::string& file) {
  auto it = images_.find(file);
  if (it == images_.end()) return images_.emplace(file, Decode(file)).first->second;
  if (!it->second.all_frames) {
    DecodedImage all = Decode(file);
    // A file that changed or vanished since keeps the frame already shown.
    if (!all.frames.empty() && all.size == it->second.size) {
      FreeFrames(it->second);
      it->second = std::move(all);
    } else {
      FreeFrames(all);
      it->second.all_frames = true;
    }
  }
  return it->second;
}

const DecodedImage& SdlImageCache::GetFirstFrame(const std::string& file) {
  if (auto it = images_.find(file); it != images_.end()) return it->second;
  // A GIF's first frame is composed on its own, so it is the animation's first frame.
  if (HasGifExtension(file) && ImageFormatSniffer::OfFile(file) == ImageFormat::kGif)
    return images_.emplace(file, FromGif(file, 1)).first->second;
  return images_.emplace(file, Decode(file)).first->second;
}

void SdlImageCache::Clear() {
  for (auto& [file, image] : images_) FreeFrames(image);
  images_.clear();
}

}  // namespace korvane::toolkit::sdl
