// Selecting text in edits through real input on the headless backend: the mouse (press, drag,
// Shift+click, double click, hit-testing of scrolled text), Shift+keys, Ctrl+A, typing and
// deleting over a selection under the edit's rules, the clipboard, and the highlight drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/headless/RecordingCanvas.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

constexpr uint32_t kKeyA = kVkA;
constexpr uint32_t kKeyC = kVkA + ('C' - 'A');
constexpr uint32_t kKeyV = kVkA + ('V' - 'A');
constexpr uint32_t kKeyX = kVkA + ('X' - 'A');
// Headless metrics: the default 12 pixel font advances 6 pixels per character.
constexpr int kAdvance = 6;

class EditSelectionTest : public ::testing::Test {
 protected:
  void Open(const std::string& attributes, int width = 200) {
    window_ = std::make_unique<TestWindow>(
        "<Window size=\"300,100\"><VerticalLayout><Edit name=\"e\" height=\"30\" width=\"" +
        std::to_string(width) + "\" textpadding=\"4,0,4,0\" " + attributes +
        "/><Button name=\"other\" height=\"30\"/></VerticalLayout></Window>");
    ASSERT_NE(window_->Create(kNullWindow, "t", kWindowVisible), kNullWindow);
    driver_.PumpUntilIdle();
    edit_ = driver_.FindAs<CEditUI>(*window_, "e", "Edit");
    ASSERT_NE(edit_, nullptr);
    window_->log.clear();
  }
  // A point on the text line at character boundary `index`, moved by `dx`.
  UIPoint At(int index, int dx = 0) {
    return {edit_->XFromCharIndex(index) + dx, edit_->GetPos().Centre().y};
  }
  bool Key(uint32_t key, uint32_t modifiers = 0) {
    return driver_.PressKey(*window_, key, modifiers);
  }
  std::string Text() const { return edit_->GetText(); }
  std::pair<int, int> Sel() const { return {edit_->GetSelStart(), edit_->GetSelEnd()}; }
  const RecordingCanvas& Painted() {
    driver_.PumpUntilIdle();
    const RecordingCanvas* canvas = driver_.Backend().LastPaint(window_->GetHWND());
    EXPECT_NE(canvas, nullptr);
    static RecordingCanvas empty;
    return canvas != nullptr ? *canvas : empty;
  }

  TestDriver driver_;
  std::unique_ptr<TestWindow> window_;
  CEditUI* edit_ = nullptr;
};

// ---- mouse -------------------------------------------------------------------------------

TEST_F(EditSelectionTest, Edit_PressPutsTheCaretAtTheNearestBoundary) {
  Open("");
  edit_->SetText("Z\xC3\xBCrich");
  // Boundaries lie one advance apart, from the text padding on.
  EXPECT_EQ(edit_->XFromCharIndex(0), edit_->GetPos().left + 4);
  EXPECT_EQ(edit_->XFromCharIndex(3) - edit_->XFromCharIndex(0), 3 * kAdvance);
  struct Case {
    int index;
    int dx;
    int caret;
  } cases[] = {
      {2, 2, 2},   // just right of boundary 2
      {3, -2, 3},  // just left of boundary 3
      {0, -3, 0},  // in the padding left of the text
      {6, 60, 6},  // right of the text: the end
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(driver_.ClickAt(*window_, At(c.index, c.dx)));
    EXPECT_EQ(edit_->GetCaret(), c.caret) << c.index << "+" << c.dx;
    EXPECT_EQ(Sel(), std::make_pair(c.caret, c.caret));
  }
}

TEST_F(EditSelectionTest, Edit_DragSelectsInEitherDirection) {
  Open(R"(text="Macro 1")");
  ASSERT_TRUE(driver_.DragAt(*window_, At(1), At(5)));
  EXPECT_EQ(Sel(), std::make_pair(1, 5));
  EXPECT_EQ(edit_->GetSelectedText(), "acro");
  EXPECT_EQ(edit_->GetCaret(), 5);
  ASSERT_TRUE(driver_.DragAt(*window_, At(6), At(2)));
  EXPECT_EQ(Sel(), std::make_pair(2, 6));
  EXPECT_EQ(edit_->GetCaret(), 2);  // the caret follows the pointer
  // Moving the mouse after the release selects nothing more.
  ASSERT_TRUE(driver_.MouseMoveTo(*window_, At(7)));
  EXPECT_EQ(Sel(), std::make_pair(2, 6));
}

TEST_F(EditSelectionTest, Edit_ShiftClickExtendsFromTheCaret) {
  Open(R"(text="delay 250")");
  ASSERT_TRUE(driver_.ClickAt(*window_, At(2)));
  ASSERT_TRUE(driver_.ClickAt(*window_, At(7), kModShift));
  EXPECT_EQ(Sel(), std::make_pair(2, 7));
  ASSERT_TRUE(driver_.ClickAt(*window_, At(0), kModShift));  // the anchor stays at 2
  EXPECT_EQ(Sel(), std::make_pair(0, 2));
}

TEST_F(EditSelectionTest, Edit_DoubleClickSelectsTheWordUnderThePointer) {
  Open("");
  edit_->SetText(
      "Gr\xC3\xB6\xC3\x9F"
      "e 12,5");
  // Inside the third character (the umlaut), nearer to boundary 3 than to 2.
  ASSERT_TRUE(driver_.DoubleClickAt(*window_, At(2, kAdvance - 1)));
  EXPECT_EQ(edit_->GetSelectedText(),
            "Gr\xC3\xB6\xC3\x9F"
            "e");
  ASSERT_TRUE(driver_.DoubleClickAt(*window_, At(6, 1)));
  EXPECT_EQ(edit_->GetSelectedText(), "12");
}

TEST_F(EditSelectionTest, Edit_LongTextScrollsAndHitTestingFollowsIt) {
  // 30 characters of 6 pixels in a 52 pixel text area.
  Open(R"(text="abcdefghijklmnopqrstuvwxyz0123")", 60);
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  ASSERT_TRUE(Key(kVkEnd));
  Painted();
  const UIRect area{edit_->GetPos().left + 4, 0, edit_->GetPos().right - 4, 0};
  EXPECT_GT(edit_->GetScrollX(), 0);
  const int caret_x = edit_->XFromCharIndex(edit_->GetCaret());
  EXPECT_GE(caret_x, area.left);
  EXPECT_LT(caret_x, area.right);
  // A press at the left edge of the box lands on the first character shown, not on "a".
  ASSERT_TRUE(driver_.ClickAt(*window_, {area.left + 1, edit_->GetPos().Centre().y}));
  EXPECT_LE(std::abs(edit_->XFromCharIndex(edit_->GetCaret()) - (area.left + 1)), kAdvance / 2);
  EXPECT_GT(edit_->GetCaret(), 15);
  ASSERT_TRUE(Key(kVkHome));
  Painted();
  EXPECT_EQ(edit_->GetScrollX(), 0);
}

TEST_F(EditSelectionTest, Edit_HitTestingFollowsAScaleChange) {
  Open(R"(text="abcdef")");
  EXPECT_EQ(edit_->XFromCharIndex(3) - edit_->XFromCharIndex(0), 3 * kAdvance);
  CPaintManagerUI::SetAllDPI(200);  // the font doubles: the measured boundaries must too
  driver_.PumpUntilIdle();
  const int scaled = edit_->XFromCharIndex(3) - edit_->XFromCharIndex(0);
  const bool clicked = driver_.ClickAt(*window_, At(2));
  const int caret = edit_->GetCaret();
  CPaintManagerUI::SetAllDPI(100);  // before any check, so later tests run at 100 %
  EXPECT_TRUE(clicked);
  EXPECT_EQ(scaled, 6 * kAdvance);
  EXPECT_EQ(caret, 2);
}

// ---- keys --------------------------------------------------------------------------------

TEST_F(EditSelectionTest, Edit_ShiftKeysExtendAndPlainArrowsCollapse) {
  Open(R"(text="abcdef")");
  ASSERT_TRUE(driver_.Click(*window_, "e"));  // caret at the end (6)
  struct Step {
    uint32_t key;
    uint32_t modifiers;
    int start;
    int end;
    int caret;
  } steps[] = {
      {kVkLeft, kModShift, 5, 6, 5},  {kVkLeft, kModShift, 4, 6, 4},
      {kVkLeft, 0, 4, 4, 4},  // collapses to the start, does not move further
      {kVkRight, kModShift, 4, 5, 5}, {kVkRight, 0, 5, 5, 5},  // collapses to the end
      {kVkHome, kModShift, 0, 5, 0},  {kVkRight, 0, 5, 5, 5},
      {kVkEnd, kModShift, 5, 6, 6},   {kVkHome, 0, 0, 0, 0},
      {kKeyA, kModControl, 0, 6, 6},  {kVkRight, kModShift, 0, 6, 6},  // clamped at the end
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(Key(s.key, s.modifiers));
    EXPECT_EQ(Sel(), std::make_pair(s.start, s.end)) << "key " << s.key << " mods " << s.modifiers;
    EXPECT_EQ(edit_->GetCaret(), s.caret) << "key " << s.key;
  }
  EXPECT_EQ(Text(), "abcdef");
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 0);
}

TEST_F(EditSelectionTest, Edit_CtrlArrowsMoveByWordsAndShiftExtends) {
  Open(R"(text="one two, three")");
  ASSERT_TRUE(driver_.Click(*window_, "e"));  // caret at the end (14)
  struct Step {
    uint32_t key;
    uint32_t modifiers;
    int start;
    int end;
    int caret;
  } steps[] = {
      {kVkLeft, kModControl, 9, 9, 9},               // start of "three"
      {kVkLeft, kModControl | kModShift, 4, 9, 4},   // extend back over "two, "
      {kVkRight, kModControl | kModShift, 7, 9, 7},  // the caret end moves, anchor stays
      {kVkRight, kModControl, 14, 14, 14},           // collapse, end of "three"
      {kVkHome, 0, 0, 0, 0},
      {kVkRight, kModControl, 3, 3, 3},  // end of "one"
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(Key(s.key, s.modifiers));
    EXPECT_EQ(Sel(), std::make_pair(s.start, s.end)) << "key " << s.key << " mods " << s.modifiers;
    EXPECT_EQ(edit_->GetCaret(), s.caret) << "key " << s.key;
  }
  EXPECT_EQ(Text(), "one two, three");
}

TEST_F(EditSelectionTest, Edit_CtrlArrowsInAPasswordGoToItsEnds) {
  Open(R"(text="ab cd ef" password="true")");
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  ASSERT_TRUE(Key(kVkLeft, kModControl));
  EXPECT_EQ(edit_->GetCaret(), 0);
  ASSERT_TRUE(Key(kVkRight, kModControl | kModShift));
  EXPECT_EQ(Sel(), std::make_pair(0, 8));
}

// ---- changing the text over a selection --------------------------------------------------

struct ReplaceCase {
  const char* attributes;
  int anchor;
  int caret;
  const char* typed;  // through text input; "\b" = Backspace, "\x7F" = Delete
  const char* expected;
};

class EditReplaceTest : public EditSelectionTest,
                        public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(EditReplaceTest, Edit_TypingAndDeletingReplaceTheSelection) {
  const ReplaceCase& c = GetParam();
  Open(c.attributes);
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  edit_->SetSel(c.anchor, c.caret);
  const std::string before = Text();
  const std::string typed = c.typed;
  if (typed == "\b") {
    ASSERT_TRUE(Key(kVkBack));
  } else if (typed == "\x7F") {
    ASSERT_TRUE(Key(kVkDelete));
  } else {
    ASSERT_TRUE(driver_.TypeText(*window_, typed));
  }
  EXPECT_EQ(Text(), c.expected);
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e") > 0, before != c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditReplaceTest,
    ::testing::Values(
        ReplaceCase{R"(text="hello")", 0, 5, "x", "x"},
        ReplaceCase{"text=\"h\xC3\xA9llo\"", 1, 3, "", "h\xC3\xA9llo"},  // typing nothing
        ReplaceCase{R"(text="hello")", 4, 1, "EY", "hEYo"},              // backwards selection
        ReplaceCase{R"(text="hello")", 1, 4, "\b", "ho"},
        ReplaceCase{R"(text="hello")", 1, 4, "\x7F", "ho"},
        // At "maxchar" a selection still makes room for what replaces it.
        ReplaceCase{R"(text="abcde" maxchar="5")", 2, 3, "Z", "abZde"},
        ReplaceCase{R"(text="abcde" maxchar="5")", 2, 3, "YZ", "abYde"},
        ReplaceCase{R"(text="-12" numberonly="true")", 0, 3, "5", "5"},
        ReplaceCase{R"(text="-12" numberonly="true")", 1, 3, "-", "-12"},  // minus only in front
        ReplaceCase{R"(text="-12" numberonly="true")", 0, 1, "7", "712"},
        ReplaceCase{R"(text="12" numberonly="true")", 0, 1, "-", "-2"},
        ReplaceCase{R"(text="keep" readonly="true")", 0, 4, "x", "keep"},
        ReplaceCase{R"(text="keep" readonly="true")", 0, 4, "\b", "keep"}));

TEST_F(EditSelectionTest, Edit_ClipboardTakesAndReplacesTheSelection) {
  Open(R"(text="Makro Eins")");
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  driver_.Backend().SetClipboardText("old");
  ASSERT_TRUE(Key(kKeyC, kModControl));  // nothing selected: the clipboard keeps its text
  EXPECT_EQ(driver_.Backend().GetClipboardText(), "old");
  edit_->SetSel(6, 10);
  ASSERT_TRUE(Key(kKeyC, kModControl));
  EXPECT_EQ(driver_.Backend().GetClipboardText(), "Eins");
  EXPECT_EQ(Text(), "Makro Eins");
  ASSERT_TRUE(Key(kKeyX, kModControl));
  EXPECT_EQ(Text(), "Makro ");
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 1);
  edit_->SetSel(0, 5);
  driver_.Backend().SetClipboardText("Zwei\nDrei");  // line breaks do not enter the edit
  ASSERT_TRUE(Key(kKeyV, kModControl));
  EXPECT_EQ(Text(), "ZweiDrei ");
  EXPECT_EQ(edit_->GetCaret(), 8);
}

TEST_F(EditSelectionTest, Edit_PasteBreakingARuleChangesNothing) {
  Open(R"(text="123" maxchar="4" numberonly="true")");
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  edit_->SetSel(1, 2);
  driver_.Backend().SetClipboardText("45");  // 4 characters: fits in place of the "2"
  ASSERT_TRUE(Key(kKeyV, kModControl));
  EXPECT_EQ(Text(), "1453");
  edit_->SetSel(0, 1);
  driver_.Backend().SetClipboardText("9x");
  ASSERT_TRUE(Key(kKeyV, kModControl));
  EXPECT_EQ(Text(), "1453");
  driver_.Backend().SetClipboardText("99");  // would make 5 characters
  ASSERT_TRUE(Key(kKeyV, kModControl));
  EXPECT_EQ(Text(), "1453");
  EXPECT_EQ(Sel(), std::make_pair(0, 1));  // the selection stays for another try
}

TEST_F(EditSelectionTest, Edit_PasswordNeverCopiesOrCutsItsSelection) {
  Open(R"(text="secret" password="true")");
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  driver_.Backend().SetClipboardText("before");
  ASSERT_TRUE(Key(kKeyA, kModControl));
  ASSERT_TRUE(Key(kKeyC, kModControl));
  ASSERT_TRUE(Key(kKeyX, kModControl));
  EXPECT_EQ(driver_.Backend().GetClipboardText(), "before");
  EXPECT_EQ(Text(), "secret");
  // Typing still replaces the selection.
  ASSERT_TRUE(driver_.TypeText(*window_, "n"));
  EXPECT_EQ(Text(), "n");
}

TEST_F(EditSelectionTest, Edit_SetTextByCodePutsTheCaretAtTheEnd) {
  Open(R"(text="abc")");
  edit_->SetSel(0, 2);
  edit_->SetText("wxyz");
  EXPECT_EQ(Sel(), std::make_pair(4, 4));
  edit_->SetSel(0, 2);
  edit_->SetText("wxyz");  // the same text: no "textchanged", but a fresh caret
  EXPECT_EQ(Sel(), std::make_pair(4, 4));
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 1);
}

TEST_F(EditSelectionTest, Edit_ReplaceTextHelperTypesOverTheWholeValue) {
  Open(R"(text="100" align="center")");
  ASSERT_TRUE(driver_.ReplaceText(*window_, "e", "42"));
  EXPECT_EQ(Text(), "42");
}

// ---- drawing -----------------------------------------------------------------------------

TEST_F(EditSelectionTest, Edit_SelectionIsHighlightedBehindTheTextWhileFocused) {
  Open(R"(text="abcdef" selectedbkcolor="#FF112233")");
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  edit_->SetSel(1, 4);
  const auto find_fill = [](const RecordingCanvas& canvas, UIColor color, size_t* index) {
    for (size_t i = 0; i < canvas.Calls().size(); ++i) {
      const DrawCall& call = canvas.Calls()[i];
      if (call.op == DrawOp::kFillRect && call.color == color) {
        *index = i;
        return &call;
      }
    }
    return static_cast<const DrawCall*>(nullptr);
  };
  size_t fill_index = 0;
  const RecordingCanvas& canvas = Painted();
  const DrawCall* fill = find_fill(canvas, 0xFF112233, &fill_index);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->rect.left, edit_->XFromCharIndex(1));
  EXPECT_EQ(fill->rect.right, edit_->XFromCharIndex(4));
  EXPECT_GT(fill->rect.Height(), 0);
  // The text comes after the highlight, so it stays readable on top of it.
  bool text_after = false;
  for (size_t i = fill_index; i < canvas.Calls().size(); ++i) {
    if (canvas.Calls()[i].op == DrawOp::kText && canvas.Calls()[i].text == "abcdef")
      text_after = true;
  }
  EXPECT_TRUE(text_after);
  // Without the focus the selection is kept but not drawn.
  ASSERT_TRUE(driver_.Click(*window_, "other"));
  EXPECT_EQ(find_fill(Painted(), 0xFF112233, &fill_index), nullptr);
  EXPECT_EQ(Sel(), std::make_pair(1, 4));
}

TEST_F(EditSelectionTest, Edit_DefaultHighlightIsTheThemeColour) {
  Open(R"(text="abcdef")");
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  ASSERT_TRUE(Key(kKeyA, kModControl));
  bool found = false;
  for (const DrawCall& call : Painted().Calls()) {
    if (call.op == DrawOp::kFillRect && call.color == CEditUI::kDefaultSelectedBkColor)
      found =
          call.rect.left == edit_->XFromCharIndex(0) && call.rect.right == edit_->XFromCharIndex(6);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace korvane::toolkit
