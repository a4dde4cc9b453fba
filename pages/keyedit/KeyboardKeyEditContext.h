// Everything the keyboard's key dialog reads and changes besides its own controls, handed
// over by the keyboard page that opens it.
#pragma once

#include <functional>
#include <string>

#include "assign/TextLookup.h"
#include "config/KeyboardConfigK58.h"

namespace korvane::toolkit {
class CWindowWnd;
}
namespace korvane::platform {
class InputHooks;
}

namespace korvane::pages {

// Which of a profile's two maps holds the edited record.
enum class KeyboardMap { kKeys, kFn };

struct KeyboardKeyEditContext {
  toolkit::CWindowWnd* parent = nullptr;  // the dialog is centred over it and owned by it
  platform::InputHooks* hooks = nullptr;  // key capture; null: nothing is captured
  config::KeyboardConfigK58* store = nullptr;
  int profile = 0;  // 0 or 1: whose map holds the record
  KeyboardMap map = KeyboardMap::kKeys;
  std::string record;  // "KB_%02X" or "FN_%d"
  assign::KeyboardLayout layout = assign::KeyboardLayout::kQwerty;
  // A warning over the main window (text or text id).
  std::function<void(const std::string&)> warn;
};

}  // namespace korvane::pages
