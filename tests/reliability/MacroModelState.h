// What the user's macros are at one moment, read from where they live: the macro file (or
// the group files) on disk as the next start loads them, the rows the macro panel lists, and
// the buttons of the profile on show as the simulated device holds them, each with the macro
// its code reaches in the device and the name the page shows for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/MacroModelFamilies.h"

namespace korvane::testing {
class AppHarness;
}

namespace korvane::reliability {

using Bytes = std::vector<std::uint8_t>;

struct StoredMacro {
  std::string name;
  Bytes data;
};

struct ButtonState {
  int number = 0;            // 1-based, as in "profile_key_<code>_<n>"
  nlohmann::json function;   // the device's bytes
  bool plays_macro = false;  // a stored macro of the user (not a built-in one)
  bool macro_found = false;  // the device holds a macro where the code points
  std::string macro_name;    // that macro's name in the device
  Bytes device_data;         // and its bytes
  std::string shown;         // the page's text for the button
  // The page shows the placeholder of a macro the last read could not bring back (and said
  // so): it names no macro, rightly.
  bool shown_unread = false;
};

struct ModelState {
  std::vector<StoredMacro> stored;  // the file or every group, in order
  std::vector<std::string> listed;  // the panel's macro rows
  std::vector<ButtonState> buttons;
  bool page_current = false;  // the page is connected and shows the device's profile
  int profile = 0;            // the device's current profile (key mode), 0-based

  const StoredMacro* Find(const std::string& name) const;
  const ButtonState* Button(int number) const;
};

// Reads the state of `row` in the running program of `app`.
ModelState ReadModelState(const ModelFamily& row, testing::AppHarness& app);

// The bytes two copies of a macro must agree on: up to the family's end of the macro.
bool SameMacroBytes(assign::DeviceFamily family, const Bytes& a, const Bytes& b);

std::string HexOf(const Bytes& bytes);

}  // namespace korvane::reliability
