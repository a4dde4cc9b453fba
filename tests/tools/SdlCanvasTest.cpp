// Pixels drawn by the SDL canvas on an off-screen surface: shapes, clipping, images
// (9-slice, source rectangles, fade, mask, tiling) and text.
#include "toolkit/sdl/SdlCanvas.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/tools/SdlTestSupport.h"
#include "toolkit/TextStyle.h"
#include "toolkit/sdl/FontConfigResolver.h"
#include "toolkit/sdl/SdlSurfaceTarget.h"

namespace korvane::toolkit::sdl {
namespace {

using testing::Block;
using testing::Brightness;
using testing::ColorNear;

// ARGB colours with full alpha; the surface starts black, so any drawn pixel stands out.
constexpr UIColor kBlack = 0xFF000000;
constexpr UIColor kRed = 0xFFFF0000;
constexpr UIColor kGreen = 0xFF00FF00;
constexpr UIColor kBlue = 0xFF0000FF;
constexpr UIColor kWhite = 0xFFFFFFFF;

class SdlCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.ok()) << SdlRuntime::LastError();
    // A 200 x 100 surface; cleared to black and begun as a frame before any drawing.
    target_ = SdlSurfaceTarget::Create({200, 100}, fonts_, images_);
    ASSERT_NE(target_, nullptr);
    target_->Clear(kBlack);
    target_->Canvas().BeginFrame();
  }
  SdlCanvas& canvas() { return target_->Canvas(); }
  UIColor At(int x, int y) { return target_->PixelAt(x, y); }
  // Number of pixels brighter than the black background inside a rectangle.
  int Ink(const UIRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      // Counts pixels with brightness over 60, so faint anti-aliased fringes do not count as ink.
      for (int x = r.left; x < r.right; ++x) n += Brightness(At(x, y)) > 60 ? 1 : 0;
    }
    return n;
  }

  testing::RuntimeGuard runtime_;
  testing::TempDir dir_;
  SdlFontCache fonts_;
  SdlImageCache images_;
  std::unique_ptr<SdlSurfaceTarget> target_;
};

TEST_F(SdlCanvasTest, Shapes_FillBorderAndLines) {
  canvas().FillRect({10, 10, 30, 30}, kRed);
  // The 3-pixel border lies inside the rect: columns 40..42 are border, 43 is inside, and 69 is
  // the last column, as the right edge is exclusive.
  canvas().DrawBorder({40, 10, 70, 40}, 3, kGreen);
  // A 4-pixel line centred on x = 100 covers columns 98..101.
  canvas().DrawLine({100, 5}, {100, 50}, 4, kBlue);
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(29, 29), kRed);
  EXPECT_EQ(At(30, 30), kBlack);  // half-open rectangle
  EXPECT_EQ(At(42, 20), kGreen);  // inside the 3-pixel border
  EXPECT_EQ(At(43, 20), kBlack);
  EXPECT_EQ(At(69, 39), kGreen);
  EXPECT_EQ(At(98, 20), kBlue);
  EXPECT_EQ(At(101, 20), kBlue);
  EXPECT_EQ(At(102, 20), kBlack);
}

TEST_F(SdlCanvasTest, Shapes_HalfAlphaBlends) {
  // Alpha 0x80 white over black gives about 0x80 in each channel, near 0xFF808080.
  canvas().FillRect({0, 0, 10, 10}, 0x80FFFFFF);
  EXPECT_TRUE(ColorNear(At(5, 5), 0xFF808080));
}

TEST_F(SdlCanvasTest, Shapes_RoundRectHasSoftCornersAndFullMiddle) {
  // With radius 12, the rect's own corner pixel (10, 10) lies outside the arc.
  canvas().FillRoundRect({10, 10, 90, 60}, 12, 12, kWhite);
  EXPECT_EQ(At(10, 10), kBlack);  // outside the rounded corner
  EXPECT_EQ(At(50, 35), kWhite);  // middle
  EXPECT_EQ(At(10, 35), kWhite);  // straight side
  EXPECT_EQ(At(50, 10), kWhite);  // straight top
  // Somewhere on the corner arc a pixel is blended between the two.
  bool soft = false;
  // Row 12 across the corner's 12-pixel width must contain a partly covered pixel.
  for (int x = 10; x < 22; ++x) {
    const int b = Brightness(At(x, 12));
    soft = soft || (b > 20 && b < 235);
  }
  EXPECT_TRUE(soft);
}

TEST_F(SdlCanvasTest, Shapes_RoundBorderLeavesInsideEmpty) {
  // A thickness of 2 colours rows 10 and 11 on the top edge; row 12 is already inside, and 89 is
  // the rightmost column.
  canvas().DrawRoundBorder({10, 10, 90, 60}, 2, 8, 8, kGreen);
  EXPECT_EQ(At(50, 10), kGreen);
  EXPECT_EQ(At(50, 11), kGreen);
  EXPECT_EQ(At(50, 12), kBlack);
  EXPECT_EQ(At(50, 35), kBlack);
  EXPECT_EQ(At(89, 35), kGreen);
}

TEST_F(SdlCanvasTest, Clip_StackIntersectsAndEmptyClipDrawsNothing) {
  // The two clips intersect to {25, 25, 50, 50}, the only area the fill can reach.
  canvas().PushClip({0, 0, 50, 50});
  canvas().PushClip({25, 25, 100, 100});
  canvas().FillRect({0, 0, 200, 100}, kRed);
  EXPECT_EQ(At(30, 30), kRed);
  EXPECT_EQ(At(60, 30), kBlack);         // outside the first clip
  EXPECT_EQ(At(10, 10), kBlack);         // outside the second
  // Intersecting with this disjoint rect leaves nothing drawable: the blue fill changes no pixel,
  // red included.
  canvas().PushClip({150, 0, 160, 10});  // disjoint: empty intersection
  canvas().FillRect({0, 0, 200, 100}, kBlue);
  EXPECT_EQ(At(155, 5), kBlack);
  EXPECT_EQ(At(30, 30), kRed);
  canvas().PopClip();
  canvas().PopClip();
  canvas().PopClip();
  canvas().PopClip();  // one pop too many is harmless
  // With the whole clip stack popped, the entire surface is drawable again, corner included.
  canvas().FillRect({190, 90, 200, 100}, kGreen);
  EXPECT_EQ(At(195, 95), kGreen);
}

class SdlCanvasImageTest : public SdlCanvasTest {
 protected:
  void SetUp() override {
    SdlCanvasTest::SetUp();
    // 12 x 12: 4-pixel red corners, green edges, a blue middle.
    file_ = dir_.File("nine.png");
    // Later rects paint over earlier ones: green everywhere first, then the red corners and blue
    // middle.
    ASSERT_TRUE(testing::WritePng(file_, {12, 12},
                                  {{{0, 0, 12, 12}, kGreen},
                                   {{0, 0, 4, 4}, kRed},
                                   {{8, 0, 12, 4}, kRed},
                                   {{0, 8, 4, 12}, kRed},
                                   {{8, 8, 12, 12}, kRed},
                                   {{4, 4, 8, 8}, kBlue}}));
  }
  std::string file_;
};

TEST_F(SdlCanvasImageTest, Image_NineSliceKeepsCornersAndStretchesMiddle) {
  ImageDrawParams p;
  p.file = file_;
  // The 100 x 60 dest keeps 4-pixel corners; the 4-pixel source edges stretch to 92 pixels, and
  // the 4 x 4 middle to 92 x 52.
  p.dest = {20, 20, 120, 80};
  p.corner = {4, 4, 4, 4};
  ASSERT_TRUE(canvas().DrawImage(p));
  EXPECT_EQ(At(20, 20), kRed);
  EXPECT_EQ(At(23, 23), kRed);    // corner stays 4 pixels
  EXPECT_EQ(At(24, 21), kGreen);  // top edge stretched
  EXPECT_EQ(At(119, 79), kRed);
  EXPECT_EQ(At(70, 50), kBlue);   // middle stretched
  EXPECT_EQ(At(70, 18), kBlack);  // nothing outside dest
}

TEST_F(SdlCanvasImageTest, Image_HoleLeavesMiddleOut) {
  ImageDrawParams p;
  p.file = file_;
  p.dest = {20, 20, 120, 80};
  p.corner = {4, 4, 4, 4};
  // The hole leaves out only the middle slice; corners and edges are still drawn.
  p.hole = true;
  ASSERT_TRUE(canvas().DrawImage(p));
  EXPECT_EQ(At(70, 50), kBlack);
  EXPECT_EQ(At(22, 50), kGreen);
}

TEST_F(SdlCanvasImageTest, Image_SourceRectFadeAndMask) {
  ImageDrawParams p;
  p.file = file_;
  // The 4 x 4 blue source block stretches over the whole 20 x 20 dest.
  p.source = {4, 4, 8, 8};  // the blue middle only
  p.dest = {0, 0, 20, 20};
  ASSERT_TRUE(canvas().DrawImage(p));
  EXPECT_EQ(At(0, 0), kBlue);
  EXPECT_EQ(At(19, 19), kBlue);

  p.source = {};
  p.dest = {30, 0, 42, 12};
  // A fade of 128 draws at about half opacity: red 0xFF over black becomes about 0x80, within a
  // tolerance of 3.
  p.fade = 128;
  ASSERT_TRUE(canvas().DrawImage(p));
  EXPECT_TRUE(ColorNear(At(31, 1), 0xFF800000, 3));  // half red over black

  p.fade = 255;
  p.dest = {50, 0, 62, 12};
  // Full opacity again; green pixels become transparent. Dest x 55 maps to source x 5, on the
  // green top edge; x 51 maps to the red corner.
  p.mask = kGreen;  // green becomes transparent
  ASSERT_TRUE(canvas().DrawImage(p));
  EXPECT_EQ(At(55, 1), kBlack);
  EXPECT_EQ(At(51, 1), kRed);
}

TEST_F(SdlCanvasImageTest, Image_TilesRepeatInsteadOfStretching) {
  const std::string strip = dir_.File("strip.png");
  // The 4-pixel strip is two red columns then two blue; tiled across 10 pixels it repeats two and
  // a half times, the last copy cut off at x = 10.
  ASSERT_TRUE(testing::WritePng(strip, {4, 4}, {{{0, 0, 2, 4}, kRed}, {{2, 0, 4, 4}, kBlue}}));
  ImageDrawParams p;
  p.file = strip;
  p.dest = {0, 0, 10, 4};
  p.xtiled = true;
  ASSERT_TRUE(canvas().DrawImage(p));
  const UIColor expected[] = {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(x, 1), expected[x]) << x;
  EXPECT_EQ(At(10, 1), kBlack);
}

TEST_F(SdlCanvasImageTest, Image_MissingOrBrokenFileDrawsNothing) {
  const std::string broken = dir_.File("broken.png");
  FILE* f = std::fopen(broken.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The file starts with the PNG signature byte but is not a valid image.
  std::fputs("\x89PNG not really", f);
  std::fclose(f);
  // Both a missing file and a broken one make DrawImage return false and leave the surface
  // untouched.
  for (const std::string& file : {dir_.File("missing.png"), broken}) {
    ImageDrawParams p;
    p.file = file;
    p.dest = {0, 0, 50, 50};
    EXPECT_FALSE(canvas().DrawImage(p)) << file;
  }
  EXPECT_EQ(At(10, 10), kBlack);
}

TEST_F(SdlCanvasTest, Text_DrawsInkInsideItsRectAligned) {
  TextStyle style;
  style.font.face_name = "DejaVu Sans";
  style.font.size = 14;
  style.color = kWhite;
  style.format = kTextRight | kTextVCenter | kTextSingleLine;
  canvas().DrawText({0, 0, 200, 40}, "Korvane", style);
  EXPECT_GT(Ink({120, 0, 200, 40}), 20);  // right aligned: ink at the right
  // Right alignment puts no ink in the left half, and vertical centring keeps it within the
  // 40-pixel rect.
  EXPECT_EQ(Ink({0, 0, 100, 40}), 0);
  EXPECT_EQ(Ink({0, 40, 200, 100}), 0);
}

TEST_F(SdlCanvasTest, Text_ClipsAndEllipsisStayInsideRect) {
  TextStyle style;
  style.font.size = 14;
  style.color = kWhite;
  style.format = kTextLeft | kTextVCenter | kTextSingleLine;
  const std::string long_text = "A long label that cannot fit";
  // The 50-pixel rect is too narrow for the text; no ink may pass x = 60.
  canvas().DrawText({10, 10, 60, 30}, long_text, style);
  EXPECT_GT(Ink({10, 10, 60, 30}), 20);
  EXPECT_EQ(Ink({60, 0, 200, 100}), 0);

  style.format |= kTextEndEllipsis;
  canvas().DrawText({10, 50, 60, 70}, long_text, style);
  EXPECT_EQ(Ink({60, 40, 200, 100}), 0);
  // The ellipsis' three dots end the run near the right edge.
  EXPECT_GT(Ink({45, 50, 60, 70}), 2);
}

TEST_F(SdlCanvasTest, Text_NonAsciiAndStylesRender) {
  TextStyle style;
  style.font.size = 16;
  style.color = kWhite;
  // The ink count of the regular weight is the baseline for the bold check.
  canvas().DrawText({0, 0, 100, 30}, "Grüße ÄÖ", style);
  const int regular = Ink({0, 0, 100, 30});
  EXPECT_GT(regular, 30);
  style.font.bold = true;
  canvas().DrawText({0, 40, 100, 70}, "Grüße ÄÖ", style);
  EXPECT_GT(Ink({0, 40, 100, 70}), regular);  // bold covers more pixels
}

TEST(FontConfigResolver_Faces, KnownAndUnknownFacesResolveToFiles) {
  FontConfigResolver resolver;
  // A listed face, an unlisted one and an empty name all must resolve to a file that exists.
  for (const char* face : {"DejaVu Sans", "Microsoft YaHei", ""}) {
    ResolvedFont font = resolver.Resolve(face, false, false);
    ASSERT_TRUE(font.found) << face;
    EXPECT_TRUE(std::filesystem::exists(font.path)) << font.path;
  }
  ResolvedFont bold = resolver.Resolve("DejaVu Sans", true, false);
  EXPECT_NE(bold.path.find("Bold"), std::string::npos) << bold.path;
  // A real bold file is found, so no synthetic bolding is needed.
  EXPECT_FALSE(bold.synthetic_bold);
}

}  // namespace
}  // namespace korvane::toolkit::sdl
