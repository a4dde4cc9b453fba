// Copy, cut and paste in edits through the backend's clipboard (headless: in memory).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

constexpr uint32_t kKeyA = kVkA;
constexpr uint32_t kKeyC = kVkA + ('C' - 'A');
constexpr uint32_t kKeyV = kVkA + ('V' - 'A');
constexpr uint32_t kKeyX = kVkA + ('X' - 'A');

class EditClipboardTest : public ::testing::Test {
 protected:
  void Open(const std::string& attributes) {
    window_ = std::make_unique<TestWindow>(
        "<Window size=\"300,100\"><VerticalLayout><Edit name=\"e\" height=\"30\" " + attributes +
        "/></VerticalLayout></Window>");
    ASSERT_NE(window_->Create(kNullWindow, "t", kWindowVisible), kNullWindow);
    ASSERT_TRUE(driver_.Click(*window_, "e"));
    window_->log.clear();
  }
  std::string Text() { return driver_.Find(*window_, "e")->GetText(); }
  bool Ctrl(uint32_t key) { return driver_.PressKey(*window_, key, kModControl); }

  TestDriver driver_;
  std::unique_ptr<TestWindow> window_;
};

TEST_F(EditClipboardTest, Edit_CopyThenPasteAtTheCaret) {
  Open(R"(text="Makro ä")");
  ASSERT_TRUE(Ctrl(kKeyC));
  EXPECT_EQ(driver_.Backend().GetClipboardText(), "");  // nothing selected, nothing copied
  ASSERT_TRUE(Ctrl(kKeyA));
  ASSERT_TRUE(Ctrl(kKeyC));
  EXPECT_EQ(driver_.Backend().GetClipboardText(), "Makro \xC3\xA4");
  EXPECT_EQ(Text(), "Makro \xC3\xA4");  // copying changes nothing
  ASSERT_TRUE(driver_.PressKey(*window_, kVkHome));
  ASSERT_TRUE(Ctrl(kKeyV));
  EXPECT_EQ(Text(), "Makro \xC3\xA4Makro \xC3\xA4");
  EXPECT_GE(window_->Count(kNotifyTextChanged, "e"), 1);
  // A plain V (no Ctrl) is just a key; text comes through text input.
  ASSERT_TRUE(driver_.PressKey(*window_, kKeyV));
  EXPECT_EQ(Text(), "Makro \xC3\xA4Makro \xC3\xA4");
}

TEST_F(EditClipboardTest, Edit_CutMovesTheTextToTheClipboard) {
  Open(R"(text="delay")");
  ASSERT_TRUE(Ctrl(kKeyA));
  ASSERT_TRUE(Ctrl(kKeyX));
  EXPECT_EQ(driver_.Backend().GetClipboardText(), "delay");
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 1);
}

// Pasting types the clipboard under the edit's rules; protected edits keep their text.
struct PasteCase {
  const char* attributes;
  const char* clipboard;
  const char* expected_text;
  const char* expected_clipboard_after_copy_and_cut;
};

class EditPasteRulesTest : public EditClipboardTest,
                           public ::testing::WithParamInterface<PasteCase> {};

TEST_P(EditPasteRulesTest, Edit_ClipboardFollowsTheEditsRules) {
  const PasteCase& c = GetParam();
  Open(c.attributes);
  driver_.Backend().SetClipboardText(c.clipboard);
  ASSERT_TRUE(Ctrl(kKeyV));
  EXPECT_EQ(Text(), c.expected_text);
  ASSERT_TRUE(Ctrl(kKeyA));
  ASSERT_TRUE(Ctrl(kKeyC));
  ASSERT_TRUE(Ctrl(kKeyX));
  EXPECT_EQ(driver_.Backend().GetClipboardText(), c.expected_clipboard_after_copy_and_cut);
}

// A paste that would break "numberonly" or "maxchar" changes nothing (and the clipboard keeps
// what it held, as there is nothing to copy).
INSTANTIATE_TEST_SUITE_P(
    Cases, EditPasteRulesTest,
    ::testing::Values(
        PasteCase{R"(numberonly="true")", "12a3", "", "12a3"},
        PasteCase{R"(numberonly="true")", "-123", "-123", "-123"},
        PasteCase{R"(maxchar="4")", "abcdef", "", "abcdef"},
        PasteCase{R"(maxchar="4")", "abcd", "abcd", "abcd"},
        PasteCase{"", "line1\nline2\t!", "line1line2!", "line1line2!"},  // no control characters
        PasteCase{R"(readonly="true" text="keep")", "xyz", "keep", "keep"},  // copy, no cut
        PasteCase{R"(password="true" text="secret")", "", "secret", ""}));   // never copied

}  // namespace
}  // namespace korvane::toolkit
