// The theme generator's GIF writer, read back by the toolkit's own image decoder: frames,
// delays and pixels survive, also when the LZW table fills and restarts and when a frame has
// more colours than a GIF can hold.
#include "tools/themegen/GifWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/tools/SdlTestSupport.h"
#include "toolkit/sdl/SdlImageCache.h"
#include "tools/themegen/ColorQuantizer.h"

namespace korvane::tools {
namespace {

using toolkit::sdl::testing::ColorNear;

uint32_t PixelOf(SDL_Surface* surface, int x, int y) {
  uint32_t p = 0;
  std::memcpy(&p, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
  return p;
}

// A deterministic scatter of `colors` distinct colours: no runs, so LZW finds few repeats.
std::vector<uint32_t> Noise(int width, int height, uint32_t colors, uint32_t seed) {
  std::vector<uint32_t> palette;
  for (uint32_t i = 0; i < colors; ++i)
    palette.push_back(0xFF000000u | ((i * 2654435761u) & 0xFFFFFFu));
  std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
  uint32_t state = seed;
  for (uint32_t& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = palette[(state >> 8) % colors];
  }
  return pixels;
}

class GifWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(runtime_.ok()); }

  const toolkit::sdl::DecodedImage& WriteAndDecode(int width, int height,
                                                   const std::vector<GifFrame>& frames) {
    const std::string file = dir_.File("anim.gif");
    EXPECT_TRUE(GifWriter::Write(file, width, height, frames));
    return images_.Get(file);
  }

  toolkit::sdl::testing::RuntimeGuard runtime_;
  toolkit::sdl::testing::TempDir dir_;
  toolkit::sdl::SdlImageCache images_;
};

TEST_F(GifWriterTest, RoundTrip_KeepsFramesDelaysAndExactPixels) {
  constexpr int kW = 200;
  constexpr int kH = 120;
  // 256 colours of noise overflow the 4096-code table many times; a two-colour frame uses
  // the smallest code size.
  std::vector<GifFrame> frames = {{Noise(kW, kH, 256, 7), 10}, {Noise(kW, kH, 2, 3), 25}};
  const auto& image = WriteAndDecode(kW, kH, frames);
  ASSERT_EQ(image.frames.size(), 2u);
  EXPECT_EQ(image.size, (toolkit::UISize{kW, kH}));
  EXPECT_EQ(image.delays_ms[0], 100);
  EXPECT_EQ(image.delays_ms[1], 250);
  for (size_t f = 0; f < frames.size(); ++f) {
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const uint32_t want = frames[f].pixels[static_cast<size_t>(y * kW + x)] | 0xFF000000u;
        if (PixelOf(image.frames[f], x, y) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "frame " << f;
  }
}

TEST_F(GifWriterTest, RoundTrip_ManyColoursStayClose) {
  // A smooth gradient of 64 x 64 = 4096 colours must come back near its own colours.
  constexpr int kSide = 64;
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 4) << 16 |
                       static_cast<uint32_t>(y * 4) << 8 | 0x40u);
    }
  }
  EXPECT_LE(ColorQuantizer::Quantize(pixels).palette.size(), ColorQuantizer::kMaxColors);
  const auto& image = WriteAndDecode(kSide, kSide, {{pixels, 10}});
  ASSERT_EQ(image.frames.size(), 1u);
  for (int y = 0; y < kSide; y += 7) {
    for (int x = 0; x < kSide; x += 5) {
      EXPECT_TRUE(
          ColorNear(PixelOf(image.frames[0], x, y), pixels[static_cast<size_t>(y * kSide + x)], 12))
          << x << "," << y;
    }
  }
}

TEST_F(GifWriterTest, Encode_RefusesFramesOfTheWrongSize) {
  EXPECT_TRUE(GifWriter::Encode(4, 4, {{std::vector<uint32_t>(15), 10}}).empty());
  EXPECT_TRUE(GifWriter::Encode(0, 4, {{{}, 10}}).empty());
  EXPECT_TRUE(GifWriter::Encode(4, 4, {}).empty());
}

}  // namespace
}  // namespace korvane::tools
