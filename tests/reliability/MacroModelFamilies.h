// The rows of the macro model run (MacroModelRun.cpp): one per macro manager a user meets.
// A row names the device, the page and its controls, the panel kind, the entry points a
// random fault may hit, and the checks that still fail there because of a known fault of the
// program (skipped, by name, until the fault is fixed; `--all-checks` runs them anyway).
#pragma once

#include <string>
#include <vector>

#include "assign/DeviceFamily.h"

namespace korvane::reliability {

enum class ModelPanel {
  kFile48xx,    // 48xx file panel: changes reach the mouse at once
  kFolder4820,  // 4820 groups of macros (the device info record's macro view kind 1)
  kFile27Q,     // 27Q families: changes reach the mouse with "Write to mouse"
  kKeyboard,    // K58: the macro manager window, macros uploaded with the keyboard's write
};

// The promise, check by check (the names the failures and the known-fault lists use).
inline constexpr char kCheckButtonName[] = "button-plays-shown-macro";
inline constexpr char kCheckButtonBytes[] = "device-bytes-equal-file";
inline constexpr char kCheckLost[] = "nothing-lost";
inline constexpr char kCheckMoved[] = "buttons-stay";
inline constexpr char kCheckTold[] = "refusal-told";
inline constexpr char kCheckListed[] = "list-equals-file";
inline constexpr char kCheckRecording[] = "recording-visible";
inline constexpr char kCheckRunning[] = "program-runs";

struct KnownFault {
  std::string check;  // one of the names above
  std::string fault;  // what in the program makes it fail
  // Skipped only once a device fault has fired in the sequence: the check still runs on
  // every sequence (or its part) without one.
  bool after_device_fault = false;
};

struct ModelFamily {
  std::string row;     // --family name
  std::string device;  // korvane-devsim family
  assign::DeviceFamily family;
  ModelPanel panel;
  std::vector<KnownFault> known;
};

// Faults of the program a row still hits are named here (a KnownFault each, with the check
// it breaks) and listed in the row's `known`, until the fault is fixed; none are known now.

inline const std::vector<ModelFamily>& ModelFamilies() {
  static const std::vector<ModelFamily> rows = {
      {"4820-file",
       "4820",
       assign::DeviceFamily::k4820,
       ModelPanel::kFile48xx,
       {}},
      {"4820-folder",
       "4820",
       assign::DeviceFamily::k4820,
       ModelPanel::kFolder4820,
       {}},
      {"4870",
       "4870",
       assign::DeviceFamily::k4870,
       ModelPanel::kFile48xx,
       {}},
      {"4890",
       "4890",
       assign::DeviceFamily::k4890,
       ModelPanel::kFile48xx,
       {}},
      {"27q",
       "27q",
       assign::DeviceFamily::k27Q,
       ModelPanel::kFile27Q,
       {}},
      {"27q-driver",
       "27q-driver",
       assign::DeviceFamily::k27QDriver,
       ModelPanel::kFile27Q,
       {}},
      {"k58",
       "k58",
       assign::DeviceFamily::kK58,
       ModelPanel::kKeyboard,
       {}},
  };
  return rows;
}

}  // namespace korvane::reliability
