// The 4820 page skin against what the page code relies on: every control it looks up by name
// exists once with the kind it expects, the six sections sit in the order the page selects
// them by, the DPI step table matches the sliders, and every image the skin names exists.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <cctype>
#include <string>
#include <vector>

namespace korvane::tools {
namespace {

// Built from the build's source directory, so the test reads the skin in the source tree; both the
// XML check and the image check resolve their paths from it.
const std::filesystem::path kSkinRoot = std::filesystem::path(KORVANE_SOURCE_DIR) / "res" / "Skin";

// Loads the skin once per test and indexes every named element, so each test can look controls up
// by name the way the page does.
class MousePage4820SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp stops the test here, so Collect never walks an empty document.
    ASSERT_TRUE(doc_.load_file((kSkinRoot / "XML" / "MousePage_4820.xml").c_str()));
    Collect(doc_.document_element());
  }

  // Walks the tree depth first in document order and files every element whose name attribute is
  // non-empty under that name. A missing attribute reads as an empty string in pugixml, so unnamed
  // elements are skipped while their children are still visited. A repeated name is appended
  // rather than replaced, which lets Only see duplicates.
  void Collect(const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (const char* name = child.attribute("name").value(); *name != '\0') {
        by_name_[name].push_back(child);
      }
      Collect(child);
    }
  }

  // Gives a null node both when the name is absent and when it occurs more than once, so one truth
  // test catches either fault; attribute reads on that null node give empty strings, so later
  // comparisons fail instead of crashing.
  pugi::xml_node Only(const std::string& name) {
    const auto it = by_name_.find(name);
    if (it == by_name_.end() || it->second.size() != 1) return {};
    return it->second.front();
  }

  // Walks up from node through its parents, so a node counts as containing itself; a null node
  // never enters the loop and gives false.
  static bool Contains(const pugi::xml_node& ancestor, const pugi::xml_node& node) {
    for (pugi::xml_node n = node; n; n = n.parent()) {
      if (n == ancestor) return true;
    }
    return false;
  }

  pugi::xml_document doc_;
  std::map<std::string, std::vector<pugi::xml_node>> by_name_;
};

// A format without %d ignores n and comes back unchanged, which is how single controls share the
// family table; for example, "profile%d_4820" with 2 gives "profile2_4820".
std::string Numbered(const char* format, int n) {
  char buf[96];
  std::snprintf(buf, sizeof(buf), format, n);
  return buf;
}

TEST_F(MousePage4820SkinTest, Controls_ExistOnceWithTheirKind) {
  struct Family {
    const char* format;  // %d replaced by 1..count; no %d: one control
    int count;
    // The element's tag, compared against what pugixml returns from node.name().
    const char* kind;
  } families[] = {
      {"page_title_4820", 1, "Label"},
      {"state_connected_4820", 1, "Label"},
      {"state_disconnected_4820", 1, "Label"},
      {"device_Mouse_4820_page", 1, "VerticalLayout"},
      {"Setting_switch_4820", 1, "TabLayout"},
      {"profile%d_4820", 3, "Button"},
      {"macro_manager_4820", 1, "Button"},
      {"advanced_Settings_4820", 1, "Button"},
      {"led_Settings_4820", 1, "Button"},
      {"fire_macro_Settings_4820", 1, "Button"},
      {"profile_page_4820", 1, "VerticalLayout"},
      {"profile_key_4820_%d", 10, "Button"},
      {"profile_key_icon_4820_%d", 10, "Button"},
      {"mouse_led_gif_4820", 1, "GifAnim"},
      {"mouse_led_gif_button_4820", 1, "Button"},
      {"result_DPI_count_setting_4820", 1, "Combo"},
      {"result_DPI%d_check_4820", 7, "Option"},
      {"result_DPI%d_slider_4820", 7, "Slider"},
      {"result_DPI%d_edit_4820", 7, "Edit"},
      {"result_DPI%d_color_4820", 7, "Button"},
      {"result_report_rate%d_4820", 4, "Option"},
      {"result_report_icon_rate%d_4820", 4, "Button"},
      {"result_fire_count%d_4820", 3, "Edit"},
      {"result_fire_time%d_4820", 3, "Edit"},
      {"result_fire_continue%d_4820", 3, "CheckBox"},
      {"result_gun_key_switch_pro2", 1, "Option"},
      {"result_middle_key_switch_pro%d", 2, "Option"},
      {"result_cpi_key_switch_pro%d", 2, "Option"},
      {"mouse_system_speed_4820", 1, "Slider"},
      {"mouse_system_double_speed_4820", 1, "Slider"},
      {"mouse_system_screen_speed_4820", 1, "Slider"},
      {"result_mouse_system_iscontrol_4820", 1, "CheckBox"},
      {"result_mouse_system_isscreen_4820", 1, "CheckBox"},
      {"result_default_mouse_system_4820", 1, "Button"},
      {"reset_data_4820_%d", 3, "Button"},
      {"save_data_4820", 1, "Button"},
      {"import_data_4820", 1, "Button"},
      {"web_data_4820", 1, "Button"},
      {"result_LED_mode_DPI_color_breath_4820", 1, "Option"},
      {"result_LED_mode_Colorful_light_4820", 1, "Option"},
      {"result_LED_mode_rainbow_4820", 1, "Option"},
      {"result_LED_mode_flow_light_4820", 1, "Option"},
      {"result_LED_mode_waltz_4820", 1, "Option"},
      {"result_LED_mode_4_seasons_4820", 1, "Option"},
      {"result_LED_mode_off_4820", 1, "Option"},
      {"result_LED_light_all_4820", 1, "Option"},
      {"result_LED_light_half_4820", 1, "Option"},
      {"result_mode_speed_4820", 1, "Slider"},
      {"macro_file_panel_4820", 1, "MacroSettingFilePage_4820"},
      {"uart_led_panel_4820", 1, "UartLedSettingPage_4820"},
      {"fire_key_panel_4820", 1, "FireMacroSettingPage_4820"},
  };
  // Each numbered member is checked on its own, so a gap in a family reports the exact control
  // that is missing or doubled.
  for (const auto& f : families) {
    for (int n = 1; n <= f.count; ++n) {
      const std::string name = Numbered(f.format, n);
      const pugi::xml_node node = Only(name);
      // This is an ASSERT rather than an EXPECT because the kind check below would otherwise read
      // the tag of a null node.
      ASSERT_TRUE(node) << name << " missing or not unique";
      EXPECT_STREQ(node.name(), f.kind) << name;
    }
  }
  // The page's key count, and the controls that must exist without being seen.
  EXPECT_STREQ(Only("profile_page_4820").attribute("userdata").value(), "10");
  // These four options must exist for the page to find them, yet stay invisible in the skin.
  for (const char* hidden : {"result_middle_key_switch_pro1", "result_middle_key_switch_pro2",
                             "result_cpi_key_switch_pro1", "result_cpi_key_switch_pro2"}) {
    EXPECT_STREQ(Only(hidden).attribute("visible").value(), "false") << hidden;
  }
  // The LED animation must not start playing by itself when the page loads.
  EXPECT_STREQ(Only("mouse_led_gif_4820").attribute("autoplay").value(), "false");
  EXPECT_STREQ(Only("web_data_4820").attribute("userdata").value(),
               "https://example.com/korvane/4820");
}

TEST_F(MousePage4820SkinTest, Sections_SitInTheOrderThePageSelects) {
  const pugi::xml_node tabs = Only("Setting_switch_4820");
  ASSERT_TRUE(tabs);
  std::vector<pugi::xml_node> sections;
  // Only element children count as sections, so comments or text inside the TabLayout cannot shift
  // the indices the page selects by.
  for (pugi::xml_node child : tabs.children()) {
    if (child.type() == pugi::node_element) sections.push_back(child);
  }
  ASSERT_EQ(sections.size(), 6u);
  // One control known to live in each section, indexed like sections: section i must contain
  // member[i]. Section 2 is recognised by its first fire-count edit.
  const char* member[] = {"profile_page_4820",        "macro_file_panel_4820",
                          "result_fire_count1_4820",  "uart_led_panel_4820",
                          "result_LED_mode_off_4820", "fire_key_panel_4820"};
  for (size_t i = 0; i < sections.size(); ++i) {
    EXPECT_TRUE(Contains(sections[i], Only(member[i]))) << "section " << i << ": " << member[i];
  }
  // The last member of a family must sit in the same section as the first: the seventh DPI slider
  // and the fourth report-rate icon both belong to section 0.
  EXPECT_TRUE(Contains(sections[0], Only("result_DPI7_slider_4820")));
  EXPECT_TRUE(Contains(sections[0], Only("result_report_icon_rate4_4820")));
  EXPECT_TRUE(Contains(sections[2], Only("mouse_system_speed_4820")));
  EXPECT_TRUE(Contains(sections[2], Only("web_data_4820")));
  EXPECT_TRUE(Contains(sections[4], Only("result_mode_speed_4820")));
  // Each button row holds its icon and its entry.
  const pugi::xml_node keys = Only("profile_page_4820");
  // Ten matches the key count the page reads from its userdata.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_TRUE(Contains(keys, Only(Numbered("profile_key_4820_%d", n)))) << n;
    // A key button and its icon must share a parent, which keeps each pair in one row.
    EXPECT_EQ(Only(Numbered("profile_key_4820_%d", n)).parent(),
              Only(Numbered("profile_key_icon_4820_%d", n)).parent())
        << n;
  }
}

TEST_F(MousePage4820SkinTest, DpiTable_MatchesSlidersAndCombo) {
  // The step table is stored as the text of the first DPI edit, as a list in which every value
  // ends with a comma.
  const std::string table = Only("result_DPI1_edit_4820").attribute("text").value();
  std::vector<int> values;
  size_t start = 0;
  // Each comma closes one value, and start moves past it. For "100,150," the loop reads 100 and
  // 150 and leaves start at 8, the string's length. Text after the last comma leaves start short,
  // which fails the next check; a non-number makes stoi throw and fails the test.
  for (size_t comma = table.find(','); comma != std::string::npos;
       start = comma + 1, comma = table.find(',', start)) {
    values.push_back(std::stoi(table.substr(start, comma - start)));
  }
  EXPECT_EQ(start, table.size()) << "every value is followed by a comma";
  // 239 steps of 50 starting at 100, so the last value is 100 + 50 * 238 = 12000.
  ASSERT_EQ(values.size(), 239u);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 100 + 50 * static_cast<int>(i));
  for (int n = 1; n <= 7; ++n) {
    const pugi::xml_node slider = Only(Numbered("result_DPI%d_slider_4820", n));
    EXPECT_STREQ(slider.attribute("min").value(), "0") << n;
    // Slider positions are indices into the table, so max must be the last index, 238.
    EXPECT_EQ(slider.attribute("max").as_int(), static_cast<int>(values.size()) - 1) << n;
    // All seven stage options must carry the same group name.
    EXPECT_STREQ(Only(Numbered("result_DPI%d_check_4820", n)).attribute("group").value(),
                 "dpi_stage_4820");
  }
  std::vector<std::string> items;
  // One list item per possible stage count, 1 to 7, matching the seven DPI control rows.
  for (pugi::xml_node item : Only("result_DPI_count_setting_4820").children("ListLabelElement"))
    items.push_back(item.attribute("text").value());
  EXPECT_EQ(items, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

// The image file names an attribute value holds ("Image/x.png", "Image\\x.gif", also inside
// file='…').
std::vector<std::string> ImageNamesIn(const std::string& value) {
  std::vector<std::string> names;
  // The next search starts at at + 1, so every occurrence is found. An "Image" that is not
  // followed by a slash or backslash, such as one inside a longer word, is skipped.
  for (size_t at = value.find("Image"); at != std::string::npos; at = value.find("Image", at + 1)) {
    size_t begin = at + 5;
    if (begin >= value.size() || (value[begin] != '/' && value[begin] != '\\')) continue;
    ++begin;
    // The name runs over letters, digits, '_' and '.', so it stops at a quote, comma or further
    // slash. For example, "file='Image/btn_a.png' source='0,0'" yields "btn_a.png", while
    // "Image/sub/x.png" yields "sub", which is then dropped.
    size_t end = begin;
    while (end < value.size() && (std::isalnum(static_cast<unsigned char>(value[end])) ||
                                  value[end] == '_' || value[end] == '.'))
      ++end;
    const std::string name = value.substr(begin, end - begin);
    // Only names ending in .png or .gif are reported.
    if (name.ends_with(".png") || name.ends_with(".gif")) names.push_back(name);
  }
  return names;
}

TEST_F(MousePage4820SkinTest, Images_AllExist) {
  int seen = 0;
  // The XPath "//@*" selects every attribute on every element of the document.
  for (pugi::xpath_node attr : doc_.select_nodes("//@*")) {
    for (const std::string& name : ImageNamesIn(attr.attribute().value())) {
      ++seen;
      // Every name is looked up directly under the Image folder.
      EXPECT_TRUE(std::filesystem::exists(kSkinRoot / "Image" / name))
          << name << " named by " << attr.attribute().name();
    }
  }
  // Guards against a scan that finds nothing, which would otherwise pass every check above without
  // testing anything.
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace korvane::tools
