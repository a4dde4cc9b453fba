// Input handling of the demo scene: turns backend input events into the notifications a
// skinned window would send ("click", "setfocus", "textchanged", "itemselect",
// "movevaluechanged", "valuechanged", "menu") and updates the scene state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/InputEvent.h"
#include "tools/sdldemo/DemoScene.h"

namespace korvane::tools {

struct DemoNotification {
  std::string type;
  std::string sender;
  std::string value;
  friend bool operator==(const DemoNotification&, const DemoNotification&) = default;
};

class DemoController {
 public:
  // Control names of the demo scene.
  static constexpr const char* kButton = "btn_apply";
  static constexpr const char* kEdit = "edit_name";
  static constexpr const char* kCombo = "combo_rate";
  static constexpr const char* kSlider = "slider_speed";

  struct Hooks {
    std::function<void(bool)> text_input;  // an edit gained or lost the focus
    std::function<void(const std::string&)> copy;
    std::function<std::string()> paste;
  };

  explicit DemoController(Hooks hooks) : hooks_(std::move(hooks)) {}

  // Applies one event. Returns true when the scene must be painted again.
  bool Handle(const toolkit::InputEvent& event, DemoState& state,
              std::vector<DemoNotification>& out);

 private:
  void SetEditFocus(bool focused, DemoState& state, std::vector<DemoNotification>& out);
  bool HandleKey(const toolkit::InputEvent& event, DemoState& state,
                 std::vector<DemoNotification>& out);

  Hooks hooks_;
  bool slider_drag_ = false;
};

}  // namespace korvane::tools
