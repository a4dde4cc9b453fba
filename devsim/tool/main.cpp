// korvane-devsim: plug, unplug, inspect and disturb simulated devices.
//
//   korvane-devsim list
//   korvane-devsim plug FAMILY [--strip-model] [--vid N] [--pid N]
//   korvane-devsim unplug FAMILY
//   korvane-devsim show FAMILY
//   korvane-devsim press FAMILY profile N | stage N
//   korvane-devsim fault FAMILY ENTRY_POINT [--result R] [--after N] [--times K]
//   korvane-devsim clear-faults FAMILY
//   korvane-devsim corrupt FAMILY
//   korvane-devsim reset FAMILY
//
// FAMILY: k58, 27q, 27q-driver, 4820, 4870, 4890 (any case; "27Q_Driver", "27Q Driver" and
// "27qdriver" name the same family as "27q-driver"). The simulator folder is
// $KORVANE_DEVSIM_DIR, else $XDG_RUNTIME_DIR/korvane-devsim.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "devsim/control/DeviceControl.h"
#include "korvane-devsim.usage.h"  // generated from korvane-devsim.usage

namespace {

using korvane::devsim::ControlResult;
using korvane::devsim::DeviceControl;

// Exit codes: 0 on success, 1 when DeviceControl refuses, 2 for a bad command line; the tests tell
// refusals from usage errors by 1 versus 2.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Writes to stderr and returns kExitUsage, so each caller can return its result directly.
int Usage(const std::string& message) {
  std::cerr << "korvane-devsim: " << message << "\n"
            << korvane::usage::kShortUsage << "FAMILY: k58, 27q, 27q-driver, 4820, 4870, 4890\n";
  return kExitUsage;
}

// Parses a whole decimal or 0x-prefixed number; false on anything else.
bool ParseNumber(std::string_view text, int64_t min, int64_t max, int64_t* value) {
  if (text.empty()) return false;
  // strtoll needs a terminated string, and a string_view need not end in one.
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  // Base 0 reads 0x as hex but also a leading 0 as octal ("010" gives 8), and accepts a sign and
  // leading whitespace.
  const long long parsed = std::strtoll(copy.c_str(), &end, 0);
  // ERANGE on overflow, no digits at all, and trailing text such as "12abc" are all rejected.
  if (errno != 0 || end == copy.c_str() || *end != '\0') return false;
  if (parsed < min || parsed > max) return false;
  *value = parsed;
  return true;
}

// A failure message goes to stderr with exit 1; a success message is printed only when it is not
// empty.
int Report(const ControlResult& result) {
  if (!result.ok) {
    std::cerr << "korvane-devsim: " << result.message << "\n";
    return kExitFailed;
  }
  if (!result.message.empty()) std::cout << result.message << "\n";
  return kExitOk;
}

// Reads "--name VALUE" options; unknown options and missing values are usage errors.
struct OptionReader {
  // Holds a reference, so the reader must not outlive the argument vector.
  const std::vector<std::string_view>& args;
  // Index of the flag now being read; the caller advances it past flags that take no value.
  size_t next;
  std::string error;

  bool Number(std::string_view flag, int64_t min, int64_t max, int64_t* value) {
    // With args {"plug", "k58", "--vid"} and next 2, 2 + 1 >= 3, so this gives "--vid needs a
    // value".
    if (next + 1 >= args.size()) {
      error = std::string(flag) + " needs a value";
      return false;
    }
    if (!ParseNumber(args[next + 1], min, max, value)) {
      error = "bad value for " + std::string(flag) + ": \"" + std::string(args[next + 1]) + "\"";
      return false;
    }
    // Consumes the flag and its value together.
    next += 2;
    return true;
  }
};

int Run(const std::vector<std::string_view>& args) {
  if (args.empty()) return Usage("no command");
  const std::string_view command = args[0];
  // --help and --version count only as the sole argument, and are handled before any DeviceControl
  // is built.
  if (args.size() == 1 && (command == "--help" || command == "--version")) {
    std::cout << (command == "--help" ? korvane::usage::kHelp : korvane::usage::kVersion);
    return kExitOk;
  }
  DeviceControl control;

  if (command == "list") {
    if (args.size() != 1) return Usage("list takes no arguments");
    for (const auto& line : control.List()) std::cout << line.dump() << "\n";
    return kExitOk;
  }
  constexpr std::string_view kFamilyCommands[] = {"plug",  "unplug",       "show",    "press",
                                                  "fault", "clear-faults", "corrupt", "reset"};
  // Unknown commands are caught before the FAMILY count check, so they get their own message.
  if (std::find(std::begin(kFamilyCommands), std::end(kFamilyCommands), command) ==
      std::end(kFamilyCommands)) {
    return Usage("unknown command \"" + std::string(command) + "\"");
  }
  if (args.size() < 2) return Usage(std::string(command) + " needs a FAMILY");
  // The family name is not checked here; DeviceControl accepts or refuses it.
  const std::string_view family = args[1];

  if (command == "plug") {
    korvane::devsim::PlugOptions options;
    OptionReader reader{args, 2, {}};
    while (reader.next < args.size()) {
      const std::string_view flag = args[reader.next];
      int64_t value = 0;
      if (flag == "--strip-model") {
        options.strip_model = true;
        // --strip-model takes no value, so only the flag itself is consumed.
        ++reader.next;
      } else if (flag == "--vid" || flag == "--pid") {
        // 0x1A2B is accepted, 0x10000 is not; a repeated --vid or --pid overwrites the earlier
        // value.
        if (!reader.Number(flag, 0, 0xFFFF, &value)) return Usage(reader.error);
        (flag == "--vid" ? options.vendor_id : options.product_id) = static_cast<int32_t>(value);
      } else {
        return Usage("unknown option for plug: \"" + std::string(flag) + "\"");
      }
    }
    return Report(control.Plug(family, options));
  }
  if (command == "show") {
    if (args.size() != 2) return Usage("show takes only a FAMILY");
    nlohmann::json state;
    const ControlResult result = control.Show(family, &state);
    if (!result.ok) return Report(result);
    std::cout << state.dump(2) << "\n";
    return kExitOk;
  }
  if (command == "press") {
    if (args.size() != 4) return Usage("press needs FAMILY profile N or FAMILY stage N");
    if (args[2] != "profile" && args[2] != "stage") {
      return Usage("unknown button \"" + std::string(args[2]) + "\" (profile or stage)");
    }
    int64_t number = 0;
    // Numbers from 1 to 255 are passed on unchanged; 0 is a usage error.
    if (!ParseNumber(args[3], 1, 255, &number)) {
      return Usage("bad number \"" + std::string(args[3]) + "\"");
    }
    return Report(control.Press(family, args[2], static_cast<int>(number)));
  }
  if (command == "fault") {
    if (args.size() < 3) return Usage("fault needs FAMILY ENTRY_POINT");
    korvane::devsim::FaultOptions options;
    // Options start after FAMILY and ENTRY_POINT.
    OptionReader reader{args, 3, {}};
    while (reader.next < args.size()) {
      const std::string_view flag = args[reader.next];
      int64_t value = 0;
      if (flag == "--result") {
        // The range takes both signed and unsigned 32-bit spellings: 0xFFFFFFFF becomes uint32
        // 4294967295 and then int32 -1, the same as --result -1.
        if (!reader.Number(flag, INT32_MIN, UINT32_MAX, &value)) return Usage(reader.error);
        options.result = static_cast<int32_t>(static_cast<uint32_t>(value));
      } else if (flag == "--after") {
        if (!reader.Number(flag, 0, INT32_MAX, &value)) return Usage(reader.error);
        options.after = value;
      } else if (flag == "--times") {
        // --times must be at least 1, while --after may be 0.
        if (!reader.Number(flag, 1, INT32_MAX, &value)) return Usage(reader.error);
        options.times = value;
      } else {
        return Usage("unknown option for fault: \"" + std::string(flag) + "\"");
      }
    }
    // Checked after all options, so 0 written as 0x0 is caught too, and it counts as a usage error
    // with exit code 2.
    if (options.result == 0) return Usage("--result 0 would not fail the call");
    return Report(control.Fault(family, args[2], options));
  }
  // unplug, clear-faults, corrupt and reset each take exactly FAMILY.
  if (args.size() != 2) return Usage(std::string(command) + " takes only a FAMILY");
  if (command == "unplug") return Report(control.Unplug(family));
  if (command == "clear-faults") return Report(control.ClearFaults(family));
  if (command == "corrupt") return Report(control.Corrupt(family));
  if (command == "reset") return Report(control.Reset(family));
  return Usage("unknown command \"" + std::string(command) + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args;
  // argv[0] is skipped; the views point into argv, which lives for the whole run.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Run(args);
}
