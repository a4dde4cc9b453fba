// The promise of the macro model run, check by check.
#include "tests/reliability/MacroModelPromise.h"

#include <algorithm>
#include <vector>

namespace korvane::reliability {

// Returns false whenever all_checks_ is set, so every check runs; otherwise a check is skipped
// when the row lists it as a known fault, and a fault marked after_device_fault counts only once
// fault_seen is true.
bool Promise::Known(const std::string& check, bool fault_seen) const {
  if (all_checks_) return false;
  return std::any_of(row_.known.begin(), row_.known.end(), [&](const KnownFault& known) {
    return known.check == check && (!known.after_device_fault || fault_seen);
  });
}

std::optional<BrokenPromise> Promise::Check(const ModelState& before, const ModelState& after,
                                            const Intent& intent, bool fault_fired, bool told,
                                            bool fault_seen, bool undelivered) const {
  // All breaks are collected but only the first is returned, so the order of the Check* calls
  // below decides which check a failure is reported under.
  std::vector<BrokenPromise> found;
  const Report broken = [&](const char* check, const std::string& text) {
    // Breaks the row already knows are dropped here, so they can never be the one returned.
    if (!Known(check, fault_seen)) found.push_back({check, text});
  };
  CheckButtons(after, undelivered, broken);
  CheckListed(after, broken);
  // After an import replaced the whole list, macros and buttons are not expected to survive by
  // name, so the lost and stay checks are skipped.
  if (!intent.replaced_all) CheckNothingLost(before, after, intent, broken);
  if (!intent.replaced_all) CheckButtonsStay(before, after, intent, broken);
  // CheckTold runs only for a failed device call that produced no warning.
  if (fault_fired && !told) CheckTold(before, after, intent, broken);
  if (found.empty()) return std::nullopt;
  return found.front();
}

void Promise::CheckButtons(const ModelState& after, bool undelivered,
                           const Report& broken) const {
  for (const ButtonState& button : after.buttons) {
    if (!button.plays_macro) continue;
    const std::string which = "button " + std::to_string(button.number);
    // A macro button whose target the device lacks is reported once, and nothing more about it is
    // compared.
    if (!button.macro_found) {
      broken(kCheckButtonName,
             which + " (" + button.function.dump() + ") points where the device holds no macro");
      continue;
    }
    // With an undelivered write the page and file may lead the device, so names and bytes are not
    // compared.
    if (undelivered) continue;
    // The shown name is compared only when the page is current and the button's label was read.
    if (after.page_current && !button.shown_unread && button.shown != button.macro_name) {
      broken(kCheckButtonName, which + " plays \"" + button.macro_name +
                                   "\" while the page shows \"" + button.shown + "\"");
    }
    const StoredMacro* stored = after.Find(button.macro_name);
    if (stored == nullptr) {
      broken(kCheckButtonBytes,
             which + " plays \"" + button.macro_name + "\", which no macro file holds");
    } else if (!SameMacroBytes(row_.family, stored->data, button.device_data)) {
      broken(kCheckButtonBytes, which + " plays \"" + button.macro_name + "\" as " +
                                    HexOf(button.device_data) + ", the file holds " +
                                    HexOf(stored->data));
    }
  }
}

void Promise::CheckListed(const ModelState& after, const Report& broken) const {
  std::vector<std::string> stored;
  for (const StoredMacro& macro : after.stored) stored.push_back(macro.name);
  std::vector<std::string> listed = after.listed;
  // Only the folder panel compares names as sets; every other panel must list the stored macros in
  // the same order.
  if (row_.panel == ModelPanel::kFolder4820) {
    std::sort(stored.begin(), stored.end());
    std::sort(listed.begin(), listed.end());
  }
  if (stored == listed) return;
  std::string text = "the panel lists";
  for (const std::string& name : after.listed) text += " \"" + name + "\"";
  text += "; the next start would load";
  // On the folder panel these names are printed sorted, while the listing above keeps page order.
  for (const std::string& name : stored) text += " \"" + name + "\"";
  broken(kCheckListed, text);
}

void Promise::CheckNothingLost(const ModelState& before, const ModelState& after,
                               const Intent& intent, const Report& broken) const {
  for (const StoredMacro& macro : before.stored) {
    // The deleted macro and a renamed macro's old name are exempt from this check.
    if (macro.name == intent.deleted || (intent.renamed && macro.name == intent.renamed_from))
      continue;
    const StoredMacro* now = after.Find(macro.name);
    if (now == nullptr) {
      broken(kCheckLost, "the macro \"" + macro.name + "\" is gone");
      continue;
    }
    // Only the edited macro may change bytes: "Jump" changing from one value to another while
    // intent.edited is "Mail" is reported.
    if (macro.name != intent.edited && now->data != macro.data) {
      broken(kCheckLost, "the macro \"" + macro.name + "\" changed from " + HexOf(macro.data) +
                             " to " + HexOf(now->data) + " without an edit of it");
    }
  }
}

void Promise::CheckButtonsStay(const ModelState& before, const ModelState& after,
                               const Intent& intent, const Report& broken) const {
  for (const ButtonState& was : before.buttons) {
    // The target button and buttons whose change is still waiting for a write may differ, so they
    // are skipped.
    if (was.number == intent.button ||
        std::find(intent.pending_buttons.begin(), intent.pending_buttons.end(), was.number) !=
            intent.pending_buttons.end())
      continue;
    const ButtonState* now = after.Button(was.number);
    const std::string which = "button " + std::to_string(was.number);
    if (!was.plays_macro || !was.macro_found) {
      // A button without a playable macro must keep its function, except on the keyboard panel.
      if (now != nullptr && now->function != was.function && row_.panel != ModelPanel::kKeyboard)
        broken(kCheckMoved, which + " changed from " + was.function.dump() + " to " +
                                now->function.dump() + " without being edited");
      continue;
    }
    const bool deleted = was.macro_name == intent.deleted ||
                         std::find(intent.pending_deleted.begin(), intent.pending_deleted.end(),
                                   was.macro_name) != intent.pending_deleted.end();
    std::string expected = was.macro_name;
    // The new name is expected only if the button now plays renamed_to; otherwise the old name
    // still holds, which covers a refused rename.
    if (intent.renamed && was.macro_name == intent.renamed_from) {
      // Renamed, or not when the name was refused.
      if (now != nullptr && now->plays_macro && now->macro_name == intent.renamed_to)
        expected = intent.renamed_to;
    }
    const bool plays = now != nullptr && now->plays_macro && now->macro_found;
    if (deleted) {
      // A button on a deleted macro, deleted now or still pending, may keep that name or lose its
      // macro, but may not play another one.
      if (plays && now->macro_name != was.macro_name)
        broken(kCheckMoved, which + " played the deleted \"" + was.macro_name +
                                "\" and now plays \"" + now->macro_name + "\"");
      continue;
    }
    if (!plays) {
      broken(kCheckMoved, which + " lost its macro \"" + was.macro_name + "\"");
    } else if (now->macro_name != expected) {
      broken(kCheckMoved, which + " played \"" + was.macro_name + "\" and now plays \"" +
                              now->macro_name + "\"");
    }
  }
}

// A refused change is told, unless it took effect after all.
void Promise::CheckTold(const ModelState& before, const ModelState& after, const Intent& intent,
                        const Report& broken) const {
  if (!intent.wants_change()) return;
  std::string missing;
  if (intent.button != 0) {
    const ButtonState* now = after.Button(intent.button);
    const ButtonState* was = before.Button(intent.button);
    // The assign counts as missing only if the button neither plays the macro now nor held it
    // before.
    if (!intent.assigned.empty() &&
        (now == nullptr || !now->plays_macro || now->macro_name != intent.assigned) &&
        (was == nullptr || was->macro_name != intent.assigned))
      missing =
          "button " + std::to_string(intent.button) + " did not get \"" + intent.assigned + "\"";
  }
  // A delete counts as not done only when the macro existed before and still exists; this message
  // replaces an assign message when both apply.
  if (!intent.deleted.empty() && after.Find(intent.deleted) != nullptr &&
      before.Find(intent.deleted) != nullptr)
    missing = "\"" + intent.deleted + "\" was not deleted";
  if (!missing.empty())
    broken(kCheckTold, "a device call failed, " + missing + ", and nothing was said");
}

}  // namespace korvane::reliability
