// Decoding through the image cache: still images, animated GIF frames and delays, and
// unreadable files remembered as missing.
#include "toolkit/sdl/SdlImageCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "tests/tools/SdlTestSupport.h"
#include "tests/tools/TwoFrameGif.h"
#include "toolkit/sdl/GifSizeCheck.h"
#include "toolkit/sdl/SdlMetrics.h"

namespace korvane::toolkit::sdl {
namespace {

class SdlImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(runtime_.ok()); }
  testing::RuntimeGuard runtime_;
  testing::TempDir dir_;
  SdlImageCache cache_;
  SdlFontCache fonts_;
  SdlMetrics metrics_{fonts_, cache_};
};

TEST_F(SdlImageCacheTest, Gif_DecodesEveryFrameWithDelays) {
  const std::string file = dir_.File("anim.gif");
  ASSERT_TRUE(testing::WriteTwoFrameGif(file));

  const DecodedImage& image = cache_.Get(file);
  ASSERT_EQ(image.frames.size(), 2u);
  EXPECT_EQ(image.size, (UISize{1, 1}));
  EXPECT_EQ(static_cast<const uint32_t*>(image.frames[0]->pixels)[0], 0xFFFF0000u);
  EXPECT_EQ(static_cast<const uint32_t*>(image.frames[1]->pixels)[0], 0xFF0000FFu);
  EXPECT_EQ(metrics_.ImageFrameCount(file), 2);
  EXPECT_EQ(metrics_.ImageFrameDelay(file, 0), 100);
  EXPECT_EQ(metrics_.ImageFrameDelay(file, 1), 200);
  EXPECT_EQ(metrics_.ImageFrameDelay(file, 5), 0);
}

TEST_F(SdlImageCacheTest, Gif_FirstFrameAloneUntilTheOthersAreAskedFor) {
  const std::string file = dir_.File("anim.gif");
  ASSERT_TRUE(testing::WriteTwoFrameGif(file));

  const DecodedImage& first = cache_.GetFirstFrame(file);
  ASSERT_EQ(first.frames.size(), 1u);
  EXPECT_FALSE(first.all_frames);
  EXPECT_EQ(first.size, (UISize{1, 1}));
  EXPECT_EQ(static_cast<const uint32_t*>(first.frames[0]->pixels)[0], 0xFFFF0000u);
  EXPECT_EQ(metrics_.ImageSize(file), (UISize{1, 1}));
  // The frame count, a delay or a later frame decode the whole animation.
  EXPECT_EQ(metrics_.ImageFrameCount(file), 2);
  const DecodedImage& all = cache_.Get(file);
  ASSERT_EQ(all.frames.size(), 2u);
  EXPECT_TRUE(all.all_frames);
  EXPECT_EQ(static_cast<const uint32_t*>(all.frames[1]->pixels)[0], 0xFF0000FFu);
  EXPECT_EQ(metrics_.ImageFrameDelay(file, 1), 200);
}

TEST_F(SdlImageCacheTest, Gif_FirstFrameAloneIsTheAnimationsFirstFrame) {
  // The mouse page's picture: 24 frames of 180 x 280 with a transparent background.
  const std::string file = std::string(KORVANE_SOURCE_DIR) + "/res/Skin/Image/mouse_4820_glow.gif";
  SdlImageCache whole;
  const DecodedImage& all = whole.Get(file);
  const DecodedImage& first = cache_.GetFirstFrame(file);
  ASSERT_GT(all.frames.size(), 1u);
  ASSERT_EQ(first.frames.size(), 1u);
  ASSERT_EQ(first.size, all.size);
  const SDL_Surface* a = all.frames[0];
  const SDL_Surface* b = first.frames[0];
  ASSERT_EQ(a->format->format, b->format->format);
  for (int y = 0; y < a->h; ++y) {
    const auto* row_a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) +
                                                          static_cast<ptrdiff_t>(y) * a->pitch);
    const auto* row_b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) +
                                                          static_cast<ptrdiff_t>(y) * b->pitch);
    for (int x = 0; x < a->w; ++x) {
      // Fully transparent pixels may keep any colour.
      if ((row_a[x] >> 24) == 0 && (row_b[x] >> 24) == 0) continue;
      ASSERT_EQ(row_a[x], row_b[x]) << "at " << x << "," << y;
    }
  }
}

TEST_F(SdlImageCacheTest, Still_SizeAndMissingFiles) {
  const std::string file = dir_.File("still.png");
  ASSERT_TRUE(testing::WritePng(file, {7, 3}, {}));
  EXPECT_EQ(metrics_.ImageSize(file), (UISize{7, 3}));
  EXPECT_EQ(metrics_.ImageFrameCount(file), 1);
  const std::string missing = dir_.File("later.png");
  EXPECT_EQ(metrics_.ImageSize(missing), (UISize{0, 0}));
  EXPECT_EQ(metrics_.ImageFrameCount(missing), 1);
  // A miss is remembered until the cache is cleared, so paints do not retry the disk.
  ASSERT_TRUE(testing::WritePng(missing, {2, 2}, {}));
  EXPECT_EQ(metrics_.ImageSize(missing), (UISize{0, 0}));
  cache_.Clear();
  EXPECT_EQ(metrics_.ImageSize(missing), (UISize{2, 2}));
}

// Content of a format skins do not use reaches no decoder, whatever the file is called: the
// decoders SDL2_image would guess for it (SVG, XPM, TGA, ...) never run on skin files.
TEST_F(SdlImageCacheTest, Still_OnlySkinFormatsAreDecoded) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
      "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>";
  const std::string xpm =
      "/* XPM */\nstatic char *p[] = {\"2 2 1 1\", \". c #FF0000\", \"..\", \"..\"};\n";
  struct Case {
    const char* name;
    std::string content;
  };
  const Case refused[] = {
      {"svg.svg", svg}, {"svg.png", svg}, {"svg.gif", svg}, {"xpm.xpm", xpm}, {"xpm.gif", xpm}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_.File(c.name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
    EXPECT_TRUE(cache_.GetFirstFrame(file).frames.empty());
    EXPECT_TRUE(cache_.Get(file).frames.empty());
  }

  // A BMP, whatever its name, still shows.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0xFF20A040u);
  const std::string bmp = dir_.File("bitmap.png");
  ASSERT_EQ(SDL_SaveBMP(s, bmp.c_str()), 0);
  SDL_FreeSurface(s);
  const DecodedImage& image = cache_.Get(bmp);
  ASSERT_EQ(image.frames.size(), 1u);
  EXPECT_EQ(image.size, (UISize{5, 3}));
  EXPECT_EQ(static_cast<const uint32_t*>(image.frames[0]->pixels)[0] & 0xFFFFFFu, 0x20A040u);
}

// A GIF of a few bytes that claims huge frames is refused before the decoder allocates
// anything; the shipped animations and a small GIF pass.
TEST_F(SdlImageCacheTest, Gif_HugeFramesAreRefusedBeforeDecoding) {
  const auto gif = [](int screen_w, int screen_h, std::vector<std::pair<int, int>> frames) {
    std::vector<uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a'};
    const auto word = [&bytes](int v) {
      bytes.push_back(static_cast<uint8_t>(v & 0xFF));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    word(screen_w);
    word(screen_h);
    bytes.insert(bytes.end(), {0, 0, 0});
    for (const auto& [w, h] : frames) {
      bytes.push_back(0x2C);
      word(0);
      word(0);
      word(w);
      word(h);
      bytes.insert(bytes.end(), {0, 2, 0});  // no table, code size 2, no data
    }
    bytes.push_back(0x3B);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool within;
  };
  const Case cases[] = {
      {"small", gif(4, 4, {{4, 4}, {4, 4}}), true},
      {"screen too wide", gif(20000, 2, {{2, 2}}), false},
      {"frame larger than its screen", gif(32, 32, {{18514, 17481}}), false},
      {"many large frames", gif(4000, 4000, {{4000, 4000}, {4000, 4000}, {4000, 4000}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GifSizeCheck::WithinLimits(c.bytes), c.within);
    const std::string file = dir_.File(std::string(c.what) + ".gif");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    if (!c.within) {
      EXPECT_TRUE(cache_.Get(file).frames.empty());
    }
  }
  // The fuzzer's find: stray bytes before a frame of 18514 x 17481 in a 206-byte file.
  const std::string found = KORVANE_SOURCE_DIR "/tests/fuzz/crashes/image/gif-huge-frame";
  EXPECT_FALSE(GifSizeCheck::FileWithinLimits(found));
  EXPECT_TRUE(cache_.Get(found).frames.empty());
  // Another: a damaged file whose one 32 x 32 frame claims an LZW code size of 131, where a
  // decoder reading the blocks differently from the check found a 2177 x 36106 image. Ours
  // reads the blocks the check reads and drops the damaged frame.
  EXPECT_TRUE(
      cache_.Get(KORVANE_SOURCE_DIR "/tests/fuzz/crashes/image/gif-decoder-finds-larger-frame")
          .frames.empty());
  EXPECT_FALSE(GifSizeCheck::SizeWithinLimits(2177, 36106, 1));
  EXPECT_FALSE(GifSizeCheck::SizeWithinLimits(4000, 4000, 3));
  EXPECT_TRUE(GifSizeCheck::SizeWithinLimits(180, 280, 24));
  for (const char* shipped :
       {"loading.gif", "mouse_4820_glow.gif", "mouse_4870_glow.gif", "mouse_4890_glow.gif"}) {
    SCOPED_TRACE(shipped);
    const std::string file = std::string(KORVANE_SOURCE_DIR "/res/Skin/Image/") + shipped;
    EXPECT_TRUE(GifSizeCheck::FileWithinLimits(file));
    EXPECT_FALSE(cache_.Get(file).frames.empty());
  }
  const std::string small = dir_.File("anim.gif");
  ASSERT_TRUE(testing::WriteTwoFrameGif(small));
  EXPECT_TRUE(GifSizeCheck::FileWithinLimits(small));
}

TEST_F(SdlImageCacheTest, Metrics_TextGrowsWithLengthAndSize) {
  FontInfo font;
  font.size = 12;
  const UISize short_text = metrics_.MeasureText("ab", font);
  const UISize long_text = metrics_.MeasureText("abcdef", font);
  EXPECT_GT(long_text.cx, short_text.cx);
  EXPECT_EQ(metrics_.MeasureText("", font).cx, 0);
  font.size = 24;
  EXPECT_GT(metrics_.LineHeight(font), metrics_.MeasureText("ab", FontInfo{}).cy);
  EXPECT_GT(metrics_.MeasureText("ab", font).cx, short_text.cx);
}

}  // namespace
}  // namespace korvane::toolkit::sdl
