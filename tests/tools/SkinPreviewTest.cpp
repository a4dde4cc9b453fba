// The skin preview: a skin with every control kind, built by the real builder and painted
// off screen, gives a PNG of the skin's size with each control's colour where it lies;
// scaling, custom classes, markup image strips, and clear failures for bad skins and options.
#include "tools/skinview/SkinPreview.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/tools/SdlTestSupport.h"

namespace korvane::tools {
namespace {

using toolkit::UIColor;
using toolkit::sdl::testing::ColorNear;
using toolkit::sdl::testing::LoadPng;
using toolkit::sdl::testing::TempDir;
using toolkit::sdl::testing::WritePng;

// The probes rely on this: cell i's centre is at x = i * kCell + 20, and the skin is kKindCount *
// kCell wide (14 * 40 = 560).
constexpr int kCell = 40;  // every control of the first row is 40 x 40

// One control per cell, each showing a colour of its own through the attribute that control
// kind paints with.
struct Kind {
  const char* element;
  const char* attributes;
  // The colour expected at the cell's centre, and also the fill of that kind's 4 x 4 fixture
  // image.
  UIColor color;
};
// Order matters: index i fixes both the cell's place in the row and the fixture file img/c<i>.png,
// so an image attribute must name its own index.
const Kind kKinds[] = {
    {"Button", "normalimage=\"img/c0.png\"", 0xFFE53935},
    {"Option", "normalimage=\"img/c1.png\"", 0xFF43A047},
    {"CheckBox", "normalimage=\"img/c2.png\"", 0xFF1E88E5},
    {"Edit", "bkcolor=\"#FFFDD835\"", 0xFFFDD835},
    {"Combo", "normalimage=\"img/c4.png\"", 0xFF8E24AA},
    {"Slider", "bkimage=\"img/c5.png\" thumbsize=\"0,0\"", 0xFF00ACC1},
    {"Label", "bkcolor=\"#FFFB8C00\"", 0xFFFB8C00},
    {"Text", "bkcolor=\"#FF6D4C41\"", 0xFF6D4C41},
    {"List", "bkcolor=\"#FF546E7A\"", 0xFF546E7A},
    {"TreeView", "bkcolor=\"#FFD81B60\"", 0xFFD81B60},
    {"TabLayout", "bkcolor=\"#FF3949AB\"", 0xFF3949AB},
    {"GifAnim", "bkimage=\"img/c11.png\"", 0xFF7CB342},
    {"MousePage4820", "bkcolor=\"#FF00897B\"", 0xFF00897B},  // a custom class of the program
    {"Container", "bkcolor=\"#FFC0CA33\"", 0xFFC0CA33},
};
constexpr int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));
// This matches the VerticalLayout's bkcolor in the skin text, which shows wherever no control
// paints.
constexpr UIColor kWindowColor = 0xFF1B1E24;
// The strip's two halves get distinct colours, so a probe can tell which icon the markup drew.
constexpr UIColor kStripLeft = 0xFF00FF00;
constexpr UIColor kStripRight = 0xFF0000FF;

class SkinPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.ok());
    std::filesystem::create_directories(dir_.File("img"));
    for (int i = 0; i < kKindCount; ++i) {
      ASSERT_TRUE(WritePng(dir_.File("img/c" + std::to_string(i) + ".png"), {4, 4},
                           {{{0, 0, 4, 4}, kKinds[i].color}}));
    }
    // An image strip of two 8 x 8 icons for the {i} markup.
    ASSERT_TRUE(WritePng(dir_.File("img/strip.png"), {16, 8},
                         {{{0, 0, 8, 8}, kStripLeft}, {{8, 0, 16, 8}, kStripRight}}));
    // The window is 560 x 100: the 40-pixel control row, then a 20-pixel Text, then layout
    // background down to y 100.
    std::string skin = "<?xml version=\"1.0\"?>\n<Window size=\"" +
                       std::to_string(kKindCount * kCell) +
                       ",100\">\n"
                       "<Font id=\"0\" name=\"DejaVu Sans\" size=\"12\" default=\"true\"/>\n"
                       "<VerticalLayout bkcolor=\"#FF1B1E24\">\n<HorizontalLayout height=\"40\">\n";
    for (const auto& k : kKinds) {
      skin += std::string("  <") + k.element + " width=\"40\" " + k.attributes + "/>\n";
    }
    skin +=
        "</HorizontalLayout>\n"
        "<Text height=\"20\" showhtml=\"true\" text=\"{i img/strip.png 2 1}x\"/>\n"
        "</VerticalLayout>\n</Window>\n";
    skin_ = dir_.File("kinds.xml");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Preview reads it.
    std::ofstream(skin_) << skin;
  }

  // Each run writes out.png in the temporary folder, and the tests then load that file.
  SkinPreviewResult Preview(int scale = 100) {
    SkinPreviewOptions options;
    options.skin_file = skin_;
    options.output_png = dir_.File("out.png");
    options.resource_dir = dir_.Path();
    options.scale_percent = scale;
    return SkinPreview::Run(options);
  }

  toolkit::sdl::testing::RuntimeGuard runtime_;
  TempDir dir_;
  std::string skin_;
};

// Each kind is probed at the centre of its cell; for example, Edit (i = 3) is probed at (140, 20).
TEST_F(SkinPreviewTest, Render_EveryControlKindShowsItsColour) {
  const SkinPreviewResult result = Preview();
  ASSERT_EQ(result.exit_code, 0) << result.message;
  const auto png = LoadPng(dir_.File("out.png"));
  ASSERT_EQ(png.size, (toolkit::UISize{kKindCount * kCell, 100}));
  for (int i = 0; i < kKindCount; ++i) {
    EXPECT_TRUE(ColorNear(png.At(i * kCell + 20, 20), kKinds[i].color)) << kKinds[i].element;
  }
  // (20, 80) lies below the text line (y 40 to 60), where only the layout's background paints, so
  // equality is exact.
  EXPECT_EQ(png.At(20, 80), kWindowColor);
  // The markup shows icon 1 of the strip (the right half) at the start of the text line.
  EXPECT_TRUE(ColorNear(png.At(4, 40 + 10), kStripRight)) << std::hex << png.At(4, 50);
}

// At 200 % everything doubles to 1120 x 200. x = 3 * 80 + 40 = 280 is the centre of Edit's 80-wide
// cell. (76, 76) sits 4 pixels inside the Button cell's right and bottom edges, so the 4 x 4 image
// must stretch over the whole scaled cell.
TEST_F(SkinPreviewTest, Render_ScaleEnlargesWindowAndControls) {
  const SkinPreviewResult result = Preview(200);
  ASSERT_EQ(result.exit_code, 0) << result.message;
  const auto png = LoadPng(dir_.File("out.png"));
  ASSERT_EQ(png.size, (toolkit::UISize{kKindCount * kCell * 2, 200}));
  EXPECT_TRUE(ColorNear(png.At(3 * kCell * 2 + 40, 40), kKinds[3].color));
  EXPECT_TRUE(ColorNear(png.At(kCell * 2 - 4, 76), kKinds[0].color));
}

// A missing file, unparsable XML and a wrong root element each give exit code 1 with a message
// naming the cause. An output folder that does not exist gives 3.
TEST_F(SkinPreviewTest, Errors_BadSkinsAndOptionsFailClearly) {
  std::ofstream(dir_.File("broken.xml")) << "<Window size=\"10,10\"><Button></Window>";
  std::ofstream(dir_.File("other.xml")) << "<Dialog/>";
  struct Case {
    std::string skin;
    int exit_code;
    const char* message;
  } cases[] = {
      {dir_.File("missing.xml"), 1, "not found"},
      {dir_.File("broken.xml"), 1, "not valid XML"},
      {dir_.File("other.xml"), 1, "<Window>"},
  };
  for (const auto& c : cases) {
    SkinPreviewOptions options;
    options.skin_file = c.skin;
    options.output_png = dir_.File("never.png");
    options.resource_dir = dir_.Path();
    const SkinPreviewResult result = SkinPreview::Run(options);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.skin;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
  }
  // None of the failing skins may leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("never.png")));

  SkinPreviewOptions options;
  options.skin_file = skin_;
  options.output_png = dir_.File("no-such-folder/out.png");
  options.resource_dir = dir_.Path();
  EXPECT_EQ(SkinPreview::Run(options).exit_code, 3);
}

// args[0] stands for the program name, and two positional paths are required. Too few paths, a
// scale of 20, a non-numeric scale, --scale without a value, and an unknown option all give 2.
TEST(SkinPreview_Args, ParsesOptionsAndRejectsBadOnes) {
  struct Case {
    std::vector<const char*> args;
    int exit_code;
  } cases[] = {
      {{"x", "a.xml", "b.png"}, 0},
      {{"x", "a.xml", "b.png", "--scale", "150", "--resource-dir", "res"}, 0},
      {{"x", "a.xml"}, 2},
      {{"x", "a.xml", "b.png", "--scale", "20"}, 2},
      {{"x", "a.xml", "b.png", "--scale", "1x"}, 2},
      {{"x", "a.xml", "b.png", "--scale"}, 2},
      {{"x", "a.xml", "b.png", "--frobnicate"}, 2},
  };
  for (const auto& c : cases) {
    SkinPreviewOptions options;
    const auto result =
        SkinPreview::ParseArgs(static_cast<int>(c.args.size()), c.args.data(), options);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args.size();
  }
  SkinPreviewOptions options;
  const char* args[] = {"x", "a.xml", "b.png", "--scale", "150", "--resource-dir", "res"};
  // These are the same arguments as the second case, checked here for where their values land in
  // the options.
  SkinPreview::ParseArgs(7, args, options);
  EXPECT_EQ(options.scale_percent, 150);
  EXPECT_EQ(options.resource_dir, "res");
  // A skin inside an XML folder gets the folder above it as its resource folder; any other skin
  // gets its own folder.
  EXPECT_EQ(SkinPreview::DefaultResourceDir("/skins/Skin/XML/main_frame.xml"), "/skins/Skin");
  EXPECT_EQ(SkinPreview::DefaultResourceDir("/skins/demo.xml"), "/skins");
}

// The built binary runs through the shell with stderr sent to a file, and WEXITSTATUS takes the
// exit code out of the status that std::system returns.
TEST(SkinPreview_Tool, ExitCodeAndMessageForMissingSkin) {
  TempDir dir;
  const std::string command = std::string(KORVANE_SKINVIEW_BIN) + " " + dir.File("none.xml") + " " +
                              dir.File("out.png") + " 2>" + dir.File("err.txt");
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err(dir.File("err.txt"));
  std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("skin file not found"), std::string::npos) << text;
}

}  // namespace
}  // namespace korvane::tools
