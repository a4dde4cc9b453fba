// Edit: text input rules and caret handling on UTF-8 text.
#include "toolkit/CEditUI.h"

#include <algorithm>
#include <vector>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::toolkit {
namespace {

constexpr uint32_t kFirstPrintable = 0x20;
constexpr uint32_t kDeleteChar = 0x7F;
// Letter keys of the clipboard shortcuts (Ctrl+C, Ctrl+X, Ctrl+V).
constexpr uint32_t kVkC = kVkA + ('C' - 'A');
constexpr uint32_t kVkV = kVkA + ('V' - 'A');
constexpr uint32_t kVkX = kVkA + ('X' - 'A');

const AttributeEntry<CEditUI> kEditAttributes[] = {
    {"maxchar",
     [](CEditUI& c, std::string_view v) { c.SetMaxChar(ParseInt(v, CEditUI::kDefaultMaxChar)); }},
    {"numberonly", [](CEditUI& c, std::string_view v) { c.SetNumberOnly(ParseBool(v)); }},
    {"readonly", [](CEditUI& c, std::string_view v) { c.SetReadOnly(ParseBool(v)); }},
    {"password", [](CEditUI& c, std::string_view v) { c.SetPasswordMode(ParseBool(v)); }},
};

// Byte offset of the `index`-th code point (or the size when past the end).
size_t ByteOffset(const std::string& text, int index) {
  size_t pos = 0;
  int count = 0;
  while (pos < text.size() && count < index) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    ++count;
  }
  return pos;
}

int CountChars(const std::string& text) {
  int count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Code points of UTF-8 text; a malformed lead byte stands for itself.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (len == 1 || i + len > text.size()) {
      out.push_back(lead);
      ++i;
      continue;
    }
    uint32_t cp = lead & (0x7F >> len);
    for (size_t k = 1; k < len; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string EncodeUtf8(uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

void* CEditUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Edit")) return this;
  return CLabelUI::GetInterface(name);
}

void CEditUI::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  caret_ = CountChars(text_);
  Invalidate();
  Notify(kNotifyTextChanged);
}

void CEditUI::SetMaxChar(int max_char) {
  max_char_ = max_char < 0 ? 0 : max_char;
}

void CEditUI::SetReadOnly(bool read_only) {
  read_only_ = read_only;
  Invalidate();
}

void CEditUI::SetPasswordMode(bool password) {
  password_ = password;
  Invalidate();
}

void CEditUI::SetCaret(int caret) {
  caret_ = std::clamp(caret, 0, CountChars(text_));
  Invalidate();
}

void CEditUI::ChangeTextByUser(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
  Notify(kNotifyTextChanged);
}

bool CEditUI::InsertChar(uint32_t code_point) {
  if (read_only_ || code_point < kFirstPrintable || code_point == kDeleteChar) return false;
  const int length = CountChars(text_);
  if (length >= max_char_) return false;
  if (number_only_) {
    const bool digit = code_point >= '0' && code_point <= '9';
    // One minus sign, and only in front of everything else.
    const bool minus = code_point == '-' && caret_ == 0 && (text_.empty() || text_[0] != '-');
    if (!digit && !minus) return false;
    if (digit && caret_ == 0 && !text_.empty() && text_[0] == '-') return false;
  }
  std::string text = text_;
  text.insert(ByteOffset(text, caret_), EncodeUtf8(code_point));
  ++caret_;
  ChangeTextByUser(std::move(text));
  return true;
}

void CEditUI::DoEvent(TEventUI& event) {
  if (!IsEnabled()) {
    CLabelUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEventType::kChar:
      InsertChar(event.chKey);
      return;
    case UIEventType::kKeyDown: {
      // Copy, cut and paste through the system clipboard. The edit keeps no selection, so
      // copy and cut take the whole text; a password is never copied out. Cut empties the
      // edit only once the clipboard holds the text, and pasting types the text in, under
      // the same rules as typing.
      if ((event.wKeyState & kModControl) != 0) {
        IWindowBackend& backend = CPaintManagerUI::GetBackend();
        switch (event.chKey) {
          case kVkC:
            if (!password_) backend.SetClipboardText(text_);
            return;
          case kVkX:
            if (!password_ && !read_only_ && !text_.empty() && backend.SetClipboardText(text_)) {
              caret_ = 0;
              ChangeTextByUser({});
            }
            return;
          case kVkV:
            if (read_only_) return;
            for (uint32_t cp : DecodeUtf8(backend.GetClipboardText())) InsertChar(cp);
            return;
          default:
            break;
        }
      }
      const int length = CountChars(text_);
      switch (event.chKey) {
        case kVkLeft:
          SetCaret(caret_ - 1);
          return;
        case kVkRight:
          SetCaret(caret_ + 1);
          return;
        case kVkHome:
          SetCaret(0);
          return;
        case kVkEnd:
          SetCaret(length);
          return;
        case kVkBack:
          if (!read_only_ && caret_ > 0) {
            std::string text = text_;
            const size_t from = ByteOffset(text, caret_ - 1);
            text.erase(from, ByteOffset(text, caret_) - from);
            --caret_;
            ChangeTextByUser(std::move(text));
          }
          return;
        case kVkDelete:
          if (!read_only_ && caret_ < length) {
            std::string text = text_;
            const size_t from = ByteOffset(text, caret_);
            text.erase(from, ByteOffset(text, caret_ + 1) - from);
            ChangeTextByUser(std::move(text));
          }
          return;
        case kVkReturn:
          Notify(kNotifyReturn);
          return;
        default:
          return;
      }
    }
    case UIEventType::kSetFocus:
      if (manager_ != nullptr && manager_->GetPaintWindow() != kNullWindow) {
        CPaintManagerUI::GetBackend().SetTextInputActive(manager_->GetPaintWindow(), true);
      }
      break;
    case UIEventType::kKillFocus:
      if (manager_ != nullptr && manager_->GetPaintWindow() != kNullWindow) {
        CPaintManagerUI::GetBackend().SetTextInputActive(manager_->GetPaintWindow(), false);
      }
      break;
    case UIEventType::kButtonDown:
      caret_ = CountChars(text_);
      Invalidate();
      return;
    case UIEventType::kButtonUp:
    case UIEventType::kDblClick:
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CEditUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "text") {
    // Text from the skin is the starting value, not a change.
    text_ = std::string(value);
    caret_ = CountChars(text_);
    return;
  }
  if (ApplyFromTable(kEditAttributes, *this, name, value)) return;
  CLabelUI::ApplyAttribute(name, value);
}

void CEditUI::PaintText(ICanvas& canvas) {
  const std::string shown =
      password_ ? std::string(static_cast<size_t>(CountChars(text_)), '*') : GetText();
  const bool html = show_html_;
  show_html_ = false;  // what the user typed is never markup
  UIColor color = text_color_;
  if (!IsEnabled())
    color = disabled_text_color_ != 0 ? disabled_text_color_ : manager_->GetDefaultDisabledColor();
  DrawLabelText(canvas, color, shown);
  show_html_ = html;
  if (!IsFocused() || read_only_ || manager_ == nullptr) return;
  const TextStyle style = MakeTextStyle(color);
  const std::string before = shown.substr(0, ByteOffset(shown, caret_));
  const int x = rect_.left + Scale(text_padding_.left) +
                CPaintManagerUI::GetBackend().Metrics().MeasureText(before, style.font).cx;
  canvas.DrawLine({x, rect_.top + Scale(text_padding_.top) + 2},
                  {x, rect_.bottom - Scale(text_padding_.bottom) - 2}, 1, style.color);
}

}  // namespace korvane::toolkit
