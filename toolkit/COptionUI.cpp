// Option: selection state and exclusive groups.
#include "toolkit/COptionUI.h"

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/StateLook.h"

namespace korvane::toolkit {
namespace {

// Attribute names the skin parser maps to option setters; any name not listed here falls through
// to the button's attributes in ApplyAttribute.
const AttributeEntry<COptionUI> kOptionAttributes[] = {
    {"group", [](COptionUI& c, std::string_view v) { c.SetGroup(std::string(v)); }},
    {"selected", [](COptionUI& c, std::string_view v) { c.Selected(ParseBool(v), false); }},
    {"selectedimage", [](COptionUI& c, std::string_view v) { c.SetSelectedImage(std::string(v)); }},
    {"selectedhotimage",
     [](COptionUI& c, std::string_view v) { c.SetSelectedHotImage(std::string(v)); }},
    {"selecteddisabledimage",
     [](COptionUI& c, std::string_view v) { c.SetSelectedDisabledImage(std::string(v)); }},
    {"selectedtextcolor",
     [](COptionUI& c, std::string_view v) {
       // A value that ParseColor rejects is ignored and leaves the current colour unchanged.
       if (auto color = ParseColor(v)) c.SetSelectedTextColor(*color);
     }},
    {"selectedbkcolor",
     [](COptionUI& c, std::string_view v) {
       if (auto color = ParseColor(v)) c.SetSelectedBkColor(*color);
     }},
};

}  // namespace

COptionUI::~COptionUI() {
  // Takes this option out of its group's list so that a later ClearGroup on a sibling never
  // reaches a destroyed control.
  if (manager_ != nullptr && !group_.empty()) manager_->RemoveOptionGroup(group_, this);
}

void* COptionUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Option")) return this;
  return CButtonUI::GetInterface(name);
}

void COptionUI::SetGroup(const std::string& group) {
  // Setting the same group again is a no-op, so the option is never registered twice or cleared
  // again.
  if (group == group_) return;
  if (manager_ != nullptr && !group_.empty()) manager_->RemoveOptionGroup(group_, this);
  group_ = group;
  if (manager_ != nullptr && !group_.empty()) {
    manager_->AddOptionGroup(group_, this);
    // An option that is already selected and joins a group keeps its selection and silently
    // deselects the others, with no "selectchanged" events.
    if (selected_) ClearGroup(false);
  }
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  CButtonUI::SetManager(manager, parent, init);
  // Without a manager or a group there is no registry to join; a named group is registered only
  // once the control is attached.
  if (manager_ == nullptr || group_.empty()) return;
  manager_->AddOptionGroup(group_, this);
  // A skin that marks several options of one group selected keeps the last one.
  if (selected_) ClearGroup(false);
}

void COptionUI::ClearGroup(bool trigger_event) {
  if (manager_ == nullptr || group_.empty()) return;
  const auto* group = manager_->GetOptionGroup(group_);
  if (group == nullptr) return;
  // A copy is iterated because Selected can raise notifications whose handlers may add or remove
  // group members, or erase the group's vector entirely.
  const std::vector<CControlUI*> others = *group;
  for (CControlUI* other : others) {
    if (other == this) continue;
    // A group entry that does not answer to "Option" yields null and is skipped rather than cast
    // blindly.
    auto* option = static_cast<COptionUI*>(other->GetInterface("Option"));
    if (option != nullptr) option->Selected(false, trigger_event);
  }
}

void COptionUI::Selected(bool selected, bool trigger_event) {
  // An unchanged state returns early, so repeated calls never repaint or raise "selectchanged".
  if (selected == selected_) return;
  selected_ = selected;
  // The other options are cleared before this one notifies, so their "selectchanged" events come
  // first.
  if (selected_) ClearGroup(trigger_event);
  Invalidate();
  if (trigger_event) Notify(kNotifySelectChanged);
}

bool COptionUI::Activate() {
  // When the base button refuses activation, for example because it is disabled, the state is left
  // alone.
  if (!CButtonUI::Activate()) return false;
  if (!group_.empty()) {
    // A grouped option only ever selects itself on a click; clicking it again does not deselect
    // it.
    Selected(true);
  } else {
    Selected(!selected_);
  }
  return true;
}

void COptionUI::SetSelectedImage(const std::string& image) {
  selected_image_ = image;
  Invalidate();
}
void COptionUI::SetSelectedHotImage(const std::string& image) {
  selected_hot_image_ = image;
  Invalidate();
}
void COptionUI::SetSelectedDisabledImage(const std::string& image) {
  selected_disabled_image_ = image;
  Invalidate();
}
void COptionUI::SetSelectedTextColor(UIColor color) {
  selected_text_color_ = color;
  Invalidate();
}
void COptionUI::SetSelectedBkColor(UIColor color) {
  selected_bk_color_ = color;
  Invalidate();
}

void COptionUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (ApplyFromTable(kOptionAttributes, *this, name, value)) return;
  CButtonUI::ApplyAttribute(name, value);
}

void COptionUI::PaintBkColor(ICanvas& canvas) {
  // Only a selected colour with a non-zero top byte fills the background; a top byte of zero falls
  // back to the button's own background.
  if (selected_ && (selected_bk_color_ >> 24) != 0) {
    canvas.FillRect(rect_, selected_bk_color_);
    return;
  }
  CButtonUI::PaintBkColor(canvas);
}

void COptionUI::PaintStatusImage(ICanvas& canvas) {
  if (!selected_) {
    CButtonUI::PaintStatusImage(canvas);
    return;
  }
  // The first entry whose condition holds and whose string is non-empty wins; otherwise the plain
  // selected image is used.
  const PaintState state = GetPaintState();
  const std::string& image = PickImage({{state.disabled, &selected_disabled_image_},
                                        {state.disabled, &disabled_image_},
                                        {state.hot, &selected_hot_image_}},
                                       selected_image_);
  // With no selected image available at all, the option paints like a plain button.
  if (image.empty()) {
    CButtonUI::PaintStatusImage(canvas);
    return;
  }
  DrawImage(canvas, image);
  DrawImage(canvas, fore_image_);
}

void COptionUI::PaintText(ICanvas& canvas) {
  // A selected text colour of 0 means none is set, and a disabled option keeps the button's
  // disabled text colour.
  if (selected_ && selected_text_color_ != 0 && !GetPaintState().disabled) {
    DrawLabelText(canvas, selected_text_color_, GetText());
    return;
  }
  CButtonUI::PaintText(canvas);
}

}  // namespace korvane::toolkit
