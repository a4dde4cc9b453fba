// The key dialogs' codes: fire presets to records per family, list values to function bytes,
// and the shipped skins, whose every list item must carry a code the program can name.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "assign/KeyFunctionDescriber.h"
#include "pages/keyedit/KeyCapture.h"
#include "pages/keyedit/KeyEditTable.h"
#include "toolkit/XmlFile.h"

namespace korvane::pages {
namespace {

using assign::KeyFunction;

// In every case the first byte is 11 and the fourth is the 9 passed in last; the third byte is 1
// whenever strip or seven is set or the records are kSingle, and keep_left moves the second byte
// to 21 or 23.
TEST(KeyEditTable, FirePresetRecordsPerFamily) {
  struct Case {
    FireRecords records;
    int position;
    bool strip;
    bool seven;
    bool keep_left;
    KeyFunction expected;
  };
  const std::vector<Case> cases = {
      {FireRecords::kMultipleUnlessStrip, 0, false, false, false, {11, 0, 1, 9}},
      {FireRecords::kMultipleUnlessStrip, 5, false, false, false, {11, 5, 2, 9}},
      {FireRecords::kMultipleUnlessStrip, 6, false, false, false, {11, 7, 3, 9}},
      {FireRecords::kMultipleUnlessStrip, 6, false, true, false, {11, 7, 1, 9}},
      {FireRecords::kMultipleUnlessStrip, 6, true, false, false, {11, 6, 1, 9}},
      {FireRecords::kMultipleUnlessStrip, 5, true, false, true, {11, 21, 1, 9}},
      {FireRecords::kMultiple, 5, false, true, false, {11, 5, 1, 9}},
      {FireRecords::kMultiple, 6, false, false, true, {11, 23, 3, 9}},
      {FireRecords::kSingle, 6, false, false, false, {11, 6, 1, 9}},
      {FireRecords::kSingle, 5, false, false, false, {11, 5, 1, 9}},
  };
  for (const Case& c : cases) {
    // The trace names the position and the strip and seven flags, which is enough to tell the
    // failing row apart.
    SCOPED_TRACE(std::to_string(c.position) + (c.strip ? " strip" : "") +
                 (c.seven ? " seven" : ""));
    EXPECT_EQ(FirePresetFunction(c.records, {c.position, c.strip, c.seven, c.keep_left, 9}),
              c.expected);
  }
}

// For standard mouse values the second byte is the value divided by 256: 512 gives 2 and 4096
// gives 16.
TEST(KeyEditTable, ValuesBecomeFunctionBytesByFamilyCoding) {
  EXPECT_EQ(FunctionOfValue(FunctionCoding::k48xx, KeyCategory::kStandardMouse, 512),
            (KeyFunction{1, 2, 0, 0}));
  // Under k48xx a special value splits into its four bytes from high to low: 0x100710FF gives 16,
  // 7, 16, 255.
  EXPECT_EQ(FunctionOfValue(FunctionCoding::k48xx, KeyCategory::kSpecial, 0x100710FF),
            (KeyFunction{16, 7, 16, 255}));
  EXPECT_EQ(FunctionOfValue(FunctionCoding::k27Q, KeyCategory::kStandardMouse, 4096),
            (KeyFunction{1, 16, 0, 0}));
  EXPECT_EQ(FunctionOfValue(FunctionCoding::k27Q, KeyCategory::kMultimedia, 0xE9),
            (KeyFunction{3, 0, 0xE9, 0}));
  // Under k27Q a special value keeps its top byte first and moves its low byte 0xF0 (240) into the
  // third byte.
  EXPECT_EQ(FunctionOfValue(FunctionCoding::k27Q, KeyCategory::kSpecial, 0x0600F0),
            (KeyFunction{6, 0, 240, 0}));
  // Under k48xx the key number 4*256+5 is split into 4 and 5; under k27Q the key goes into the
  // third byte and the fourth stays 0.
  EXPECT_EQ(KeyboardFunction(FunctionCoding::k48xx, 3, 4 * 256 + 5), (KeyFunction{2, 3, 4, 5}));
  EXPECT_EQ(KeyboardFunction(FunctionCoding::k27Q, 1, 4), (KeyFunction{2, 1, 4, 0}));
  // The value 0x1234 is split into its high byte 0x12 and its low byte 0x34, which become the
  // third and fourth bytes.
  EXPECT_EQ(RapidFireFunction({3, 0x1234, 0}), (KeyFunction{6, 0x13, 0x12, 0x34}));
}

// Every item of every list in the five skins names its function (the name tables know its
// code), and the lists the dialog reads by position have the length it expects.
TEST(KeyEditSkins, EveryListItemCarriesACodeTheProgramNames) {
  for (const KeyEditTable* table : {&kKeyEditTable4820, &kKeyEditTable4870, &kKeyEditTable4890,
                                    &kKeyEditTable27Q, &kKeyEditTable27QDriver}) {
    SCOPED_TRACE(std::string(table->window_class));
    pugi::xml_document doc;
    // Each skin file is named after its table's window_class under res/Skin/XML in the source
    // tree.
    const std::string path = std::string(KORVANE_SOURCE_DIR) + "/res/Skin/XML/" +
                             std::string(table->window_class) + ".xml";
    ASSERT_TRUE(toolkit::LoadXmlFile(doc, path));
    const std::string suffix(table->suffix);
    int lists = 0;
    for (const KeyCategoryRow& row : kKeyCategoryRows) {
      // Rows with no result pattern, and macro rows, have no list to check.
      if (row.result.empty() || row.category == KeyCategory::kMacro) continue;
      std::string name(row.result);
      // The list's control name is the row's pattern with "%s" replaced by the table's suffix.
      name.replace(name.find("%s"), 2, suffix);
      // Keyboard rows still build a name but are skipped, because they have no list of codes.
      if (row.category == KeyCategory::kKeyboard) continue;
      const pugi::xml_node list = doc.find_node([&](const pugi::xml_node& node) {
        return std::string(node.attribute("name").value()) == name;
      });
      ASSERT_TRUE(list) << name;
      ++lists;
      int items = 0;
      for (const pugi::xml_node item : list.children("ListLabelElement")) {
        ++items;
        const std::string data = item.attribute("userdata").value();
        // Items with no userdata or with "FireKey" are counted toward `items` but are not decoded.
        if (data.empty() || data == "FireKey") continue;
        // userdata is parsed as a decimal integer and read through the table's own coding, so the
        // same text can give different bytes on k48xx and k27Q skins.
        const KeyFunction function = FunctionOfValue(table->coding, row.category, std::stoi(data));
        assign::DescribeContext context;
        // strip_model is set to false so the description is made for the full model.
        context.strip_model = false;
        EXPECT_FALSE(assign::DescribeKeyFunction(table->family, function, context).empty())
            << name << " item " << items << " (" << data << ")";
      }
      if (row.category == KeyCategory::kFire) {
        // The fire list is read by position, so it must have exactly seven items, including the
        // ones skipped above.
        EXPECT_EQ(items, 7) << name;
      }
      if (row.category == KeyCategory::kStandardMouse) {
        EXPECT_EQ(list.first_child().attribute("userdata").as_int(), 256)
            << "the left click must come first";
      }
    }
    // Six lists per skin: every non-keyboard, non-macro row that has a result must be found.
    EXPECT_EQ(lists, 6);
  }
}

TEST(KeyCaptureRules, ModifierBoxesEditTheText) {
  // Checking a box puts its modifier in front of the existing text and joins the two with '+'.
  EXPECT_EQ(ApplyModifierBox("", "Ctrl", true), "Ctrl");
  EXPECT_EQ(ApplyModifierBox("A", "Alt", true), "Alt+A");
  // Clearing a box removes that modifier and its '+', and leaves the rest in order.
  EXPECT_EQ(ApplyModifierBox("Shift+Ctrl+A", "Ctrl", false), "Shift+A");
  EXPECT_EQ(ApplyModifierBox("Shift", "Shift", false), "");
  // The modifiers always come out in the order Win, Shift, Alt, Ctrl before the key.
  EXPECT_EQ(KeyCapture::WithModifiers("A", {true, true, true, true}), "Win+Shift+Alt+Ctrl+A");
}

TEST(KeyCaptureRules, WithoutChordsEveryKeyReplacesTheLast) {
  // false turns chords off.
  KeyCapture capture(false, assign::KeyboardLayout::kQwerty);
  capture.OnKeyboardEvent({platform::kWmKeyDown, 65, 0, 0, 100});
  capture.OnKeyboardEvent({platform::kWmKeyDown, 66, 0, 0, 150});
  EXPECT_EQ(capture.Captured(), 5u);
  // With chords off, B (66) replaced A (65) instead of being added to it.
  EXPECT_EQ(capture.KeyText(), "B");
  // Modifier keys are chosen with the boxes, never captured.
  EXPECT_FALSE(capture.OnKeyboardEvent({platform::kWmKeyDown, 162, 0, 0, 200}));
}

}  // namespace
}  // namespace korvane::pages
