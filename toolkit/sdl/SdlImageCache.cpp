// Image decoding with a per-path cache: PNG through libpng, GIF, JPEG and BMP through
// SDL2_image's decoder of that format (loaded on first use); the file's signature picks it.
#include "toolkit/sdl/SdlImageCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>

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

// The logical screen size from a GIF's header; nothing when the file does not start like one.
std::optional<UISize> GifScreenSize(const std::string& file) {
  constexpr size_t kHeaderSize = 10;  // "GIF87a"/"GIF89a", width and height (little-endian)
  uint8_t header[kHeaderSize];
  FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  const size_t got = std::fread(header, 1, kHeaderSize, f);
  std::fclose(f);
  if (got != kHeaderSize || ImageFormatSniffer::OfBytes(header) != ImageFormat::kGif) {
    return std::nullopt;
  }
  return UISize{header[6] | (header[7] << 8), header[8] | (header[9] << 8)};
}

// The first frame of a GIF alone, when it covers the whole logical screen (then it is
// exactly the animation's first frame); else nothing, and the caller decodes every frame.
std::optional<DecodedImage> DecodeFirstGifFrame(const std::string& file) {
  const std::optional<UISize> screen = GifScreenSize(file);
  if (!screen) return std::nullopt;
  SDL_Surface* still = ToArgb(SdlImageLibrary::Get().Load(file.c_str(), ImageFormat::kGif));
  if (still == nullptr) return std::nullopt;
  if (still->w != screen->cx || still->h != screen->cy) {
    SDL_FreeSurface(still);
    return std::nullopt;
  }
  DecodedImage image;
  image.frames.push_back(still);
  image.delays_ms.push_back(0);
  image.size = *screen;
  image.all_frames = false;
  return image;
}

DecodedImage Decode(const std::string& file) {
  DecodedImage image;
  const ImageFormat format = ImageFormatSniffer::OfFile(file);
  if (format == ImageFormat::kGif && HasGifExtension(file)) {
    const SdlImageLibrary& library = SdlImageLibrary::Get();
    if (IMG_Animation* anim = library.LoadGifAnimation(file.c_str())) {
      for (int i = 0; i < anim->count; ++i) {
        // Frames are taken over from the animation (it frees only what is left in it), so
        // that a large animation is not held twice while it is converted.
        SDL_Surface* frame = ToArgb(anim->frames[i]);
        anim->frames[i] = nullptr;
        if (frame == nullptr) continue;
        image.frames.push_back(frame);
        image.delays_ms.push_back(anim->delays != nullptr ? anim->delays[i] : 0);
      }
      image.size = {anim->w, anim->h};
      library.FreeAnimation(anim);
      if (!image.frames.empty()) return image;
    }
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
  if (HasGifExtension(file)) {
    if (std::optional<DecodedImage> first = DecodeFirstGifFrame(file))
      return images_.emplace(file, std::move(*first)).first->second;
  }
  return images_.emplace(file, Decode(file)).first->second;
}

void SdlImageCache::Clear() {
  for (auto& [file, image] : images_) FreeFrames(image);
  images_.clear();
}

}  // namespace korvane::toolkit::sdl
