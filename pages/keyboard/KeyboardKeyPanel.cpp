// The keyboard picture of the K58 page.
#include "pages/keyboard/KeyboardKeyPanel.h"

#include "toolkit/CContainerUI.h"

namespace korvane::pages::keyboard {

namespace {
// Keys are drawn from 40 x 40 images; the corners keep their rounding at any key size.
constexpr std::string_view kKeyImageCorner = "' corner='6,6,6,8'";
}  // namespace

// Space is recognised by the current code. A key now set to Space (44) wears a Space image, the
// normal one only while its default is also 44. For example, default 44 and current 44 give
// kSpaceNormalImage, and default 4 and current 44 give kSpaceChangeImage. Every other key follows
// IsChanged.
std::string_view KeyImageFile(const config::KeyboardKeyRecord& record) {
  if (record.current_code == kSpaceCode) {
    return record.default_code == kSpaceCode ? kSpaceNormalImage : kSpaceChangeImage;
  }
  return record.IsChanged() ? kKeyChangeImage : kKeyNormalImage;
}

void KeyboardKeyPanel::Attach(toolkit::CControlUI* container) {
  // Clearing first makes a second Attach replace the keys rather than append. A control that is
  // not a container leaves zero keys.
  keys_.clear();
  auto* children = toolkit::InterfaceOf<toolkit::CContainerUI>(container, "Container");
  if (children == nullptr) return;
  for (int i = 0; i < children->GetCount(); ++i) {
    auto* button = toolkit::InterfaceOf<toolkit::CButtonUI>(children->GetItemAt(i), "Button");
    // A child that is not a button still takes a slot, with a null button and an empty legend, so
    // entry i keeps matching child i. The legend is the button's text at this moment, before Show
    // ever replaces it.
    keys_.push_back({button, button != nullptr ? button->GetText() : std::string()});
  }
}

bool KeyboardKeyPanel::IsKey(std::string_view name) const {
  for (const Key& key : keys_) {
    if (key.button != nullptr && key.button->GetName() == name) return true;
  }
  return false;
}

toolkit::CButtonUI* KeyboardKeyPanel::Button(std::size_t index) const {
  // An index past the end gives null rather than failing.
  return index < keys_.size() ? keys_[index].button : nullptr;
}

void KeyboardKeyPanel::Refresh(const KeyMap& map) {
  for (Key& key : keys_) Show(key, map);
}

void KeyboardKeyPanel::ShowKey(const std::string& name, const KeyMap& map) {
  for (Key& key : keys_) {
    // Every button with that name is shown, not only the first one found.
    if (key.button != nullptr && key.button->GetName() == name) Show(key, map);
  }
}

void KeyboardKeyPanel::Show(Key& key, const KeyMap& map) {
  // Null buttons, and buttons whose name the map lacks, keep whatever they show.
  if (key.button == nullptr) return;
  const auto found = map.find(key.button->GetName());
  if (found == map.end()) return;
  const config::KeyboardKeyRecord& record = found->second;
  // The attribute is built as file='<image>' followed by the corner suffix, and the whole string
  // is compared with the button's current one.
  std::string image = "file='";
  image += KeyImageFile(record);
  image += kKeyImageCorner;
  if (key.button->GetNormalImage() != image) key.button->SetNormalImage(image);
  // The display name replaces the legend only when the key is changed and that name is not empty.
  const std::string& text =
      record.IsChanged() && !record.display_name.empty() ? record.display_name : key.legend;
  if (key.button->GetText() != text) key.button->SetText(text);
  // The tooltip uses the display name whenever there is one, even on an unchanged key.
  const std::string& tip = record.display_name.empty() ? key.legend : record.display_name;
  if (key.button->GetToolTip() != tip) key.button->SetToolTip(tip);
}

}  // namespace korvane::pages::keyboard
