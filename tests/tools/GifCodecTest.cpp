// Our GIF decoder: the shipped animations decode exactly as SDL2_image decodes them, and
// small hand-made GIFs pin down each part of the format (interlace, colour tables,
// transparency, disposal, clipping) and each kind of damage.
#include "toolkit/sdl/GifCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/SdlTestSupport.h"
#include "toolkit/sdl/GifSizeCheck.h"
#include "tools/themegen/GifLzwEncoder.h"

namespace korvane::toolkit::sdl {
namespace {

// --- Hand-made GIFs ---------------------------------------------------------------------
// Pixels are written as letters, one per pixel, rows separated by '/'. The global colour
// table holds the eight colours of kLetters in this order; '.' is a transparent pixel.
constexpr char kLetters[] = "RGBWKYCM";
constexpr uint32_t kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                 0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
constexpr int kTableBits = 3;  // eight colours, so LZW codes start at 4 bits
constexpr int kClear = 8;
constexpr int kEnd = 9;
constexpr uint8_t kTransparentIndex = 7;

// Codes of a fixed width packed least significant bit first (enough for short streams
// whose table stays below 16 entries).
std::vector<uint8_t> PackCodes(const std::vector<int>& codes, int bits = kTableBits + 1) {
  std::vector<uint8_t> out;
  uint32_t buffer = 0;
  int fill = 0;
  for (int code : codes) {
    buffer |= static_cast<uint32_t>(code) << fill;
    for (fill += bits; fill >= 8; fill -= 8, buffer >>= 8)
      out.push_back(static_cast<uint8_t>(buffer));
  }
  if (fill > 0) out.push_back(static_cast<uint8_t>(buffer));
  return out;
}

struct Image {
  int left = 0;
  int top = 0;
  std::string pixels;  // letters in display order, rows split by '/'
  bool interlaced = false;
  bool local_table = false;  // a local table with the colours in reverse order
};

class TestGif {
 public:
  TestGif(int width, int height) {
    Word(width);
    Word(height);
    bytes_.insert(bytes_.end(), {static_cast<uint8_t>(0x80 | (kTableBits - 1)), 0, 0});
    for (uint32_t c : kColours) Rgb(c);
  }
  // A graphic control extension; `transparent` makes index kTransparentIndex transparent.
  TestGif& Control(int disposal, int delay_cs, bool transparent = false) {
    bytes_.insert(bytes_.end(), {0x21, 0xF9, 4});
    bytes_.push_back(static_cast<uint8_t>(disposal << 2 | (transparent ? 1 : 0)));
    Word(delay_cs);
    bytes_.insert(bytes_.end(), {kTransparentIndex, 0});
    return *this;
  }
  TestGif& Add(const Image& image) {
    std::vector<std::string> rows;
    for (size_t at = 0;;) {
      const size_t slash = image.pixels.find('/', at);
      rows.push_back(image.pixels.substr(at, slash - at));
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    std::vector<int> order;  // rows as the file stores them
    if (image.interlaced) {
      for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < height; y += step) order.push_back(y);
    } else {
      for (int y = 0; y < height; ++y) order.push_back(y);
    }
    std::vector<uint8_t> indices;
    for (int y : order) {
      for (char letter : rows[static_cast<size_t>(y)]) {
        const int index = letter == '.'
                              ? kTransparentIndex
                              : static_cast<int>(std::strchr(kLetters, letter) - kLetters);
        indices.push_back(static_cast<uint8_t>(image.local_table ? 7 - index : index));
      }
    }
    Descriptor(image.left, image.top, width, height,
               (image.interlaced ? 0x40 : 0) | (image.local_table ? 0x80 | (kTableBits - 1) : 0));
    if (image.local_table) {
      for (int i = 7; i >= 0; --i) Rgb(kColours[i]);
    }
    return Data(kTableBits, tools::GifLzwEncoder::Encode(indices, kTableBits));
  }
  // An image at 0,0 whose LZW codes are given as they are, damaged or not.
  TestGif& Raw(int width, int height, int min_code_size, const std::vector<uint8_t>& codes) {
    Descriptor(0, 0, width, height, 0);
    return Data(min_code_size, codes);
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out = bytes_;
    out.push_back(0x3B);
    return out;
  }
  // The bytes so far, cut `drop` bytes short (no trailer): a file that ends early.
  std::vector<uint8_t> Cut(size_t drop) const {
    return {bytes_.begin(), bytes_.end() - static_cast<std::ptrdiff_t>(drop)};
  }

 private:
  void Word(int v) {
    bytes_.insert(bytes_.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  }
  void Rgb(uint32_t c) {
    bytes_.insert(bytes_.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                 static_cast<uint8_t>(c)});
  }
  void Descriptor(int left, int top, int width, int height, int flags) {
    bytes_.push_back(0x2C);
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    bytes_.push_back(static_cast<uint8_t>(flags));
  }
  TestGif& Data(int min_code_size, const std::vector<uint8_t>& codes) {
    bytes_.push_back(static_cast<uint8_t>(min_code_size));
    for (size_t at = 0; at < codes.size(); at += 255) {
      const size_t n = std::min<size_t>(255, codes.size() - at);
      bytes_.push_back(static_cast<uint8_t>(n));
      bytes_.insert(bytes_.end(), codes.begin() + static_cast<std::ptrdiff_t>(at),
                    codes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    bytes_.push_back(0);
    return *this;
  }

  std::vector<uint8_t> bytes_ = {'G', 'I', 'F', '8', '9', 'a'};
};

// A frame as letters ('?' for a colour not in the table), rows split by '/'.
std::string Letters(const GifAnimation& gif, size_t frame) {
  std::string out;
  for (int y = 0; y < gif.height; ++y) {
    if (y > 0) out += '/';
    for (int x = 0; x < gif.width; ++x) {
      const uint32_t p = gif.frames[frame].pixels[static_cast<size_t>(y * gif.width + x)];
      char letter = '?';
      if (p == 0) letter = '.';
      for (size_t i = 0; i < 8; ++i) {
        if (p == kColours[i]) letter = kLetters[i];
      }
      out += letter;
    }
  }
  return out;
}

// "RGBW": codes 0..3 after a clear, then the end code; 4 bits each.
const std::vector<int> kFourPixelCodes = {kClear, 0, 1, 2, 3, kEnd};

struct Case {
  const char* what;
  std::vector<uint8_t> bytes;
  std::vector<std::string> frames;  // expected letters per frame; none for "no image"
  std::vector<int> delays_ms = {};  // checked when given
};

std::vector<Case> Cases() {
  // Three frames on a 3 x 1 screen: a whole frame, then one pixel at the left with the
  // disposal under test, then one pixel at the right; the last frame shows what the
  // disposal left behind.
  const auto disposal = [](int method) {
    return TestGif(3, 1)
        .Control(1, 0)
        .Add({.pixels = "RGB"})
        .Control(method, 0)
        .Add({.pixels = "W"})
        .Add({.left = 2, .pixels = "Y"})
        .Bytes();
  };
  const auto two_frames_cut = [](size_t drop) {
    return TestGif(4, 1)
        .Add({.pixels = "KKKK"})
        .Raw(4, 1, kTableBits, PackCodes(kFourPixelCodes))
        .Cut(drop);
  };
  return {
      {"one frame with its delay",
       TestGif(2, 1).Control(0, 7).Add({.pixels = "RG"}).Bytes(),
       {"RG"},
       {70}},
      // SDL2_image reports 100 ms here and for a delay of 0; 0 lets a caller pick its own pace.
      {"no graphic control: delay 0", TestGif(2, 1).Add({.pixels = "BW"}).Bytes(), {"BW"}, {0}},
      {"interlaced rows in their four passes",
       TestGif(1, 8).Add({.pixels = "R/G/B/W/K/Y/C/M", .interlaced = true}).Bytes(),
       {"R/G/B/W/K/Y/C/M"}},
      {"local colour table",
       TestGif(4, 1).Add({.pixels = "RGBW", .local_table = true}).Bytes(),
       {"RGBW"}},
      {"transparency shows the frame below",
       TestGif(3, 1).Add({.pixels = "RGB"}).Control(1, 0, true).Add({.pixels = ".Y."}).Bytes(),
       {"RGB", "RYB"}},
      {"transparency on the first frame",
       TestGif(2, 1).Control(0, 0, true).Add({.pixels = "R."}).Bytes(),
       {"R."}},
      {"disposal unspecified keeps", disposal(0), {"RGB", "WGB", "WGY"}},
      {"disposal keep", disposal(1), {"RGB", "WGB", "WGY"}},
      {"disposal to background clears to transparent", disposal(2), {"RGB", "WGB", ".GY"}},
      {"disposal to previous restores", disposal(3), {"RGB", "WGB", "RGY"}},
      {"frame partly outside the screen is cut off",
       TestGif(2, 2).Add({.left = 1, .top = 1, .pixels = "RG/BW"}).Bytes(),
       {"../.R"}},
      {"frame wholly outside the screen",
       TestGif(2, 1).Add({.pixels = "RG"}).Add({.left = 5, .pixels = "B"}).Bytes(),
       {"RG", "RG"}},
      {"data complete", two_frames_cut(0), {"KKKK", "RGBW"}},
      // The last data byte (codes 3 and end), the sub-block terminator and nothing more.
      {"file ends inside a frame's data: decoded pixels show", two_frames_cut(2), {"KKKK", "RGBK"}},
      {"file ends before a frame's data", two_frames_cut(5), {"KKKK"}},
      {"file ends inside the only frame before a pixel",
       TestGif(4, 1).Raw(4, 1, kTableBits, PackCodes(kFourPixelCodes)).Cut(4),
       {}},
      {"LZW ends early: the rest stays as it was",
       TestGif(4, 1).Raw(4, 1, kTableBits, PackCodes({kClear, 0, 1, kEnd})).Bytes(),
       {"RG.."}},
      {"min code size 0", TestGif(4, 1).Raw(4, 1, 0, PackCodes(kFourPixelCodes)).Bytes(), {}},
      {"min code size 12", TestGif(4, 1).Raw(4, 1, 12, PackCodes(kFourPixelCodes)).Bytes(), {}},
      {"bad min code size drops that frame only",
       TestGif(4, 1).Add({.pixels = "WWWW"}).Raw(4, 1, 12, PackCodes(kFourPixelCodes)).Bytes(),
       {"WWWW"}},
      // After the literal 0 the table's next code is 10; 12 is not defined yet.
      {"code beyond the table stops the frame",
       TestGif(4, 1).Raw(4, 1, kTableBits, PackCodes({kClear, 0, 12, 1, kEnd})).Bytes(),
       {"R..."}},
      {"code beyond the table first: no image",
       TestGif(4, 1).Raw(4, 1, kTableBits, PackCodes({kClear, 12, kEnd})).Bytes(),
       {}},
      // Code 10 is the one being defined: the previous string and its own first index.
      {"code being defined (KwKwK)",
       TestGif(3, 1).Raw(3, 1, kTableBits, PackCodes({kClear, 1, 10, kEnd})).Bytes(),
       {"GGG"}},
      {"no frames", TestGif(2, 2).Bytes(), {}},
      {"empty screen", TestGif(0, 0).Add({.pixels = "R"}).Bytes(), {}},
  };
}

TEST(GifCodecTest, HandMade_FramesAndPixels) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const GifAnimation gif = GifCodec::Decode(c.bytes);
    ASSERT_EQ(gif.frames.size(), c.frames.size());
    for (size_t f = 0; f < c.frames.size(); ++f) {
      EXPECT_EQ(gif.frames[f].pixels.size(), static_cast<size_t>(gif.width * gif.height));
      EXPECT_EQ(Letters(gif, f), c.frames[f]) << "frame " << f;
      if (f < c.delays_ms.size()) {
        EXPECT_EQ(gif.frames[f].delay_ms, c.delays_ms[f]);
      }
    }
    if (c.frames.empty()) {
      EXPECT_EQ(gif.width, 0);
    }
  }
}

// The first frame alone is the animation's first frame, and says whether more follow.
TEST(GifCodecTest, FirstFrame_StopsAfterItAndTellsWhetherMoreFollow) {
  const std::vector<uint8_t> two =
      TestGif(2, 1).Add({.pixels = "RG"}).Control(0, 5, true).Add({.pixels = "B."}).Bytes();
  const GifAnimation first = GifCodec::Decode(two, 1);
  ASSERT_EQ(first.frames.size(), 1u);
  EXPECT_EQ(Letters(first, 0), "RG");
  EXPECT_FALSE(first.complete);
  const GifAnimation all = GifCodec::Decode(two);
  ASSERT_EQ(all.frames.size(), 2u);
  EXPECT_EQ(Letters(all, 1), "BG");
  EXPECT_TRUE(all.complete);

  const GifAnimation still = GifCodec::Decode(TestGif(2, 1).Add({.pixels = "RG"}).Bytes(), 1);
  ASSERT_EQ(still.frames.size(), 1u);
  EXPECT_TRUE(still.complete);
}

// Limits hold before a pixel is allocated: every frame is counted at the screen's size.
TEST(GifCodecTest, Limits_CountEveryFrameAtTheScreensSize) {
  // 4096 x 4096 is 2^24 pixels: two frames fit the limit, three do not, however small the
  // frames themselves are.
  TestGif two(4096, 4096);
  two.Add({.pixels = "R"}).Add({.pixels = "G"});
  EXPECT_TRUE(GifSizeCheck::WithinLimits(two.Bytes()));
  two.Add({.pixels = "B"});
  EXPECT_FALSE(GifSizeCheck::WithinLimits(two.Bytes()));
  EXPECT_TRUE(GifCodec::Decode(two.Bytes()).frames.empty());
  // The first frame alone is refused as well: the whole file is judged.
  EXPECT_TRUE(GifCodec::Decode(two.Bytes(), 1).frames.empty());

  // However small the screen, the frames are counted too: each costs a surface.
  TestGif many(1, 1);
  for (int i = 0; i < GifSizeCheck::kMaxFrames; ++i) many.Add({.pixels = "R"});
  EXPECT_TRUE(GifSizeCheck::WithinLimits(many.Bytes()));
  many.Add({.pixels = "G"});
  EXPECT_FALSE(GifSizeCheck::WithinLimits(many.Bytes()));
  EXPECT_TRUE(GifCodec::Decode(many.Bytes()).frames.empty());
}

// Only regular files are read: a FIFO or /dev/zero neither blocks nor fills the memory.
TEST(GifCodecTest, Load_ReadsRegularFilesOnly) {
  testing::TempDir dir;
  const std::string gif = dir.File("a.gif");
  const std::vector<uint8_t> bytes = TestGif(2, 1).Add({.pixels = "RG"}).Bytes();
  std::ofstream(gif, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(GifCodec::Load(gif).frames.size(), 1u);
  const std::string fifo = dir.File("fifo.gif");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(GifCodec::Load(fifo).frames.empty());
  EXPECT_TRUE(GifCodec::Load("/dev/zero").frames.empty());
  EXPECT_TRUE(GifCodec::Load(dir.Path()).frames.empty());
  EXPECT_TRUE(GifCodec::Load(dir.File("missing.gif")).frames.empty());
}

// --- The shipped animations against SDL2_image ------------------------------------------

TEST(GifCodecTest, Shipped_SameFramesDelaysAndPixelsAsSdlImage) {
  testing::RuntimeGuard runtime;
  ASSERT_TRUE(runtime.ok());
  for (const char* name :
       {"loading.gif", "mouse_4820_glow.gif", "mouse_4870_glow.gif", "mouse_4890_glow.gif"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(KORVANE_SOURCE_DIR "/res/Skin/Image/") + name;
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    ASSERT_NE(source, nullptr);
    IMG_Animation* theirs = IMG_LoadGIFAnimation_RW(source);
    SDL_RWclose(source);
    ASSERT_NE(theirs, nullptr);
    const GifAnimation ours = GifCodec::Load(file);
    EXPECT_EQ(ours.width, theirs->w);
    EXPECT_EQ(ours.height, theirs->h);
    ASSERT_EQ(ours.frames.size(), static_cast<size_t>(theirs->count));
    for (int f = 0; f < theirs->count; ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(ours.frames[static_cast<size_t>(f)].delay_ms, theirs->delays[f]);
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(theirs->frames[f], SDL_PIXELFORMAT_ARGB8888, 0);
      ASSERT_NE(argb, nullptr);
      int differ = 0;
      for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
          const uint32_t mine =
              ours.frames[static_cast<size_t>(f)].pixels[static_cast<size_t>(y * ours.width + x)];
          // Fully transparent pixels may keep any colour.
          const bool both_clear = (row[x] >> 24) == 0 && (mine >> 24) == 0;
          if (!both_clear && row[x] != mine) ++differ;
        }
      }
      EXPECT_EQ(differ, 0);
      SDL_FreeSurface(argb);
    }
    IMG_FreeAnimation(theirs);
  }
}

}  // namespace
}  // namespace korvane::toolkit::sdl
