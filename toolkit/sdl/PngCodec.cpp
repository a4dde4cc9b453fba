// PNG decoding and encoding through libpng's simplified interface.
#include "toolkit/sdl/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace korvane::toolkit::sdl {
namespace {

// The byte order libpng must use so that each pixel, read as a native 32-bit word, is
// SDL's ARGB8888 (0xAARRGGBB).
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr png_uint_32 kArgbWordFormat = PNG_FORMAT_BGRA;
#else
constexpr png_uint_32 kArgbWordFormat = PNG_FORMAT_ARGB;
#endif

struct FileCloser {
  FILE* file;
  ~FileCloser() {
    if (file != nullptr) std::fclose(file);
  }
};

bool HasSignature(FILE* file) {
  unsigned char head[PngCodec::kSignatureSize] = {};
  if (std::fread(head, 1, sizeof(head), file) != sizeof(head)) return false;
  return png_sig_cmp(head, 0, sizeof(head)) == 0;
}

}  // namespace

bool PngCodec::IsPng(const std::string& file) {
  FileCloser f{std::fopen(file.c_str(), "rbe")};
  return f.file != nullptr && HasSignature(f.file);
}

SDL_Surface* PngCodec::Load(const std::string& file) {
  FileCloser f{std::fopen(file.c_str(), "rbe")};
  if (f.file == nullptr || !HasSignature(f.file) || std::fseek(f.file, 0, SEEK_SET) != 0) {
    return nullptr;
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_stdio(&image, f.file) == 0) return nullptr;
  if (image.width == 0 || image.height == 0 || !ImageLimits::Fits(image.width, image.height)) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = kArgbWordFormat;
  // Without a gAMA or sRGB chunk, libpng would take 16-bit channels as linear light; image
  // editors and SDL2_image treat them as the same sRGB values as 8-bit ones.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                     static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    png_image_free(&image);
    return nullptr;
  }
  // The row stride counts components, one byte each in an 8-bit format.
  if (png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr) == 0) {
    png_image_free(&image);
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool PngCodec::Save(SDL_Surface* surface, const std::string& path) {
  if (surface == nullptr || path.empty()) return false;
  SDL_Surface* argb = surface;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(argb->w);
  image.height = static_cast<png_uint_32>(argb->h);
  image.format = kArgbWordFormat;
  const bool locked = SDL_LockSurface(argb) == 0;
  const bool saved = locked && png_image_write_to_file(&image, path.c_str(), 0, argb->pixels,
                                                       argb->pitch, nullptr) != 0;
  if (locked) SDL_UnlockSurface(argb);
  png_image_free(&image);
  if (argb != surface) SDL_FreeSurface(argb);
  if (!saved) std::remove(path.c_str());
  return saved;
}

}  // namespace korvane::toolkit::sdl
