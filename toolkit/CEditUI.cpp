// Edit: input rules, caret and selection handling, clipboard keys, mouse selection and the
// drawing of text, selection and caret (scrolled sideways when the text is long).
//
// Keys (Shift extends the selection where it says "move"):
//   Left / Right      move one character; without Shift a selection collapses to its start
//                     (Left) or end (Right) instead
//   Ctrl+Left/Right   move to the start of the previous word / the end of the next one
//                     (a password edit: to its start / end)
//   Home / End        move to the start / end
//   Backspace/Delete  remove the selection, or one character before / after the caret
//   Ctrl+A            select all          Ctrl+C  copy the selection (never a password)
//   Ctrl+X            cut the selection   Ctrl+V  paste over the selection
#include "toolkit/CEditUI.h"

#include <algorithm>
#include <cstdlib>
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
// Letter keys of the shortcuts (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V).
constexpr uint32_t kVkKeyA = kVkA;
constexpr uint32_t kVkC = kVkA + ('C' - 'A');
constexpr uint32_t kVkV = kVkA + ('V' - 'A');
constexpr uint32_t kVkX = kVkA + ('X' - 'A');
// Gap between the caret line and the text area's top and bottom (100 %).
constexpr int kCaretInset = 2;
constexpr uint32_t kHorizontalAlign = kTextCenter | kTextRight;

const AttributeEntry<CEditUI> kEditAttributes[] = {
    {"maxchar",
     [](CEditUI& c, std::string_view v) { c.SetMaxChar(ParseInt(v, CEditUI::kDefaultMaxChar)); }},
    {"numberonly", [](CEditUI& c, std::string_view v) { c.SetNumberOnly(ParseBool(v)); }},
    {"readonly", [](CEditUI& c, std::string_view v) { c.SetReadOnly(ParseBool(v)); }},
    {"password", [](CEditUI& c, std::string_view v) { c.SetPasswordMode(ParseBool(v)); }},
    {"selectedbkcolor",
     [](CEditUI& c, std::string_view v) {
       if (auto color = ParseColor(v)) c.SetSelectedBkColor(*color);
     }},
    {"selectedtextcolor",
     [](CEditUI& c, std::string_view v) {
       if (auto color = ParseColor(v)) c.SetSelectedTextColor(*color);
     }},
};

bool IsDigit(uint32_t cp) {
  return cp >= '0' && cp <= '9';
}

// Keeps printable characters only: a one-line edit holds no line breaks or tabs.
std::string PrintableOnly(const std::string& text) {
  std::string out;
  for (uint32_t cp : EditTextModel::Decode(text)) {
    if (cp >= kFirstPrintable && cp != kDeleteChar) out += EditTextModel::Encode(cp);
  }
  return out;
}

}  // namespace

void* CEditUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Edit")) return this;
  return CLabelUI::GetInterface(name);
}

void CEditUI::SetText(const std::string& text) {
  if (text == text_) {
    // Same text: still a fresh start for the caret, as code setting a text expects.
    model_.SetText(text_);
    scroll_x_ = 0;
    Invalidate();
    return;
  }
  text_ = text;
  model_.SetText(text_);
  scroll_x_ = 0;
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
  model_.MoveCaret(caret, false);
  Invalidate();
}

void CEditUI::SetSel(int anchor, int caret) {
  model_.Select(anchor, caret);
  Invalidate();
}

void CEditUI::SelectAll() {
  model_.SelectAll();
  Invalidate();
}

void CEditUI::SetSelectedBkColor(UIColor color) {
  selected_bk_color_ = color;
  Invalidate();
}

void CEditUI::SetSelectedTextColor(UIColor color) {
  selected_text_color_ = color;
  Invalidate();
}

// ---- rules ---------------------------------------------------------------------------------

bool CEditUI::InsertAllowed(std::string_view text) const {
  if (text.empty()) return true;
  const int length_after =
      model_.Length() - model_.SelectionLength() + EditTextModel::CountChars(text);
  if (length_after > max_char_) return false;
  if (!number_only_) return true;
  // Digits anywhere but in front of a minus; one minus, and only at the very start.
  const std::vector<uint32_t> cps = EditTextModel::Decode(text);
  const int at = model_.SelectionStart();
  const std::string after =
      model_.Text().substr(EditTextModel::ByteOffset(model_.Text(), model_.SelectionEnd()));
  const bool minus_follows = !after.empty() && after[0] == '-';
  for (size_t i = 0; i < cps.size(); ++i) {
    const bool leading_minus = i == 0 && cps[i] == '-' && at == 0 && !minus_follows;
    if (!IsDigit(cps[i]) && !leading_minus) return false;
  }
  const bool starts_with_digit = IsDigit(cps[0]);
  return !(starts_with_digit && at == 0 && minus_follows);
}

bool CEditUI::ReplaceByUser(std::string_view text) {
  if (read_only_ || !InsertAllowed(text)) return false;
  if (text.empty() && !model_.HasSelection()) return false;
  const std::string before = text_;
  model_.ReplaceSelection(text);
  CommitUserChange(before);
  return true;
}

void CEditUI::CommitUserChange(const std::string& before) {
  text_ = model_.Text();
  Invalidate();
  if (text_ != before) Notify(kNotifyTextChanged);
}

// ---- keys ----------------------------------------------------------------------------------

bool CEditUI::HandleClipboardKey(uint32_t key) {
  // A password never leaves the edit; copy and cut take the selection only.
  IWindowBackend& backend = CPaintManagerUI::GetBackend();
  switch (key) {
    case kVkKeyA:
      SelectAll();
      return true;
    case kVkC:
      if (!password_ && model_.HasSelection()) backend.SetClipboardText(model_.SelectedText());
      return true;
    case kVkX:
      // The text goes only once the clipboard holds it.
      if (!password_ && !read_only_ && model_.HasSelection() &&
          backend.SetClipboardText(model_.SelectedText())) {
        ReplaceByUser({});
      }
      return true;
    case kVkV: {
      const std::string text = PrintableOnly(backend.GetClipboardText());
      if (!text.empty()) ReplaceByUser(text);
      return true;
    }
    default:
      return false;
  }
}

bool CEditUI::HandleNavigationKey(uint32_t key, bool shift, bool ctrl) {
  const int caret = model_.Caret();
  int target = caret;
  switch (key) {
    case kVkLeft:
      if (ctrl) {
        // A password's word boundaries would tell its shape: jump to the ends instead.
        target = password_ ? 0 : model_.PreviousWordStart(caret);
      } else {
        target = (!shift && model_.HasSelection()) ? model_.SelectionStart() : caret - 1;
      }
      break;
    case kVkRight:
      if (ctrl) {
        target = password_ ? model_.Length() : model_.NextWordEnd(caret);
      } else {
        target = (!shift && model_.HasSelection()) ? model_.SelectionEnd() : caret + 1;
      }
      break;
    case kVkHome:
      target = 0;
      break;
    case kVkEnd:
      target = model_.Length();
      break;
    default:
      return false;
  }
  model_.MoveCaret(target, shift);
  Invalidate();
  return true;
}

void CEditUI::DoEvent(TEventUI& event) {
  if (!IsEnabledInTree()) {
    CLabelUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEventType::kChar:
      if (event.chKey >= kFirstPrintable && event.chKey != kDeleteChar)
        ReplaceByUser(EditTextModel::Encode(event.chKey));
      return;
    case UIEventType::kKeyDown: {
      const bool ctrl = (event.wKeyState & kModControl) != 0;
      const bool shift = (event.wKeyState & kModShift) != 0;
      if (ctrl && HandleClipboardKey(event.chKey)) return;
      if (HandleNavigationKey(event.chKey, shift, ctrl)) return;
      switch (event.chKey) {
        case kVkBack:
        case kVkDelete: {
          if (read_only_) return;
          const std::string before = text_;
          const bool removed =
              event.chKey == kVkBack ? model_.DeleteBackward() : model_.DeleteForward();
          if (removed) CommitUserChange(before);
          return;
        }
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
      selecting_ = false;
      if (manager_ != nullptr && manager_->GetPaintWindow() != kNullWindow) {
        CPaintManagerUI::GetBackend().SetTextInputActive(manager_->GetPaintWindow(), false);
      }
      break;
    case UIEventType::kButtonDown: {
      const bool shift = (event.wParam & kModShift) != 0;
      model_.MoveCaret(CharIndexFromPoint(event.ptMouse), shift);
      selecting_ = true;
      Invalidate();
      return;
    }
    case UIEventType::kMouseMove:
      if (selecting_) {
        model_.MoveCaret(CharIndexFromPoint(event.ptMouse), true);
        Invalidate();
      }
      break;
    case UIEventType::kButtonUp:
      selecting_ = false;
      return;
    case UIEventType::kDblClick: {
      // The character under the pointer, not the nearest boundary, picks the word.
      int index = CharIndexFromPoint(event.ptMouse);
      if (index > 0 && event.ptMouse.x < XFromCharIndex(index)) --index;
      if (password_) {
        model_.SelectAll();  // a password shows no words
      } else {
        model_.SelectWordAt(index);
      }
      selecting_ = false;
      Invalidate();
      return;
    }
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CEditUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "text") {
    // Text from the skin is the starting value, not a change.
    text_ = std::string(value);
    model_.SetText(text_);
    return;
  }
  if (ApplyFromTable(kEditAttributes, *this, name, value)) return;
  CLabelUI::ApplyAttribute(name, value);
}

// ---- geometry ------------------------------------------------------------------------------

std::string CEditUI::ShownText() const {
  if (password_) return std::string(static_cast<size_t>(model_.Length()), '*');
  return model_.Text();
}

UIRect CEditUI::TextArea() const {
  return rect_.Deflate({Scale(text_padding_.left), Scale(text_padding_.top),
                        Scale(text_padding_.right), Scale(text_padding_.bottom)});
}

const std::vector<int>& CEditUI::Boundaries() const {
  const std::string shown = ShownText();
  if (manager_ == nullptr) {
    // Not in a window yet: nothing to measure with, and nothing worth keeping.
    boundaries_.assign(static_cast<size_t>(model_.Length()) + 1, 0);
    measured_text_.clear();
    return boundaries_;
  }
  const FontInfo font = manager_->GetFont(font_);
  // Painting and every mouse move of a drag ask again; measuring is redone only when the
  // shown text or the font changed.
  if (!measured_text_.empty() && shown == measured_text_ && font == measured_font_)
    return boundaries_;
  measured_text_ = shown;
  measured_font_ = font;
  IRenderMetrics& metrics = CPaintManagerUI::GetBackend().Metrics();
  boundaries_.assign(1, 0);
  for (int i = 1; i <= model_.Length(); ++i) {
    const std::string_view prefix =
        std::string_view(shown).substr(0, EditTextModel::ByteOffset(shown, i));
    boundaries_.push_back(metrics.MeasureText(prefix, font).cx);
  }
  return boundaries_;
}

int CEditUI::ShownTextWidth() const {
  if (manager_ == nullptr) return 0;
  const std::string shown = ShownText();
  const FontInfo font = manager_->GetFont(font_);
  // Boundaries measured for this text end with its width.
  if (!measured_text_.empty() && shown == measured_text_ && font == measured_font_)
    return boundaries_.back();
  if (!width_measured_ || shown != width_text_ || !(font == width_font_)) {
    width_text_ = shown;
    width_font_ = font;
    width_ =
        shown.empty() ? 0 : CPaintManagerUI::GetBackend().Metrics().MeasureText(shown, font).cx;
    width_measured_ = true;
  }
  return width_;
}

int CEditUI::TextOriginX(int text_width) const {
  const UIRect area = TextArea();
  // Text that does not fit is left-aligned and scrolled; text that fits follows "align".
  if (text_width > area.Width()) return area.left - scroll_x_;
  if ((text_format_ & kTextCenter) != 0) return area.left + (area.Width() - text_width) / 2;
  if ((text_format_ & kTextRight) != 0) return area.right - text_width;
  return area.left;
}

void CEditUI::UpdateScroll(int width, const std::vector<int>* xs) {
  const int view = TextArea().Width();
  if (width <= view || view <= 0) {
    scroll_x_ = 0;
    return;
  }
  if (IsFocused() && xs != nullptr) {
    const int caret_x = (*xs)[static_cast<size_t>(model_.Caret())];
    if (caret_x - scroll_x_ > view - 1) scroll_x_ = caret_x - view + 1;
    if (caret_x < scroll_x_) scroll_x_ = caret_x;
  }
  scroll_x_ = std::clamp(scroll_x_, 0, width - view + 1);
}

int CEditUI::CharIndexFromPoint(UIPoint pt) {
  const std::vector<int>& xs = Boundaries();
  UpdateScroll(xs.back(), &xs);
  const int origin = TextOriginX(xs.back());
  int best = 0;
  for (size_t i = 1; i < xs.size(); ++i) {
    if (std::abs(origin + xs[i] - pt.x) < std::abs(origin + xs[static_cast<size_t>(best)] - pt.x))
      best = static_cast<int>(i);
  }
  return best;
}

int CEditUI::XFromCharIndex(int index) {
  const std::vector<int>& xs = Boundaries();
  UpdateScroll(xs.back(), &xs);
  index = std::clamp(index, 0, static_cast<int>(xs.size()) - 1);
  return TextOriginX(xs.back()) + xs[static_cast<size_t>(index)];
}

// ---- painting ------------------------------------------------------------------------------

void CEditUI::PaintText(ICanvas& canvas) {
  if (manager_ == nullptr) return;
  // Inside a disabled container the edit looks disabled: grey text, no selection, no caret.
  const bool enabled = IsEnabledInTree();
  const bool active = enabled && IsFocused();
  const UIColor color = enabled ? text_color_ : GetEffectiveDisabledTextColor();
  const std::string shown = ShownText();
  // Only the caret and a selection need the character boundaries.
  const std::vector<int>* xs = active ? &Boundaries() : nullptr;
  const int width = xs != nullptr ? xs->back() : ShownTextWidth();
  UpdateScroll(width, xs);
  const int origin = TextOriginX(width);
  const UIRect area = TextArea();
  TextStyle style = MakeTextStyle(color);
  // What the user typed is never markup, and the edit draws its own clipping and scrolling.
  style.format = (style.format & ~(kHorizontalAlign | kTextEndEllipsis | kTextWordBreak)) |
                 kTextSingleLine | kTextLeft;
  const UIRect text_rect{origin, area.top, std::max(area.right, origin + width + 1), area.bottom};

  // The line the text occupies, for the selection and the caret.
  const int line =
      std::min(area.Height(), CPaintManagerUI::GetBackend().Metrics().LineHeight(style.font));
  int line_top = area.top + (area.Height() - line) / 2;
  if ((text_format_ & kTextBottom) != 0) line_top = area.bottom - line;
  if ((text_format_ & (kTextVCenter | kTextBottom)) == 0) line_top = area.top;

  canvas.PushClip(area);
  UIRect selection;
  if (xs != nullptr && model_.HasSelection()) {
    selection = UIRect{origin + (*xs)[static_cast<size_t>(model_.SelectionStart())], line_top,
                       origin + (*xs)[static_cast<size_t>(model_.SelectionEnd())], line_top + line}
                    .Intersect(area);
    if (!selection.IsEmpty() && (selected_bk_color_ >> 24) != 0)
      canvas.FillRect(selection, selected_bk_color_);
  }
  if (!shown.empty()) canvas.DrawText(text_rect, shown, style);
  if (!selection.IsEmpty() && selected_text_color_ != 0) {
    // The selected part again in its own colour, clipped to the highlight.
    TextStyle selected = style;
    selected.color = selected_text_color_;
    canvas.PushClip(selection);
    canvas.DrawText(text_rect, shown, selected);
    canvas.PopClip();
  }
  canvas.PopClip();

  if (xs == nullptr || read_only_) return;
  const int x = std::min(origin + (*xs)[static_cast<size_t>(model_.Caret())], area.right - 1);
  canvas.DrawLine({x, area.top + Scale(kCaretInset)}, {x, area.bottom - Scale(kCaretInset)}, 1,
                  style.color);
}

}  // namespace korvane::toolkit
