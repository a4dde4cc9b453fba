// A one-line text box. Typing inserts at the caret; Backspace/Delete/arrows/Home/End edit;
// Enter raises "return". Rules: at most "maxchar" characters, "numberonly" accepts digits and
// one leading minus, "readonly" refuses every change by the user. Every change of the text —
// typed or set by code to a different text — raises "textchanged".
#pragma once

#include "toolkit/CLabelUI.h"

namespace korvane::toolkit {

class CEditUI : public CLabelUI {
 public:
  bool IsTabStop() const override { return true; }
  static constexpr int kDefaultMaxChar = 255;

  std::string GetClass() const override { return "Edit"; }
  void* GetInterface(std::string_view name) override;

  void SetText(const std::string& text) override;
  int GetMaxChar() const { return max_char_; }
  void SetMaxChar(int max_char);
  bool IsNumberOnly() const { return number_only_; }
  void SetNumberOnly(bool number_only) { number_only_ = number_only; }
  bool IsReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only);
  bool IsPasswordMode() const { return password_; }
  void SetPasswordMode(bool password);
  // Caret position in characters (code points).
  int GetCaret() const { return caret_; }
  void SetCaret(int caret);

  void DoEvent(TEventUI& event) override;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintText(ICanvas& canvas) override;
  // Inserts one character at the caret when the rules allow it; true when inserted.
  bool InsertChar(uint32_t code_point);
  void ChangeTextByUser(std::string text);

  int max_char_ = kDefaultMaxChar;
  bool number_only_ = false;
  bool read_only_ = false;
  bool password_ = false;
  int caret_ = 0;
};

}  // namespace korvane::toolkit
