// The promise of the macro model run, check by check, on the states before and after one
// user action (MacroModelState.h) and what the action meant to change.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/reliability/MacroModelFamilies.h"
#include "tests/reliability/MacroModelState.h"

namespace korvane::reliability {

// What an action meant to change, for the checks after it.
struct Intent {
  std::string edited;    // the macro whose steps changed
  std::string deleted;   // the macro the user deleted
  bool renamed = false;  // the user renamed renamed_from to renamed_to (perhaps refused)
  std::string renamed_from, renamed_to;
  int button = 0;        // the button given something (1-based)
  std::string assigned;  // ... this macro
  bool other_function = false;
  bool replaced_all = false;  // the whole list came from a file
  // Buttons changed by an earlier action whose write the device refused: the page keeps the
  // change and a later write delivers it (27Q families, K58).
  std::vector<int> pending_buttons;
  // Macros deleted by an earlier action whose write the device refused: the keys that played
  // them are reset by the write that delivers the delete.
  std::vector<std::string> pending_deleted;
  bool wants_change() const {
    return !edited.empty() || !deleted.empty() || renamed || button != 0;
  }
};

struct BrokenPromise {
  std::string check;  // a name of MacroModelFamilies.h
  std::string text;
};

class Promise {
 public:
  // `all_checks`: also the checks the row's known faults would skip.
  Promise(const ModelFamily& row, bool all_checks) : row_(row), all_checks_(all_checks) {}

  // A check the row's known faults skip.
  // `fault_seen`: a device fault has fired earlier in the sequence (or now).
  bool Known(const std::string& check, bool fault_seen = false) const;
  // The first check that `after` breaks; none when the promise holds. `fault_fired`: a device
  // call failed during the action; `told`: the user was shown a warning.
  // `undelivered`: a device with a write button refused a write and the user was told; the
  // changes made since the last write it took stay in the file and the page, waiting for the
  // next write (undoing them would lose the user's work), so the buttons may play the bytes
  // and names the device still holds.
  std::optional<BrokenPromise> Check(const ModelState& before, const ModelState& after,
                                     const Intent& intent, bool fault_fired, bool told,
                                     bool fault_seen = false, bool undelivered = false) const;

 private:
  using Report = std::function<void(const char* check, const std::string& text)>;
  void CheckButtons(const ModelState& after, bool undelivered, const Report& broken) const;
  void CheckListed(const ModelState& after, const Report& broken) const;
  void CheckNothingLost(const ModelState& before, const ModelState& after, const Intent& intent,
                        const Report& broken) const;
  void CheckButtonsStay(const ModelState& before, const ModelState& after, const Intent& intent,
                        const Report& broken) const;
  void CheckTold(const ModelState& before, const ModelState& after, const Intent& intent,
                 const Report& broken) const;

  const ModelFamily& row_;
  bool all_checks_;
};

}  // namespace korvane::reliability
