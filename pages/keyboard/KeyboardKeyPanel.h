// The keyboard picture of the K58 page: the key buttons of "key_button_container" in child
// order (child i is key "KB_%02X"), each showing whether its key still has its default.
//
//   call        effect
//   Attach      finds the buttons, remembers their legends; the key count
//   Refresh     one pass over every button: image and text from a profile's key map
//   ShowKey     the same for one button (after the key dialog)
//
// Image rule: "Image\key_normal.png" unchanged, "Image\key_change.png" changed; the key
// whose code is 44 (Space) wears "Image\key_normal_Spacebar.png" while its default is 44
// too and "Image\key_change_Spacebar.png" otherwise. A changed key shows the name of its
// function instead of its legend. Only images and texts change, never the layout.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/KeyboardConfigK58.h"
#include "toolkit/CButtonUI.h"

namespace korvane::pages::keyboard {

inline constexpr std::string_view kKeyContainer = "key_button_container";
inline constexpr std::string_view kKeyNormalImage = "Image\\key_normal.png";
inline constexpr std::string_view kKeyChangeImage = "Image\\key_change.png";
inline constexpr std::string_view kSpaceNormalImage = "Image\\key_normal_Spacebar.png";
inline constexpr std::string_view kSpaceChangeImage = "Image\\key_change_Spacebar.png";
inline constexpr std::uint8_t kSpaceCode = 44;

// The image file of a key with `record` by the rule above.
std::string_view KeyImageFile(const config::KeyboardKeyRecord& record);

class KeyboardKeyPanel {
 public:
  using KeyMap = std::map<std::string, config::KeyboardKeyRecord>;

  // Takes the buttons of `container` (null: no keys).
  void Attach(toolkit::CControlUI* container);
  std::size_t KeyCount() const { return keys_.size(); }
  // True when `name` is one of the key buttons.
  bool IsKey(std::string_view name) const;

  void Refresh(const KeyMap& map);
  void ShowKey(const std::string& name, const KeyMap& map);

  // The button of key `index`, or null (tests, screenshots).
  toolkit::CButtonUI* Button(std::size_t index) const;

 private:
  struct Key {
    toolkit::CButtonUI* button = nullptr;
    std::string legend;  // the skin's text, shown while the key is unchanged
  };
  void Show(Key& key, const KeyMap& map);

  std::vector<Key> keys_;
};

}  // namespace korvane::pages::keyboard
