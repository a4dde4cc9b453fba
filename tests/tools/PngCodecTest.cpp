// PNG files through libpng: every colour type, bit depth and interlacing decodes to the
// colours the file holds; written files read back unchanged; damaged files fail cleanly.
// Images that are not PNG still decode, through SDL2_image loaded on first use.
#include "toolkit/sdl/PngCodec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/tools/SdlTestSupport.h"
#include "toolkit/sdl/GifSizeCheck.h"
#include "toolkit/sdl/ImageLimits.h"
#include "toolkit/sdl/SdlImageCache.h"
#include "toolkit/sdl/SdlImageLibrary.h"

namespace korvane::toolkit::sdl {
namespace {

constexpr int kWidth = 5;  // odd sizes catch row stride and packing faults
constexpr int kHeight = 3;

// Packs the channels as 0xAARRGGBB, the word layout of SDL_PIXELFORMAT_ARGB8888 that Load must
// return; for example, Argb(128, 0, 255, 0) is 0x8000FF00.
uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// A PNG written with libpng's full interface, so any colour type and depth can be made.
struct RawPng {
  int color_type = PNG_COLOR_TYPE_RGBA;
  int bit_depth = 8;
  bool interlaced = false;
  // Written as a PLTE chunk only when non-empty.
  std::vector<png_color> palette;
  // One alpha per palette index, written as a tRNS chunk only when non-empty.
  std::vector<png_byte> palette_alpha;
  std::function<std::vector<png_byte>(int y)> row;  // packed bytes of one row
};

// libpng reports errors by longjmp back to the setjmp point, where the structures are destroyed,
// the file is closed and false is returned.
bool WriteRaw(const std::string& path, const RawPng& layout) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_bytep> pointers;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // The size is always kWidth x kHeight; the layout chooses the depth, the colour type and whether
  // Adam7 interlacing is used.
  png_set_IHDR(png, info, kWidth, kHeight, layout.bit_depth, layout.color_type,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) {
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  }
  if (!layout.palette_alpha.empty()) {
    png_set_tRNS(png, info, layout.palette_alpha.data(), static_cast<int>(layout.palette_alpha.size()),
                 nullptr);
  }
  // All rows are built before any pointer is taken, so png_write_image gets one pointer per row of
  // the finished image.
  for (int y = 0; y < kHeight; ++y) rows.push_back(layout.row(y));
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_info(png, info);
  png_write_image(png, pointers.data());  // does the interlace passes itself
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // The result of fclose counts, so a failed final flush reports failure.
  return std::fclose(f) == 0;
}

// Steps by pitch, not width, because rows may carry padding; it reads four bytes per pixel, so the
// surface must be 32-bit.
std::vector<uint32_t> Pixels(SDL_Surface* s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

// Pushes bytes one by one (GCC 12 warns falsely about inserting an initializer list at -O3).
void Append(std::vector<png_byte>& row, std::initializer_list<int> bytes) {
  for (int b : bytes) row.push_back(static_cast<png_byte>(b));
}

// 16-bit samples of v * 257 stand for exactly the 8-bit value v.
void Put16(std::vector<png_byte>& row, int v) {
  // For example, 200 * 257 = 51400 = 0xC8C8: both bytes equal v, so either dropping the low byte
  // or scaling by 255/65535 gives back 200.
  const int wide = v * 257;
  row.push_back(static_cast<png_byte>(wide >> 8));
  row.push_back(static_cast<png_byte>(wide & 0xFF));
}

// One decode case: how its file is written, and the ARGB word each pixel must decode to.
struct Case {
  const char* name;
  RawPng layout;
  std::function<uint32_t(int x, int y)> expected;
};

std::vector<Case> Cases() {
  // Over the 5 x 3 grid the channels stay within 0 to 255: r reaches 200, g 170 and gray 180,
  // while a falls to 13 at (4,2). The byte casts therefore never wrap.
  auto r = [](int x, int) { return x * 50; };
  auto g = [](int, int y) { return y * 80 + 10; };
  auto a = [](int x, int y) { return 255 - x * 60 - y; };
  auto gray = [](int x, int y) { return x * 40 + y * 10; };
  std::vector<Case> cases;
  {
    RawPng layout;
    layout.row = [=](int y) {
      std::vector<png_byte> row;
      for (int x = 0; x < kWidth; ++x) {
        Append(row, {static_cast<png_byte>(r(x, y)), static_cast<png_byte>(g(x, y)), 200,
                     static_cast<png_byte>(a(x, y))});
      }
      return row;
    };
    cases.push_back(
        {"RGBA 8", layout, [=](int x, int y) { return Argb(a(x, y), r(x, y), g(x, y), 200); }});
  }
  {
    RawPng layout;
    layout.color_type = PNG_COLOR_TYPE_RGB;
    // Interlacing checks that the seven Adam7 passes are put back into whole rows.
    layout.interlaced = true;
    layout.row = [=](int y) {
      std::vector<png_byte> row;
      for (int x = 0; x < kWidth; ++x) {
        Append(row, {static_cast<png_byte>(r(x, y)), static_cast<png_byte>(g(x, y)), 17});
      }
      return row;
    };
    cases.push_back(
        {"RGB 8 interlaced", layout, [=](int x, int y) { return Argb(255, r(x, y), g(x, y), 17); }});
  }
  {
    RawPng layout;
    layout.color_type = PNG_COLOR_TYPE_GRAY;
    layout.row = [=](int y) {
      std::vector<png_byte> row;
      for (int x = 0; x < kWidth; ++x) row.push_back(static_cast<png_byte>(gray(x, y)));
      return row;
    };
    cases.push_back({"gray 8", layout, [=](int x, int y) {
                       const int v = gray(x, y);
                       return Argb(255, v, v, v);
                     }});
  }
  {
    RawPng layout;
    layout.color_type = PNG_COLOR_TYPE_GRAY;
    layout.bit_depth = 1;
    // Five 1-bit pixels fit in one byte, first pixel in the top bit, so x goes to bit 7 - x. Row 0
    // becomes 0b01010000 and row 1 becomes 0b10101000.
    layout.row = [](int y) {
      png_byte bits = 0;
      for (int x = 0; x < kWidth; ++x) bits |= static_cast<png_byte>(((x + y) & 1) << (7 - x));
      return std::vector<png_byte>{bits};
    };
    cases.push_back({"gray 1 bit", layout, [](int x, int y) {
                       // A set bit must expand to full white, 255, not to 1.
                       const int v = ((x + y) & 1) * 255;
                       return Argb(255, v, v, v);
                     }});
  }
  {
    RawPng layout;
    layout.color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
    layout.row = [=](int y) {
      std::vector<png_byte> row;
      for (int x = 0; x < kWidth; ++x) {
        Append(row, {static_cast<png_byte>(gray(x, y)), static_cast<png_byte>(a(x, y))});
      }
      return row;
    };
    cases.push_back({"gray + alpha 8", layout, [=](int x, int y) {
                       const int v = gray(x, y);
                       return Argb(a(x, y), v, v, v);
                     }});
  }
  {
    RawPng layout;
    layout.color_type = PNG_COLOR_TYPE_PALETTE;
    layout.bit_depth = 4;
    layout.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The tRNS alphas apply per index, making index 1 half transparent and index 2 fully
    // transparent.
    layout.palette_alpha = {255, 128, 0, 255};
    layout.row = [](int y) {
      // Two 4-bit indices share a byte, the first in the high nibble, so 5 pixels need (5 + 1) / 2
      // = 3 bytes, with the last low nibble left at 0.
      std::vector<png_byte> row((kWidth + 1) / 2, 0);
      for (int x = 0; x < kWidth; ++x) {
        row[x / 2] |= static_cast<png_byte>(((x + y) % 4) << (x % 2 == 0 ? 4 : 0));
      }
      return row;
    };
    cases.push_back(
        {"palette 4 bit with alpha", layout, [](int x, int y) {
           // The expected colours keep the palette RGB even at alpha 0 (index 2 stays 0x000000FF),
           // so the decoder must neither premultiply nor clear transparent pixels.
           const uint32_t colors[] = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu};
           return colors[(x + y) % 4];
         }});
  }
  {
    RawPng layout;
    // The colour type stays at the RGBA default, so this is the same image as "RGBA 8" stored in
    // 16-bit samples.
    layout.bit_depth = 16;
    layout.row = [=](int y) {
      std::vector<png_byte> row;
      for (int x = 0; x < kWidth; ++x) {
        Put16(row, r(x, y));
        Put16(row, g(x, y));
        Put16(row, 200);
        Put16(row, a(x, y));
      }
      return row;
    };
    cases.push_back(
        {"RGBA 16", layout, [=](int x, int y) { return Argb(a(x, y), r(x, y), g(x, y), 200); }});
  }
  {
    RawPng layout;
    layout.color_type = PNG_COLOR_TYPE_GRAY;
    layout.bit_depth = 16;
    layout.row = [=](int y) {
      std::vector<png_byte> row;
      for (int x = 0; x < kWidth; ++x) Put16(row, gray(x, y));
      return row;
    };
    cases.push_back({"gray 16", layout, [=](int x, int y) {
                       const int v = gray(x, y);
                       return Argb(255, v, v, v);
                     }});
  }
  return cases;
}

class PngCodecTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp skips the test body when the runtime cannot be used.
  void SetUp() override { ASSERT_TRUE(runtime_.ok()); }
  testing::RuntimeGuard runtime_;
  testing::TempDir dir_;
};

TEST_F(PngCodecTest, Load_EveryColourTypeAndDepthGivesTheFilesColours) {
  // Every case writes to the same file name, overwriting the previous case's file.
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_.File("case.png");
    ASSERT_TRUE(WriteRaw(file, c.layout));
    EXPECT_TRUE(PngCodec::IsPng(file));
    SDL_Surface* s = PngCodec::Load(file);
    ASSERT_NE(s, nullptr);
    // Whatever the source format, Load must return ARGB8888.
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(s->w, kWidth);
    ASSERT_EQ(s->h, kHeight);
    const std::vector<uint32_t> got = Pixels(s);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Pixels flattens the surface row by row, so pixel (x,y) sits at y * kWidth + x.
        EXPECT_EQ(got[static_cast<size_t>(y * kWidth + x)], c.expected(x, y))
            << "at " << x << "," << y;
      }
    }
    SDL_FreeSurface(s);
  }
}

TEST_F(PngCodecTest, Load_SamePixelsAsSdlImage) {
  // Skins were drawn through SDL2_image before; their pixels must not change.
  const std::string file = dir_.File("skin.png");
  // A 9 x 7 image with an opaque background, a half-alpha area and a fully transparent one, so
  // that alpha handling is compared as well.
  ASSERT_TRUE(testing::WritePng(
      file, {9, 7},
      {{{0, 0, 9, 7}, 0xFF202428u}, {{2, 1, 6, 5}, 0x803D8BFDu}, {{4, 3, 5, 4}, 0x00FFFFFFu}}));
  SDL_Surface* ours = PngCodec::Load(file);
  ASSERT_NE(ours, nullptr);
  const testing::LoadedPng theirs = testing::LoadPng(file);
  ASSERT_EQ(theirs.size, (UISize{9, 7}));
  EXPECT_EQ(Pixels(ours), theirs.pixels);
  SDL_FreeSurface(ours);
}

TEST_F(PngCodecTest, Save_ReadsBackUnchanged) {
  // Odd sizes again, so the saved rows have no even width to hide a stride fault.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 33, 17, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    // Each channel stays within a byte: alpha rises to 224, red to 240 and green to 112, while
    // blue falls to 224.
    for (int x = 0; x < s->w; ++x) row[x] = Argb(x * 7, y * 15, x * 3 + y, 255 - x);
  }
  const std::string file = dir_.File("out.png");
  ASSERT_TRUE(PngCodec::Save(s, file));
  SDL_Surface* back = PngCodec::Load(file);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Pixels(back), Pixels(s));
  // A second reader of the saved file must see the same pixels.
  EXPECT_EQ(testing::LoadPng(file).pixels, Pixels(s));  // other readers agree
  SDL_FreeSurface(back);

  // Another pixel format is converted first.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  ASSERT_NE(rgb, nullptr);
  ASSERT_TRUE(PngCodec::Save(rgb, file));
  EXPECT_EQ(testing::PngPixel(file, 3, 2), (Pixels(s)[2 * 33 + 3] | 0xFF000000u));
  SDL_FreeSurface(rgb);

  // An unwritable place fails and leaves nothing.
  EXPECT_FALSE(PngCodec::Save(s, dir_.File("no/such/folder/out.png")));
  // A null surface must also make Save return false.
  EXPECT_FALSE(PngCodec::Save(nullptr, file));
  SDL_FreeSurface(s);
}

TEST_F(PngCodecTest, Load_DamagedAndForeignFilesFailCleanly) {
  const std::string good = dir_.File("good.png");
  ASSERT_TRUE(testing::WritePng(good, {40, 40}, {{{0, 0, 40, 40}, 0xFF112233u}}));
  // The bytes of a valid file serve as the source for the damaged copies.
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  struct Damaged {
    const char* name;
    std::string content;
  };
  const Damaged cases[] = {
      {"empty", ""},
      {"signature only", bytes.substr(0, PngCodec::kSignatureSize)},
      {"cut in the header", bytes.substr(0, 20)},
      {"cut in the image data", bytes.substr(0, bytes.size() - 20)},
      {"text", "just some text, not an image"},
  };
  for (const Damaged& d : cases) {
    SCOPED_TRACE(d.name);
    const std::string file = dir_.File("damaged.png");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Load reads them; trunc clears the previous case's content.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << d.content;
    EXPECT_EQ(PngCodec::Load(file), nullptr);
  }
  // A missing file must be neither reported as a PNG nor loaded.
  EXPECT_FALSE(PngCodec::IsPng(dir_.File("missing.png")));
  EXPECT_EQ(PngCodec::Load(dir_.File("missing.png")), nullptr);
}

// A blank one-bit grey PNG of any size, written row by row: a few kilobytes of file can
// claim an image of more than a gigabyte.
bool WriteBlankGray(const std::string& path, int width, int height) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // (width + 7) / 8 bytes hold one row of 1-bit pixels, for example 2048 bytes for a width of
  // 16384; because the row is all zero, it compresses to almost nothing.
  std::vector<png_byte> row(static_cast<size_t>((width + 7) / 8), 0);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The same row is written height times, so the test only ever holds one row in memory, whatever
  // size the file claims.
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// PNG and GIF share one cap on pixels (128 MB as ARGB): an image just over it is refused
// whichever side is long, one at it still decodes.
TEST_F(PngCodecTest, Load_OneCapOnPixelsForEveryFormat) {
  struct Size {
    int width;
    int height;
    bool loads;
  } sizes[] = {
      {ImageLimits::kMaxSide, 2049, false},  // 16384 x 2049: just over 2^25 pixels
      {4097, 8192, false},
      {64, 48, true},
      {ImageLimits::kMaxSide, 2048, true},  // exactly the cap
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const std::string file = dir_.File("large.png");
    ASSERT_TRUE(WriteBlankGray(file, size.width, size.height));
    SDL_Surface* s = PngCodec::Load(file);
    EXPECT_EQ(s != nullptr, size.loads);
    // The GIF size check must give the same verdict for the same width and height.
    EXPECT_EQ(GifSizeCheck::SizeWithinLimits(size.width, size.height, 1), size.loads);
    SDL_FreeSurface(s);
  }
}

TEST_F(PngCodecTest, ImageCache_ContentDecidesTheDecoder) {
  // The cache needs SDL2_image to decode the JPEG.
  ASSERT_TRUE(SdlImageLibrary::Get().Available());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0xFF3060C0u);
  // A JPEG with a PNG name and a PNG with no known extension.
  const std::string jpeg = dir_.File("photo.png");
  // IMG_SaveJPG returns 0 on success; the file holds JPEG data despite its .png name.
  ASSERT_EQ(IMG_SaveJPG(s, jpeg.c_str(), 95), 0);
  const std::string png = dir_.File("picture.img");
  ASSERT_TRUE(PngCodec::Save(s, png));
  SDL_FreeSurface(s);

  SdlImageCache cache;
  // Both files must decode to a single 12 x 8 frame, so the decoder is chosen by content and not
  // by extension.
  for (const std::string& file : {jpeg, png}) {
    SCOPED_TRACE(file);
    const DecodedImage& image = cache.Get(file);
    ASSERT_EQ(image.frames.size(), 1u);
    EXPECT_EQ(image.size, (UISize{12, 8}));
    const uint32_t pixel = static_cast<const uint32_t*>(image.frames[0]->pixels)[0];
    // A tolerance of 6 per channel absorbs the lossy JPEG rounding of the fill colour.
    EXPECT_TRUE(testing::ColorNear(pixel, 0xFF3060C0u, 6));
  }
}

}  // namespace
}  // namespace korvane::toolkit::sdl
