// The theme generator's images: drawn at the size of their table row, with the palette's
// colours where a skin relies on them, and all present in the committed image folder.
#include "tools/themegen/ThemeImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/tools/SdlTestSupport.h"
#include "tools/themegen/ThemePalette.h"

namespace korvane::tools {
namespace {

using toolkit::sdl::testing::ColorNear;
using toolkit::sdl::testing::PngPixel;

class ThemeImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.ok());
    for (const auto& image : ThemeImageTable()) {
      ASSERT_TRUE(SupersampledImage::Render(image.size, image.base, image.draw,
                                            dir_.File(image.file), fonts_, images_))
          << image.file;
    }
  }
  toolkit::sdl::testing::RuntimeGuard runtime_;
  toolkit::sdl::testing::TempDir dir_;
  toolkit::sdl::SdlFontCache fonts_;
  toolkit::sdl::SdlImageCache images_;
};

TEST_F(ThemeImagesTest, Images_ShowPaletteColoursAtKeyPoints) {
  struct Case {
    const char* file;
    int x, y;
    toolkit::UIColor color;
  } cases[] = {
      {"button_normal.png", 10, 10, palette::kSurface},
      {"button_normal.png", 10, 0, palette::kBorder},
      {"button_pushed.png", 0, 10, palette::kAccent},
      {"button_accent_hot.png", 10, 10, palette::kAccentHot},
      {"edit_focus.png", 0, 10, palette::kAccent},
      {"check_selected.png", 3, 12, palette::kAccent},
      {"option_selected.png", 8, 8, palette::kAccent},
      {"option_normal.png", 8, 8, palette::kField},
      {"slider_fill.png", 12, 10, palette::kAccent},
      {"caption_close_hot.png", 2, 2, palette::kDanger},
      {"combo_normal.png", 10, 12, palette::kSurface},
      {"tab_selected.png", 20, 31, palette::kAccent},
      // The scroll bar: a dark track and a thin thumb that stand apart from it.
      {"scroll_v_track.png", 5, 12, palette::kField},
      {"scroll_v_thumb_normal.png", 5, 12, palette::kBorder},
      {"scroll_v_thumb_hot.png", 5, 12, palette::kBorderHot},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ColorNear(PngPixel(dir_.File(c.file), c.x, c.y), c.color, 3))
        << c.file << " at " << c.x << "," << c.y;
  }
  // Rounded corners are see-through, and the shadow's middle is empty.
  EXPECT_EQ(PngPixel(dir_.File("button_normal.png"), 0, 0) >> 24, 0u);
  EXPECT_EQ(PngPixel(dir_.File("menu_bk.png"), 32, 16) >> 24, 0u);
  EXPECT_GT(PngPixel(dir_.File("menu_bk.png"), 4, 16) >> 24, 0u);
}

TEST_F(ThemeImagesTest, Images_HaveTableSizesAndCommittedCopies) {
  const std::filesystem::path committed =
      std::filesystem::path(KORVANE_SOURCE_DIR) / "res" / "Skin" / "Image";
  std::set<std::string> names;
  for (const auto& image : ThemeImageTable()) {
    EXPECT_TRUE(names.insert(image.file).second) << "duplicate " << image.file;
    toolkit::UISize size;
    PngPixel(dir_.File(image.file), 0, 0, &size);
    EXPECT_EQ(size, image.size) << image.file;
    EXPECT_TRUE(std::filesystem::exists(committed / image.file))
        << image.file << " missing: run korvane-themegen res/Skin/Image";
  }
}

// The colour picker's images lie beside its own skin; the field shows the colour the picker
// takes at each point (hue across, saturation up, lightness 0.5).
TEST_F(ThemeImagesTest, PickerImages_ShowTheFieldAndHaveCommittedCopies) {
  const std::filesystem::path committed =
      std::filesystem::path(KORVANE_SOURCE_DIR) / "res" / "KorvaneSkin" / "Image";
  for (const auto& image : PickerImageTable()) {
    ASSERT_TRUE(SupersampledImage::Render(image.size, image.base, image.draw, dir_.File(image.file),
                                          fonts_, images_))
        << image.file;
    toolkit::UISize size;
    PngPixel(dir_.File(image.file), 0, 0, &size);
    EXPECT_EQ(size, image.size) << image.file;
    EXPECT_TRUE(std::filesystem::exists(committed / image.file))
        << image.file << " missing: run korvane-themegen res/Skin/Image res/KorvaneSkin/Image";
  }
  const std::string field = dir_.File("color_field.png");
  EXPECT_TRUE(ColorNear(PngPixel(field, 0, 0), 0xFFFF0000, 8));      // red, saturated
  EXPECT_TRUE(ColorNear(PngPixel(field, 128, 0), 0xFF00FFFF, 8));    // 180 degrees: cyan
  EXPECT_TRUE(ColorNear(PngPixel(field, 128, 191), 0xFF808080, 8));  // unsaturated: grey
}

}  // namespace
}  // namespace korvane::tools
