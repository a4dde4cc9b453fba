// The text of a one-line edit with its anchor and caret, in code points over UTF-8 text. The
// selection is the range between anchor and caret (empty when they meet). Knows nothing of
// windows, fonts or the edit's input rules; CEditUI applies those before it changes the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::toolkit {

class EditTextModel {
 public:
  const std::string& Text() const { return text_; }
  // Length in code points.
  int Length() const { return length_; }
  int Caret() const { return caret_; }
  int Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  int SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  int SelectionLength() const { return SelectionEnd() - SelectionStart(); }
  std::string SelectedText() const;

  // New text: the caret at its end, nothing selected.
  void SetText(std::string text);
  // Moves the caret (clamped to the text). With `extend` the anchor stays, so the selection
  // grows or shrinks; without it the selection collapses to the caret.
  void MoveCaret(int pos, bool extend);
  // Anchor and caret at once (both clamped).
  void Select(int anchor, int caret);
  void SelectAll() { Select(0, length_); }
  // Selects the run of letters and digits around the character at `pos`; on any other
  // character just that character. An empty text selects nothing.
  void SelectWordAt(int pos);

  // Replaces the selection (or inserts at the caret when nothing is selected) with `text`;
  // the caret ends after the inserted text, nothing selected.
  void ReplaceSelection(std::string_view text);
  // Backspace and Delete: remove the selection, or else one character before / after the
  // caret. False when there was nothing to remove.
  bool DeleteBackward();
  bool DeleteForward();

  // The text as the edit would hold it after ReplaceSelection(text), without changing it.
  std::string TextAfterReplace(std::string_view text) const;

  // Start and end of the word containing the character at `pos` (see SelectWordAt).
  int WordStart(int pos) const;
  int WordEnd(int pos) const;
  // Ctrl+Left / Ctrl+Right targets: the start of the word before `pos`, the end of the word
  // after it (spaces and punctuation in between are skipped); the text's ends when none.
  int PreviousWordStart(int pos) const;
  int NextWordEnd(int pos) const;

  // UTF-8 helpers shared with the edit.
  static int CountChars(std::string_view text);
  // Byte offset of the `index`-th code point (the size when past the end).
  static size_t ByteOffset(std::string_view text, int index);
  // Code points of UTF-8 text; a malformed or cut-off byte stands for itself.
  static std::vector<uint32_t> Decode(std::string_view text);
  static std::string Encode(uint32_t code_point);
  // Letters and digits of any script count as word characters; spaces, punctuation and
  // symbols do not.
  static bool IsWordChar(uint32_t code_point);

 private:
  std::string text_;
  int length_ = 0;
  int caret_ = 0;
  int anchor_ = 0;
};

}  // namespace korvane::toolkit
