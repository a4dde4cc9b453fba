// The edit's text model without a window: anchor and caret, word boundaries, replacing and
// deleting ranges on UTF-8 text (accented, Cyrillic, CJK, four-byte and malformed input).
#include "toolkit/EditTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::toolkit {
namespace {

// "Größe 12,5 kHz": G r ö ß e ␠ 1 2 , 5 ␠ k H z (14 characters, 16 bytes).
constexpr char kSize[] =
    "Gr\xC3\xB6\xC3\x9F"
    "e 12,5 kHz";

struct WordCase {
  const char* text;
  int pos;
  int start;
  int end;
};

TEST(EditTextModelTest, Model_WordAtPositionIsTheRunOfLettersAndDigits) {
  const WordCase cases[] = {
      {kSize, 0, 0, 5},     // first letter of a word with umlaut and sharp s
      {kSize, 2, 0, 5},     // on the umlaut itself
      {kSize, 5, 5, 6},     // a space is a word of one character
      {kSize, 7, 6, 8},     // digits: "12", the comma ends them
      {kSize, 8, 8, 9},     // the comma alone
      {kSize, 13, 11, 14},  // last word
      {kSize, 99, 11, 14},  // past the end: the last character's word
      {kSize, -4, 0, 5},    // before the start: the first
      {"\xD0\x9F\xD1\x80\xD0\xB8-\xD0\xBC\xD0\xB8\xD1\x80", 5, 4, 7},  // "При-мир": Cyrillic
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE3\x80\x82x", 1, 0, 2},  // CJK word ends at the ideographic stop
      {"a\xF0\x9F\x98\x80"
       "b",
       1, 1, 2},  // an emoji is not part of a word
      {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    EditTextModel model;
    model.SetText(c.text);
    model.SelectWordAt(c.pos);
    EXPECT_EQ(model.SelectionStart(), c.start) << c.text << " at " << c.pos;
    EXPECT_EQ(model.SelectionEnd(), c.end) << c.text << " at " << c.pos;
  }
}

TEST(EditTextModelTest, Model_WordJumpsSkipSeparatorsThenAWord) {
  // kSize: "Größe 12,5 kHz"; positions are caret positions (0..14).
  struct Case {
    int from;
    int previous_start;
    int next_end;
  } const cases[] = {
      {0, 0, 5},     // at the start: nothing before, "Größe" after
      {3, 0, 5},     // inside a word: its own start and end
      {5, 0, 8},     // after "Größe": back to its start, forward over the space to "12"
      {6, 0, 8},     // after the space
      {9, 6, 10},    // after the comma: back to "12", forward to "5"
      {14, 11, 14},  // at the end: back to "kHz", nothing after
      {99, 11, 14},  // clamped
  };
  EditTextModel model;
  model.SetText(kSize);
  for (const auto& c : cases) {
    EXPECT_EQ(model.PreviousWordStart(c.from), c.previous_start) << "from " << c.from;
    EXPECT_EQ(model.NextWordEnd(c.from), c.next_end) << "from " << c.from;
  }
  model.SetText("  ");  // only separators: the ends of the text
  EXPECT_EQ(model.PreviousWordStart(1), 0);
  EXPECT_EQ(model.NextWordEnd(1), 2);
}

struct ReplaceCase {
  const char* text;
  int anchor;
  int caret;
  const char* insert;
  const char* expected;
  int expected_caret;
};

TEST(EditTextModelTest, Model_ReplaceSelectionWorksOnCodePoints) {
  const ReplaceCase cases[] = {
      {"h\xC3\xA9llo", 1, 3, "a", "halo", 2},  // "él" selected
      {"h\xC3\xA9llo", 3, 1, "a", "halo", 2},  // same range selected backwards
      {"h\xC3\xA9llo", 5, 5, "\xC3\x9F", "h\xC3\xA9llo\xC3\x9F", 6},  // insert at the end
      {"h\xC3\xA9llo", 0, 0, "", "h\xC3\xA9llo", 0},                  // nothing for nothing
      {"a\xF0\x9F\x98\x80"
       "b",
       1, 2, "", "ab", 1},  // a four-byte character removed whole
      {"abc", 0, 3, "\xD0\xB6\xD0\xB6", "\xD0\xB6\xD0\xB6", 2},  // all replaced
      {"abc", 9, -2, "x", "x", 1},                               // out-of-range ends are clamped
  };
  for (const auto& c : cases) {
    EditTextModel model;
    model.SetText(c.text);
    model.Select(c.anchor, c.caret);
    EXPECT_EQ(model.TextAfterReplace(c.insert), c.expected) << c.text;
    model.ReplaceSelection(c.insert);
    EXPECT_EQ(model.Text(), c.expected) << c.text;
    EXPECT_EQ(model.Caret(), c.expected_caret) << c.text;
    EXPECT_FALSE(model.HasSelection()) << c.text;
    EXPECT_EQ(model.Length(), EditTextModel::CountChars(c.expected)) << c.text;
  }
}

struct DeleteCase {
  int anchor;
  int caret;
  bool backward;
  bool removed;
  const char* expected;
  int expected_caret;
};

TEST(EditTextModelTest, Model_BackspaceAndDeleteRemoveSelectionOrOneCharacter) {
  // "añb€" = a ñ b € (4 characters of 1, 2, 1 and 3 bytes).
  const DeleteCase cases[] = {
      {2, 2, true, true, "ab\xE2\x82\xAC", 1},   // Backspace removes the ñ before the caret
      {1, 1, false, true, "ab\xE2\x82\xAC", 1},  // Delete removes the ñ after it
      {1, 3, true, true, "a\xE2\x82\xAC", 1},    // a selection goes whole
      {3, 1, false, true, "a\xE2\x82\xAC", 1},   // either key, either direction
      {0, 0, true, false,
       "a\xC3\xB1"
       "b\xE2\x82\xAC",
       0},  // nothing before the start
      {4, 4, false, false,
       "a\xC3\xB1"
       "b\xE2\x82\xAC",
       4},  // nothing after the end
      {4, 4, true, true,
       "a\xC3\xB1"
       "b",
       3},  // the three-byte euro sign
  };
  for (const auto& c : cases) {
    EditTextModel model;
    model.SetText(
        "a\xC3\xB1"
        "b\xE2\x82\xAC");
    model.Select(c.anchor, c.caret);
    EXPECT_EQ(c.backward ? model.DeleteBackward() : model.DeleteForward(), c.removed);
    EXPECT_EQ(model.Text(), c.expected) << c.anchor << "," << c.caret;
    EXPECT_EQ(model.Caret(), c.expected_caret) << c.anchor << "," << c.caret;
  }
}

TEST(EditTextModelTest, Model_CaretExtendsOrCollapsesTheSelection) {
  EditTextModel model;
  model.SetText(kSize);
  EXPECT_EQ(model.Caret(), 14);  // new text: caret at the end, nothing selected
  EXPECT_FALSE(model.HasSelection());
  model.MoveCaret(2, true);
  EXPECT_EQ(model.Anchor(), 14);
  EXPECT_EQ(model.SelectedText(),
            "\xC3\xB6\xC3\x9F"
            "e 12,5 kHz");
  model.MoveCaret(-5, true);  // clamped to the start, anchor kept
  EXPECT_EQ(model.SelectionStart(), 0);
  EXPECT_EQ(model.SelectionEnd(), 14);
  model.MoveCaret(4, false);
  EXPECT_FALSE(model.HasSelection());
  EXPECT_EQ(model.SelectedText(), "");
  model.SelectAll();
  EXPECT_EQ(model.SelectedText(), kSize);
  model.SetText("neu");
  EXPECT_EQ(model.Caret(), 3);
  EXPECT_FALSE(model.HasSelection());
}

TEST(EditTextModelTest, Model_MalformedTextKeepsOneValuePerCharacter) {
  // Cut-off sequences and stray continuation bytes must not push indexes past the text.
  const char* cases[] = {"\xC3",
                         "a\x80"
                         "b",
                         "\x80\x80x", "ab\xE2\x82", "\xF8\x88\x80\x80\x80z"};
  for (const char* text : cases) {
    EditTextModel model;
    model.SetText(text);
    EXPECT_EQ(static_cast<int>(EditTextModel::Decode(text).size()), model.Length()) << text;
    for (int pos = 0; pos <= model.Length(); ++pos) {
      model.SelectWordAt(pos);
      EXPECT_LE(model.SelectionEnd(), model.Length());
      model.MoveCaret(pos, false);
      model.DeleteForward();
      model.SetText(text);
    }
  }
}

}  // namespace
}  // namespace korvane::toolkit
