// The keyboard's side of its macro manager.
#include "pages/macro/KeyboardPanelDevice.h"

#include <vector>

#include "config/KeyboardConfigK58.h"
#include "macros/FamilyMacros.h"
#include "macros/KeyboardMacroKeys.h"
#include "pages/macro/MacroTexts.h"

namespace korvane::pages::macro {
namespace {

// The delete question's sentence about the keys that lose the macro (their list), and one
// key of that list (key name, profile number).
constexpr std::string_view kTextDeleteMacroOnKeys = "*670";
constexpr std::string_view kTextKeyOfProfile = "*671";

// The K58 family's shared macro lists; every call here works on their keyboard list.
macros::FamilyMacros& Keyboard() {
  return macros::FamilyMacros::Of(assign::DeviceFamily::kK58);
}

}  // namespace

void KeyboardPanelDevice::Link() {
  Keyboard().keyboard.LinkTo(Keyboard().file_list.entries);
}

bool KeyboardPanelDevice::Holds(const macros::MacroEntryPtr& entry) const {
  // Relinked first so that the keys are matched against the file's current entries.
  Link();
  return !macros::KeysPlayingMacro(config::KeyboardConfigK58::Instance(), Keyboard().keyboard,
                                   entry)
              .empty();
}

DeviceChange KeyboardPanelDevice::Update(const macros::MacroEntryPtr&,
                                         const std::vector<std::uint8_t>&) {
  // A busy store is left untouched, because the check comes before any relink.
  if (Busy()) return DeviceChange::kBusy;
  Link();
  // The arguments are unused, because the linked list already holds the edited entry.
  return DeviceChange::kDone;
}

DeviceChange KeyboardPanelDevice::Rename(const macros::MacroEntryPtr&, const std::string&) {
  if (Busy()) return DeviceChange::kBusy;
  Link();
  // After relinking, the keys that play a macro take its current name.
  macros::NameKeyboardMacroKeys(config::KeyboardConfigK58::Instance(), Keyboard().keyboard);
  return DeviceChange::kDone;
}

DeviceChange KeyboardPanelDevice::Delete(const macros::MacroEntryPtr& entry) {
  if (Busy()) return DeviceChange::kBusy;
  Link();
  macros::ReleaseKeyboardMacro(config::KeyboardConfigK58::Instance(), Keyboard().keyboard, entry);
  return DeviceChange::kDone;
}

std::string KeyboardPanelDevice::DeleteNotice(const macros::MacroEntryPtr& entry) {
  Link();
  std::string keys;
  for (const macros::KeyboardMacroKey& key : macros::KeysPlayingMacro(
           config::KeyboardConfigK58::Instance(), Keyboard().keyboard, entry)) {
    // Keys are joined with a comma and a space, and profiles are shown from 1, so profile 0 reads
    // as 1.
    if (!keys.empty()) keys += ", ";
    keys += MacroText(kTextKeyOfProfile, {key.name, std::to_string(key.profile + 1)});
  }
  // When no key plays the macro, the sentence gets an empty list.
  return MacroText(kTextDeleteMacroOnKeys, {keys});
}

}  // namespace korvane::pages::macro
