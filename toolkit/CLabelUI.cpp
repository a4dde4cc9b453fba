// Label: text attributes and text painting (plain or markup).
#include "toolkit/CLabelUI.h"

#include <cctype>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/MarkupRenderer.h"

namespace korvane::toolkit {
namespace {

// Turns a label's attributes into text settings and paints its text. Attribute names are looked up
// in a table of setters passed to ApplyFromTable, and names the table lacks go on to CControlUI.
// Setters that change only the look call Invalidate, while font, padding and auto width call
// NeedParentUpdate because they can change the control's size. Painting picks the enabled or
// disabled colour, where 0 means the window default, builds a TextStyle from font index, colour
// and format, and draws plain text or markup inside the padded rect.
constexpr uint32_t kHorizontalMask = kTextLeft | kTextCenter | kTextRight;
constexpr uint32_t kVerticalMask = kTextTop | kTextVCenter | kTextBottom;

// "align" and "valign" take words such as "center", "right", "vcenter", "bottom".
uint32_t ApplyAlignWords(uint32_t format, std::string_view value) {
  // Each word carries the group it belongs to (mask) and the one bit it sets inside that group.
  struct Word {
    std::string_view word;
    uint32_t mask;
    uint32_t bits;
  };
  static constexpr Word kWords[] = {
      {"left", kHorizontalMask, kTextLeft},     {"center", kHorizontalMask, kTextCenter},
      {"right", kHorizontalMask, kTextRight},   {"top", kVerticalMask, kTextTop},
      {"vcenter", kVerticalMask, kTextVCenter}, {"bottom", kVerticalMask, kTextBottom},
  };
  // Lowering first makes matching case-insensitive, so "Center" works like "center".
  const std::string lower = ToLower(value);
  size_t pos = 0;
  // Splits on commas and whitespace. For "center, vcenter" the first pass reads "center", and the
  // next skips ", " and reads "vcenter". Unknown words match nothing and are ignored.
  while (pos < lower.size()) {
    while (pos < lower.size() &&
           (lower[pos] == ',' || std::isspace(static_cast<unsigned char>(lower[pos]))))
      ++pos;
    size_t end = pos;
    while (end < lower.size() && lower[end] != ',' &&
           !std::isspace(static_cast<unsigned char>(lower[end])))
      ++end;
    const std::string_view word(lower.data() + pos, end - pos);
    for (const Word& w : kWords) {
      // The word's whole group is cleared before its bit is set, so a later word in the same group
      // wins: "left right" leaves only kTextRight. Both "align" and "valign" accept every word, so
      // "valign=center" changes horizontal alignment.
      if (w.word == word) format = (format & ~w.mask) | w.bits;
    }
    pos = end;
  }
  return format;
}

// Goes through SetTextStyle, so flipping one bit also repaints.
void SetFlag(CLabelUI& c, uint32_t flag, bool on) {
  c.SetTextStyle(on ? (c.GetTextStyle() | flag) : (c.GetTextStyle() & ~flag));
}

const AttributeEntry<CLabelUI> kLabelAttributes[] = {
    {"align",
     [](CLabelUI& c, std::string_view v) { c.SetTextStyle(ApplyAlignWords(c.GetTextStyle(), v)); }},
    {"valign",
     [](CLabelUI& c, std::string_view v) { c.SetTextStyle(ApplyAlignWords(c.GetTextStyle(), v)); }},
    {"endellipsis",
     [](CLabelUI& c, std::string_view v) { SetFlag(c, kTextEndEllipsis, ParseBool(v)); }},
    {"wordbreak",
     [](CLabelUI& c, std::string_view v) {
       // Word break and single line are kept opposite: "true" clears kTextSingleLine, which is on
       // by default, and "false" sets it back.
       SetFlag(c, kTextWordBreak, ParseBool(v));
       SetFlag(c, kTextSingleLine, !ParseBool(v));
     }},
    {"font", [](CLabelUI& c, std::string_view v) { c.SetFont(ParseInt(v, -1)); }},
    {"textcolor",
     [](CLabelUI& c, std::string_view v) {
       // A value ParseColor cannot read leaves the current colour unchanged.
       if (auto color = ParseColor(v)) c.SetTextColor(*color);
     }},
    {"disabledtextcolor",
     [](CLabelUI& c, std::string_view v) {
       if (auto color = ParseColor(v)) c.SetDisabledTextColor(*color);
     }},
    {"textpadding", [](CLabelUI& c, std::string_view v) { c.SetTextPadding(ParseRect(v)); }},
    {"showhtml", [](CLabelUI& c, std::string_view v) { c.SetShowHtml(ParseBool(v)); }},
    {"autocalcwidth", [](CLabelUI& c, std::string_view v) { c.SetAutoCalcWidth(ParseBool(v)); }},
};

}  // namespace

void* CLabelUI::GetInterface(std::string_view name) {
  // Matched without regard to case; any other name goes on to CControlUI.
  if (EqualsNoCase(name, "Label")) return this;
  return CControlUI::GetInterface(name);
}

void CLabelUI::SetTextStyle(uint32_t format) {
  text_format_ = format;
  Invalidate();
}

void CLabelUI::SetTextColor(UIColor color) {
  text_color_ = color;
  Invalidate();
}

void CLabelUI::SetDisabledTextColor(UIColor color) {
  disabled_text_color_ = color;
  Invalidate();
}

void CLabelUI::SetFont(int index) {
  font_ = index;
  // A different font changes the text's size, so the parent must lay out again.
  NeedParentUpdate();
}

void CLabelUI::SetTextPadding(const UIRect& padding) {
  text_padding_ = padding;
  NeedParentUpdate();
}

void CLabelUI::SetShowHtml(bool show_html) {
  show_html_ = show_html;
  Invalidate();
}

void CLabelUI::SetAutoCalcWidth(bool auto_calc) {
  auto_calc_width_ = auto_calc;
  NeedParentUpdate();
}

UISize CLabelUI::EstimateSize(UISize available) {
  UISize size = CControlUI::EstimateSize(available);
  // Width is measured only when auto width is on, the base gives no width, and a manager exists to
  // supply fonts.
  if (!auto_calc_width_ || size.cx > 0 || manager_ == nullptr) return size;
  // Colour is irrelevant to measuring, so 0 is passed.
  const TextStyle style = MakeTextStyle(0);
  const std::string text = GetText();
  const int width = show_html_
                        ? MarkupRenderer::Measure(*manager_, text, style).cx
                        : CPaintManagerUI::GetBackend().Metrics().MeasureText(text, style.font).cx;
  // The measured text width plus the scaled left and right padding.
  size.cx = width + Scale(text_padding_.left) + Scale(text_padding_.right);
  return size;
}

void CLabelUI::ApplyAttribute(std::string_view name, std::string_view value) {
  // Label attributes are tried first, and only unmatched names reach the base.
  if (ApplyFromTable(kLabelAttributes, *this, name, value)) return;
  CControlUI::ApplyAttribute(name, value);
}

UIColor CLabelUI::ResolveTextColor(UIColor color) const {
  // 0 means unset. It falls back to the window's default, or to 0xFF000000 when there is no
  // manager.
  if (color != 0) return color;
  return manager_ != nullptr ? manager_->GetDefaultTextColor() : 0xFF000000;
}

TextStyle CLabelUI::MakeTextStyle(UIColor color) const {
  TextStyle style;
  if (manager_ != nullptr) style.font = manager_->GetFont(font_);
  style.color = ResolveTextColor(color);
  style.format = text_format_;
  return style;
}

void CLabelUI::DrawLabelText(ICanvas& canvas, UIColor color, const std::string& text) {
  // Empty text or no manager draws nothing.
  if (text.empty() || manager_ == nullptr) return;
  const UIRect area = rect_.Deflate({Scale(text_padding_.left), Scale(text_padding_.top),
                                     Scale(text_padding_.right), Scale(text_padding_.bottom)});
  const TextStyle style = MakeTextStyle(color);
  if (show_html_) {
    MarkupRenderer::Draw(canvas, *manager_, area, text, style);
  } else {
    canvas.DrawText(area, text, style);
  }
}

UIColor CLabelUI::GetEffectiveDisabledTextColor() const {
  // A disabled colour of 0 uses the window's default disabled colour.
  if (disabled_text_color_ != 0) return disabled_text_color_;
  return manager_ != nullptr ? manager_->GetDefaultDisabledColor() : 0;
}

void CLabelUI::PaintText(ICanvas& canvas) {
  // A disabled container greys out everything inside it, not only itself.
  const UIColor color = IsEnabledInTree() ? text_color_ : GetEffectiveDisabledTextColor();
  DrawLabelText(canvas, color, GetText());
}

}  // namespace korvane::toolkit
