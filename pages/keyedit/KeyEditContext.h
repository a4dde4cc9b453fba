// Everything a mouse key dialog reads and changes besides its own controls, handed over by
// the settings page that opens it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "assign/DeviceFamily.h"
#include "assign/KeyFunctionDescriber.h"
#include "config/ConfigRecords.h"

namespace korvane::toolkit {
class CWindowWnd;
}
namespace korvane::platform {
class InputHooks;
}

namespace korvane::pages {

class StoredMacroLinker;

// Text id told when the page's buttons were read again while the dialog was open (its choice
// is then not applied).
inline constexpr char kStoreReadAgainText[] = "*600";

struct KeyEditContext {
  assign::DeviceFamily family = assign::DeviceFamily::k4820;
  toolkit::CWindowWnd* parent = nullptr;  // the dialog is centred over it and owned by it
  platform::InputHooks* hooks = nullptr;  // key capture; null: nothing is captured
  int profile = 0;                        // profile on show, 0-based (the key mode)
  int button = 0;                         // position of the button in that profile
  std::span<std::vector<config::KeySlot>> key_lists;  // every profile's buttons
  // Texts, keyboard layout, fire slots, remembered fire option, macro names, strip flag.
  assign::DescribeContext describe;
  bool fire_feature = false;   // the page shows its fire macro panel
  bool seven_presets = false;  // the fire panel asks for seven single-record presets
  bool folder_view = false;    // the page's macro manager shows groups
  bool keep_left = false;      // the fire editor's keep-left option
  StoredMacroLinker* linker = nullptr;
  // 4820 strip model: the LED mode buffer and its immediate write (true when sent).
  std::array<std::uint8_t, 8>* led_modes = nullptr;
  std::function<bool()> write_led_modes;
  // A warning over the main window (text or text id).
  std::function<void(const std::string&)> warn;
  // True while a transfer owns the page's store, or when one read it again since the dialog
  // opened: a confirmation then changes nothing and says so.
  std::function<bool()> store_busy;
};

}  // namespace korvane::pages
