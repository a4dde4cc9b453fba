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

// Every frame of a GIF (at most `max_frames`) as surfaces, each copied straight from the
// decoder's canvas, so an animation is never held twice.
DecodedImage FromGif(const std::string& file, std::size_t max_frames) {
  DecodedImage image;
  bool failed = false;
  const auto keep = [&image, &failed](const GifFrameView& frame) {
    if (failed) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Out of memory: the frames so far still show, and no later frame takes a lost one's place.
    failed = surface == nullptr;
    if (failed) return;
    const size_t row = static_cast<size_t>(frame.width);
    for (int y = 0; y < frame.height; ++y) {
      std::memcpy(
          static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
          frame.pixels.data() + static_cast<size_t>(y) * row, row * sizeof(uint32_t));
    }
    image.frames.push_back(surface);
    image.delays_ms.push_back(frame.delay_ms);
  };
  const GifInfo info = GifCodec::LoadEach(file, max_frames, keep);
  if (!image.frames.empty()) image.size = {info.width, info.height};
  image.all_frames = info.complete;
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
