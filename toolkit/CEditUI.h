// A one-line text box with a caret and a selection. Typing and pasting replace the
// selection; Backspace/Delete remove it (or one character); arrows, Home and End move the
// caret, with Shift they extend the selection; Ctrl+A selects all; Ctrl+C/X/V copy, cut and
// paste through the backend clipboard. The mouse places the caret, a drag or Shift+click
// selects, a double click selects a word. Text longer than the box scrolls sideways to keep
// the caret in view. Enter raises "return".
//
// Rules: at most "maxchar" characters, "numberonly" accepts digits and one leading minus,
// "readonly" refuses every change by the user; a paste that would break a rule changes
// nothing. A password edit never gives its text to the clipboard. Every change of the text —
// typed or set by code to a different text — raises "textchanged".
#pragma once

#include <vector>

#include "toolkit/CLabelUI.h"
#include "toolkit/EditTextModel.h"

namespace korvane::toolkit {

class CEditUI : public CLabelUI {
 public:
  bool IsTabStop() const override { return true; }
  static constexpr int kDefaultMaxChar = 255;
  // Selection highlight of the dark theme (its pushed accent), readable under light text.
  static constexpr UIColor kDefaultSelectedBkColor = 0xFF2A6FD6;

  std::string GetClass() const override { return "Edit"; }
  void* GetInterface(std::string_view name) override;

  // Sets the text; the caret goes to its end and nothing is selected.
  void SetText(const std::string& text) override;
  int GetMaxChar() const { return max_char_; }
  void SetMaxChar(int max_char);
  bool IsNumberOnly() const { return number_only_; }
  void SetNumberOnly(bool number_only) { number_only_ = number_only; }
  bool IsReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  bool IsPasswordMode() const { return password_; }
  void SetPasswordMode(bool password);

  // Caret and selection in characters (code points). SetCaret collapses the selection.
  int GetCaret() const { return model_.Caret(); }
  void SetCaret(int caret);
  int GetSelStart() const { return model_.SelectionStart(); }
  int GetSelEnd() const { return model_.SelectionEnd(); }
  // Selects from `anchor` to `caret` (the caret is where Shift+arrows continue).
  void SetSel(int anchor, int caret);
  void SelectAll();
  std::string GetSelectedText() const { return model_.SelectedText(); }

  UIColor GetSelectedBkColor() const { return selected_bk_color_; }
  void SetSelectedBkColor(UIColor color);
  // 0: selected text keeps the text colour.
  UIColor GetSelectedTextColor() const { return selected_text_color_; }
  void SetSelectedTextColor(UIColor color);

  // The character boundary nearest to a window point (hit-testing of the shown text).
  int CharIndexFromPoint(UIPoint pt);
  // Left edge x (window coordinates) of character `index` as it is drawn now.
  int XFromCharIndex(int index);
  // Pixels the text is scrolled to the left (long text).
  int GetScrollX() const { return scroll_x_; }

  void DoEvent(TEventUI& event) override;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintText(ICanvas& canvas) override;

  // The text as drawn (stars for a password).
  std::string ShownText() const;
  // The area the text is drawn in (the control less its text padding).
  UIRect TextArea() const;
  // x of every character boundary of the shown text, 0 at the text's own start.
  const std::vector<int>& Boundaries() const;
  // Width of the shown text: all an edit without the focus needs to be drawn. One
  // measurement, where the boundaries take one per character.
  int ShownTextWidth() const;
  // Where the shown text starts (window x) for its width, after alignment and scrolling.
  int TextOriginX(int text_width) const;
  // Keeps the caret inside the visible area (while focused; `boundaries` is then required)
  // and the scroll within range.
  void UpdateScroll(int text_width, const std::vector<int>* boundaries);

  // Replaces the selection with `text` when the rules allow it; true when done.
  bool ReplaceByUser(std::string_view text);
  bool InsertAllowed(std::string_view text) const;
  // Takes the model's text after a change by the user ("textchanged" when it differs).
  void CommitUserChange(const std::string& before);
  bool HandleClipboardKey(uint32_t key);
  bool HandleNavigationKey(uint32_t key, bool shift, bool ctrl);

  EditTextModel model_;
  int max_char_ = kDefaultMaxChar;
  bool number_only_ = false;
  bool read_only_ = false;
  bool password_ = false;
  bool selecting_ = false;  // the left button is held after a press in the text
  int scroll_x_ = 0;
  UIColor selected_bk_color_ = kDefaultSelectedBkColor;
  UIColor selected_text_color_ = 0;
  // Boundaries of the last measured text in the last font.
  mutable std::vector<int> boundaries_;
  mutable std::string measured_text_;
  mutable FontInfo measured_font_;
  // Width of the last text measured as a whole, in its font.
  mutable bool width_measured_ = false;
  mutable int width_ = 0;
  mutable std::string width_text_;
  mutable FontInfo width_font_;
};

}  // namespace korvane::toolkit
