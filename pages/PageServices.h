// What a page asks of the application shell without depending on it: the file dialogs and
// the warning dialog (which live above the pages), and the shell's open verb. The main
// window hands every page its services when it creates it; tests may give their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "assign/DeviceFamily.h"
#include "config/ConfigRecords.h"
#include "pages/keyedit/KeyEditContext.h"

namespace korvane::platform {
class InputHooks;
}

namespace korvane::pages {

struct PageServices {
  // The save and open dialogs for configuration images ("Bin File", "*.bin"); the chosen
  // full path, or an empty text when the user cancels.
  std::function<std::string()> choose_save_file;
  std::function<std::string()> choose_open_file;
  // The same dialogs for macro files ("Hex File", "*.hex").
  std::function<std::string()> choose_macro_save_file;
  std::function<std::string()> choose_macro_open_file;
  // A warning over the main window (text or text id).
  std::function<void(const std::string& text)> warn;
  // Opens an address with the desktop's default handler.
  std::function<bool(const std::string& address)> open_address;
  // The colour picker over the main window on a colour 0xAARRGGBB; true when confirmed.
  std::function<bool(std::uint32_t& colour)> pick_colour;
  // The key dialog of the context's family on one button; true when `slot` received a new
  // function. The main window adds itself as parent, the input hooks and the warning.
  std::function<bool(KeyEditContext context, config::KeySlot& slot)> edit_key;
  // Display name of the current language (the key names follow its keyboard layout).
  std::function<std::string()> language_name;
  // True while the page's store belongs to a running transfer (a read after a re-plug, a
  // write): windows over the page must not change it meanwhile.
  std::function<bool()> store_busy;
  // The desktop's key and button hooks (observed, never consumed); null where a page runs
  // without them. Install a hook only while input is wanted and remove it after.
  platform::InputHooks* input_hooks = nullptr;
};

// Broadcast (synchronously) by the main window before its input hooks go away: whoever still
// has a hook installed removes it now.
inline constexpr std::string_view kNotifyReleaseInputHooks = "Release_Input_Hooks";

}  // namespace korvane::pages
