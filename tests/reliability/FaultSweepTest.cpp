// Fault-injection sweep over every family: for each way the program talks to a device (the
// read of a device that arrives, each write code of the 48xx pages, the 27Q pages' commit,
// restores, save and import, and the K58 write and restore), it finds the entry points the
// program calls and how often (counting rules of the simulator), then makes calls fail in
// turn - with a refusal, and separately with the device gone from that call on. The program
// must not crash or hang, the page must end enabled exactly while it is connected, a refused
// 48xx write must not be shown as done (the page shows what the device holds), and once the
// faults are gone a re-read must connect the page again and show what the device holds.
//
// Which calls fail: by default (the test suites) a sample of each entry point's calls (see
// SweepDepth); with KORVANE_SWEEP=all in the environment every call index of every entry
// point (scripts/sweep runs that; it takes long).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devicelib/EntryPoints27Q.h"
#include "devicelib/EntryPoints27QDriver.h"
#include "devicelib/EntryPoints4820.h"
#include "devicelib/EntryPoints4870.h"
#include "devicelib/EntryPoints4890.h"
#include "devicelib/EntryPointsK58.h"
#include "pages/CMouse48xxPage.h"
#include "shell/FamilyRegistry.h"
#include "tests/integration/AppHarness.h"
#include "tests/integration/FamilyStoreCheck.h"
#include "toolkit/KeyCodes.h"

namespace korvane::reliability {
namespace {

using testing::AppHarness;
using Json = nlohmann::json;

#define KORVANE_SWEEP_NAME(name, params) #name,

constexpr int32_t kRefused = 1;
constexpr int32_t kAbsent = static_cast<int32_t>(0x8007048F);
// A counting rule stays active (libraries count calls only for active rules) but fails no
// call before this many.
constexpr int64_t kNeverFires = int64_t{1} << 40;

struct SweepFamily {
  const char* code;  // korvane-devsim family name
  shell::DeviceFamily family;
  int combo_index;         // row of "device_combo" that shows the page
  const char* suffix;      // control-name suffix of the family's page
  const char* image_file;  // a configuration image of the family (beside the program)
  std::vector<std::string> entry_points;
};

// How many calls of each entry point a case fails in the test suites; every call when
// KORVANE_SWEEP=all. KORVANE_SWEEP=sampled (the ThreadSanitizer suite) runs only the
// kSampled rows.
enum class SweepDepth {
  kSampled,  // the first four, the middle and the last
  // The first and the last, of the entry points that are not getters: the getters a write
  // calls read the device back as the arrival read does, which its own case sweeps.
  kEnds,
  // None: the write takes the same path as another row (another restore of the same image
  // write); only the long mode sweeps it.
  kLongModeOnly,
};

// What the sweep makes happen while faults wait: called on a started program whose page is
// shown; returns false when the action could not be performed at all.
struct SweepAction {
  const char* name;
  std::function<bool(AppHarness&, const SweepFamily&)> act;
  bool needs_page_shown = true;  // the action clicks on the family's page
  SweepDepth depth = SweepDepth::kEnds;
  bool strip_model = false;  // the 4820 carries the LED strip
};

struct SweepCase {
  SweepFamily family;
  SweepAction action;
};

devsim::PlugOptions PlugOptionsOf(const SweepAction& action) {
  devsim::PlugOptions options;
  options.strip_model = action.strip_model;
  return options;
}

bool Rearrive(AppHarness& app, const SweepFamily& family, const SweepAction& action) {
  app.Unplug(family.code);
  app.SendDeviceRemoval();
  app.Pump();
  app.Devices().Plug(family.code, PlugOptionsOf(action));
  app.SendDeviceArrival();
  return true;
}

// The family's control `base` ("%s" is the family's suffix).
std::string Named(const SweepFamily& family, const std::string& base) {
  std::string name = base;
  if (const size_t at = name.find("%s"); at != std::string::npos)
    name.replace(at, 2, family.suffix);
  return name;
}

bool ClickNamed(AppHarness& app, const SweepFamily& family, const std::string& base) {
  return app.WaitForTransfers() && app.Click(Named(family, base));
}

bool ClickTab(AppHarness& app, const SweepFamily& family, const char* tab, const char* control) {
  return ClickNamed(app, family, tab) && ClickNamed(app, family, control);
}

// An action that clicks `controls` of the family's page in turn.
SweepAction Clicks(const char* name, std::vector<std::string> controls,
                   SweepDepth depth = SweepDepth::kEnds) {
  return {name,
          [controls](AppHarness& app, const SweepFamily& family) {
            for (const std::string& control : controls) {
              if (!ClickNamed(app, family, control)) return false;
            }
            return true;
          },
          true, depth};
}

bool TypeFireCount(AppHarness& app, const SweepFamily& family, const char* box) {
  if (!ClickTab(app, family, "advanced_Settings_%s", box)) return false;
  const bool typed =
      app.TypeOver("12") && app.Driver().PressKey(app.Frame(), toolkit::kVkTab);
  app.Pump();
  return typed;
}

SweepAction FireCount(const char* name, const char* box, SweepDepth depth = SweepDepth::kEnds) {
  return {
      name,
      [box](AppHarness& app, const SweepFamily& family) { return TypeFireCount(app, family, box); },
      true, depth};
}

// Button 1 given another function through the key dialog (answered without its window).
const SweepAction kOneKey{"3 one button", [](AppHarness& app, const SweepFamily& family) {
                            pages::CDevicePage& page = *app.Page(family.family);
                            pages::PageServices services = page.Services();
                            services.edit_key = [](pages::KeyEditContext, config::KeySlot& slot) {
                              slot.function = {1, 2, 0, 0};
                              return true;
                            };
                            page.SetServices(services);
                            return ClickNamed(app, family, "profile_key_%s_1");
                          }};

// The device arrives and is read (the read of the start and of every arrival).
const SweepAction kArrivalRead{
    "arrival read",
    [](AppHarness& app, const SweepFamily& family) { return Rearrive(app, family, SweepAction{}); },
    false, SweepDepth::kSampled};

// The writes of the 48xx pages, one per write code a user reaches (config/MouseWriteCodes.h);
// the code is in each name. The seven of the 4820 that the suites sweep deeper come first.
const std::vector<SweepAction> kWrites4820 = {
    {"1 profile 2", [](AppHarness& app, const SweepFamily&) { return app.Click("profile2_4820"); },
     true, SweepDepth::kSampled},
    {"2 stage count 6",
     [](AppHarness& app, const SweepFamily&) {
       return app.PickComboItem("result_DPI_count_setting_4820", 5);
     },
     true, SweepDepth::kSampled},
    {"2 stage 3 step",
     [](AppHarness& app, const SweepFamily&) {
       const bool dragged = app.Driver().DragSlider(app.Frame(), "result_DPI3_slider_4820", 120);
       app.Pump();
       return dragged;
     },
     true, SweepDepth::kSampled},
    Clicks("7 report rate 250", {"result_report_icon_rate2_%s"}, SweepDepth::kSampled),
    Clicks("8 rainbow lighting", {"led_Settings_%s", "result_LED_mode_rainbow_%s"},
           SweepDepth::kSampled),
    FireCount("5 fire slot 2 shots", "result_fire_count2_%s", SweepDepth::kSampled),
    Clicks("16 restore default 3", {"advanced_Settings_%s", "reset_data_%s_3"},
           SweepDepth::kSampled),
    kOneKey,
    FireCount("4 fire slot 1 shots", "result_fire_count1_%s"),
    FireCount("6 fire slot 3 shots", "result_fire_count3_%s"),
    Clicks("9 restore default 1", {"advanced_Settings_%s", "reset_data_%s_1"}),
    Clicks("10 save", {"advanced_Settings_%s", "save_data_%s"}),
    Clicks("11 import", {"advanced_Settings_%s", "import_data_%s"}),
    {"12 strip effect 5",
     [](AppHarness& app, const SweepFamily& family) {
       return ClickTab(app, family, "led_Settings_%s", "result_uart_led_mode_%s_5");
     },
     true, SweepDepth::kEnds, true},
    {"13 voice control",
     [](AppHarness& app, const SweepFamily& family) {
       return ClickTab(app, family, "led_Settings_%s", "uart_LED_voice_enable_setting_%s");
     },
     true, SweepDepth::kEnds, true},
    {"14 LED power",
     [](AppHarness& app, const SweepFamily& family) {
       return ClickTab(app, family, "led_Settings_%s", "uart_LED_power_on_off_%s");
     },
     true, SweepDepth::kEnds, true},
    Clicks("15 restore default 2", {"advanced_Settings_%s", "reset_data_%s_2"},
           SweepDepth::kLongModeOnly),
};

// The 4870 and 4890 share codes 1-8, 10 and 11 with the 4820 (other control names in part).
std::vector<SweepAction> CommonWrites48xx(const char* profile, const char* lighting) {
  return {
      Clicks("1 profile", {profile}),
      {"2 stage count",
       [](AppHarness& app, const SweepFamily& family) {
         return app.PickComboItem(Named(family, "result_DPI_count_setting_%s"), 2);
       }},
      kOneKey,
      FireCount("4 fire slot 1 shots", "result_fire_count1_%s"),
      FireCount("5 fire slot 2 shots", "result_fire_count2_%s"),
      FireCount("6 fire slot 3 shots", "result_fire_count3_%s"),
      Clicks("7 report rate 250", {"result_report_icon_rate2_%s"}),
      Clicks("8 lighting", {"led_Settings_%s", lighting}),
      Clicks("10 save", {"advanced_Settings_%s", "save_data_%s"}),
      Clicks("11 import", {"advanced_Settings_%s", "import_data_%s"}),
  };
}

std::vector<SweepAction> Writes4870() {
  std::vector<SweepAction> writes =
      CommonWrites48xx("profile3_%s", "result_LED_mode_Fixed_Color_%s");
  // All three reset buttons send code 9, each naming its image.
  writes.push_back(Clicks("9 restore default 1", {"advanced_Settings_%s", "reset_data1_%s"}));
  writes.push_back(Clicks("9 restore default 3", {"advanced_Settings_%s", "reset_data3_%s"},
                          SweepDepth::kLongModeOnly));
  return writes;
}

std::vector<SweepAction> Writes4890() {
  std::vector<SweepAction> writes = CommonWrites48xx("profile2_%s", "result_LED_mode_4_%s");
  writes.push_back(Clicks("9 restore default 1", {"advanced_Settings_%s", "reset_data_%s_1"}));
  writes.push_back(
      Clicks("12 key switch mode", {"advanced_Settings_%s", "result_middle_key_switch_mode_%s"}));
  writes.push_back(Clicks("13 random time", {"advanced_Settings_%s", "random_time_check_%s"}));
  writes.push_back(Clicks("14 restore default 2", {"advanced_Settings_%s", "reset_data_%s_2"},
                          SweepDepth::kLongModeOnly));
  writes.push_back(Clicks("15 restore default 3", {"advanced_Settings_%s", "reset_data_%s_3"},
                          SweepDepth::kLongModeOnly));
  return writes;
}

// The 27Q pages change their library's mirror at once and write it with the write button
// (code 0); restores (1, 4, 5), save (2) and import (3) are single buttons.
const std::vector<SweepAction> kWrites27Q = {
    Clicks("0 commit key mode 2", {"profile2_%s", "write_data_%s"}),
    Clicks("1 restore default 1", {"advanced_Settings_%s", "reset_data_%s_1"}),
    Clicks("2 save", {"advanced_Settings_%s", "save_data_%s"}),
    Clicks("3 import", {"advanced_Settings_%s", "import_data_%s"}),
    Clicks("4 restore default 2", {"advanced_Settings_%s", "reset_data_%s_2"},
           SweepDepth::kLongModeOnly),
    Clicks("5 restore default 3", {"advanced_Settings_%s", "reset_data_%s_3"},
           SweepDepth::kLongModeOnly),
};

const std::vector<SweepAction> kWritesK58 = {
    Clicks("write", {"write_data_%s"}),
    Clicks("restore default", {"reset_data_%s"}),
};

const std::vector<SweepFamily>& Families() {
  static const std::vector<SweepFamily> families = {
      {"k58",
       shell::DeviceFamily::kK58,
       0,
       "K58",
       "DefaultData_1.bin",
       {KORVANE_ENTRY_POINTS_K58(KORVANE_SWEEP_NAME)}},
      {"27q",
       shell::DeviceFamily::k27Q,
       1,
       "27Q",
       "MRVX27qData_Cfg1.bin",
       {KORVANE_ENTRY_POINTS_27Q(KORVANE_SWEEP_NAME)}},
      {"27q-driver",
       shell::DeviceFamily::k27QDriver,
       2,
       "27Q_Driver",
       "Driver_MRVX27qData_Cfg1.bin",
       {KORVANE_ENTRY_POINTS_27Q_DRIVER(KORVANE_SWEEP_NAME)}},
      {"4820",
       shell::DeviceFamily::k4820,
       3,
       "4820",
       "MRVX4820BData_Cfg1.bin",
       {KORVANE_ENTRY_POINTS_4820(KORVANE_SWEEP_NAME)}},
      {"4870",
       shell::DeviceFamily::k4870,
       4,
       "4870",
       "MRVX4870BData_Cfg1.bin",
       {KORVANE_ENTRY_POINTS_4870(KORVANE_SWEEP_NAME)}},
      {"4890",
       shell::DeviceFamily::k4890,
       5,
       "4890",
       "MRVX48x9207CData_Cfg1.bin",
       {KORVANE_ENTRY_POINTS_4890(KORVANE_SWEEP_NAME)}},
  };
  return families;
}

// The writes of each family.
std::vector<SweepAction> WritesOf(shell::DeviceFamily family) {
  switch (family) {
    case shell::DeviceFamily::k4820:
      return kWrites4820;
    case shell::DeviceFamily::k4870:
      return Writes4870();
    case shell::DeviceFamily::k4890:
      return Writes4890();
    case shell::DeviceFamily::k27Q:
    case shell::DeviceFamily::k27QDriver:
      return kWrites27Q;
    case shell::DeviceFamily::kK58:
      return kWritesK58;
  }
  return {};
}

std::vector<SweepCase> Cases() {
  std::vector<SweepCase> cases;
  for (const SweepFamily& family : Families()) {
    cases.push_back({family, kArrivalRead});
    for (const SweepAction& write : WritesOf(family.family)) cases.push_back({family, write});
  }
  return cases;
}

bool SweepMode(const char* mode) {
  const char* sweep = std::getenv("KORVANE_SWEEP");
  return sweep != nullptr && std::string(sweep) == mode;
}

bool SweepEveryCall() { return SweepMode("all"); }

bool IsGetter(const std::string& entry_point) {
  return entry_point.find("Get") != std::string::npos ||
         entry_point.find("Read") != std::string::npos;
}

// The call indices swept of an entry point called `calls` times. Sampled: all of the first
// four, then the middle and the last (a read calls some getters once per button of every
// profile).
std::vector<int64_t> SweptIndices(int64_t calls, SweepDepth depth) {
  std::vector<int64_t> indices;
  if (SweepEveryCall()) {
    for (int64_t i = 1; i <= calls; ++i) indices.push_back(i);
    return indices;
  }
  if (depth == SweepDepth::kEnds) {
    indices.push_back(1);
    if (calls > 1) indices.push_back(calls);
    return indices;
  }
  for (int64_t i = 1; i <= std::min<int64_t>(calls, 4); ++i) indices.push_back(i);
  if (calls > 5) indices.push_back((calls + 1) / 2);
  if (calls > 4) indices.push_back(calls);
  return indices;
}

class FaultSweep : public ::testing::TestWithParam<SweepCase> {
 protected:
  // A started program with the family's device plugged, showing its page when the action
  // clicks on it.
  bool StartShowing(AppHarness& app, const SweepCase& sweep) {
    if (!app.Devices().Plug(sweep.family.code, PlugOptionsOf(sweep.action)).ok || !app.Start())
      return false;
    UseFiles(app, sweep.family);
    if (!sweep.action.needs_page_shown) return true;
    return app.PickComboItem("device_combo", sweep.family.combo_index) && app.WaitForTransfers();
  }

  // The file dialogs answer with a file of the run: save writes a new one, import reads a
  // copy of the family's default image.
  static void UseFiles(AppHarness& app, const SweepFamily& family) {
    namespace fs = std::filesystem;
    const fs::path import = app.Root() / "import.bin";
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    fs::copy_file(bin / family.image_file, import, fs::copy_options::overwrite_existing);
    pages::CDevicePage& page = *app.Page(family.family);
    pages::PageServices services = page.Services();
    services.choose_save_file = [save = (app.Root() / "saved.bin").string()] { return save; };
    services.choose_open_file = [import = import.string()] { return import; };
    page.SetServices(services);
  }

  pages::CDevicePage& Page(AppHarness& app, const SweepFamily& family) {
    return *app.Page(family.family);
  }

  // Idle: no transfer, no reset awaited, and the page enabled exactly while connected. A
  // device that resets without a reset callback (4870, 4890) leaves and arrives again, as
  // the device watcher reports it.
  bool Settled(AppHarness& app, const SweepCase& sweep) {
    const SweepFamily& family = sweep.family;
    pages::CDevicePage& page = Page(app, family);
    auto* mouse = static_cast<pages::CMouse48xxPage*>(page.GetInterface("Mouse48xxPage"));
    const std::string container(shell::InfoOf(family.family).identity.container_name);
    const auto idle = [&] {
      return !app.Frame().TransferRunning() && !app.Frame().TransferThreadAlive();
    };
    const auto back_from_reset = [&] {
      return mouse != nullptr && mouse->WaitingForReset() && idle() &&
             app.DeviceState(family.code).value("present", false);
    };
    for (int arrivals = 0; arrivals <= 2; ++arrivals) {
      const bool settled = app.WaitUntil(
          [&] {
            return back_from_reset() ||
                   (idle() && (mouse == nullptr || !mouse->WaitingForReset()) &&
                    app.Enabled(container) == (page.Connected() != 0));
          },
          std::chrono::seconds(20));
      if (!settled) return false;
      if (!back_from_reset()) return true;
      if (arrivals == 0) {
        Rearrive(app, family, sweep.action);
      } else {
        // The device stays unreadable: the page gives up waiting after its time.
        app.Driver().AdvanceTime(pages::CMouse48xxPage::kResetWaitMs + 1);
        app.Pump();
      }
    }
    return false;
  }

  // How often the action calls each entry point.
  std::map<std::string, int64_t> CountCalls(const SweepCase& sweep) {
    AppHarness app;
    EXPECT_TRUE(StartShowing(app, sweep));
    devsim::FaultOptions count;
    count.after = kNeverFires;
    count.times = -1;
    for (const std::string& entry : sweep.family.entry_points) {
      app.Devices().Fault(sweep.family.code, entry, count);
    }
    EXPECT_TRUE(sweep.action.act(app, sweep.family));
    EXPECT_TRUE(Settled(app, sweep));
    std::map<std::string, int64_t> calls;
    const Json state = app.DeviceState(sweep.family.code);
    for (const Json& rule : state["faults"]) {
      const int64_t count = rule.value("calls", int64_t{0});
      if (count > 0) calls[rule.value("entry_point", "")] = count;
    }
    return calls;
  }

  // One injected fault: the action, the checks, then recovery without faults.
  void Inject(const SweepCase& sweep, const std::string& entry, int64_t index, bool unplug) {
    SCOPED_TRACE(std::string(sweep.family.code) + " " + sweep.action.name + ": call " +
                 std::to_string(index) + " of " + entry +
                 (unplug ? " finds the device gone" : " is refused"));
    AppHarness app;
    ASSERT_TRUE(StartShowing(app, sweep));
    devsim::FaultOptions fault;
    fault.result = unplug ? kAbsent : kRefused;
    fault.after = index - 1;
    fault.times = unplug ? -1 : 1;
    ASSERT_TRUE(app.Devices().Fault(sweep.family.code, entry, fault).ok);
    ASSERT_TRUE(sweep.action.act(app, sweep.family));
    ASSERT_TRUE(Settled(app, sweep)) << "hang, or a page enabled while not connected";
    // Which calls a write that resets the device makes (init, reads after the reset)
    // depends on when the device comes back, so a call the counting run saw may not come in
    // this one. Such faults are counted; every case must reach most of its faults.
    if (app.DeviceState(sweep.family.code)["faults"][0].value("fired", 0) == 0) ++unreached_;

    // A refused write is never shown as done: a connected page shows what the device holds.
    // (A refused read keeps the value read before, as every read of the program does; the
    // re-read below brings the new one.)
    pages::CDevicePage& page = Page(app, sweep.family);
    // (The 27Q pages keep unwritten changes in their mirror until the next write; K58 keeps
    // the user's keys: those are compared after the re-read only.)
    const bool write =
        entry.find("Set") != std::string::npos || entry.find("Write") != std::string::npos;
    if (write && Is48xx(sweep) && page.Connected() != 0) {
      EXPECT_EQ(StoreDifferences(app, sweep.family), std::vector<std::string>{})
          << "right after the action";
    }

    // Faults gone, the device plugged in again: the page connects and shows the device.
    app.Devices().ClearFaults(sweep.family.code);
    Rearrive(app, sweep.family, sweep.action);
    ASSERT_TRUE(Settled(app, sweep));
    if (page.Connected() == 0) {
      // The device was away for a reset a write started; it is back now.
      app.WaitUntil([&] { return app.DeviceState(sweep.family.code).value("present", false); },
                    std::chrono::seconds(10));
      app.SendDeviceArrival();
      ASSERT_TRUE(Settled(app, sweep));
    }
    ASSERT_NE(page.Connected(), 0) << "the page does not connect again";
    EXPECT_EQ(StoreDifferences(app, sweep.family), std::vector<std::string>{}) << "after a re-read";
  }

  int unreached_ = 0;  // injected faults whose call did not come in that run

  static bool Is48xx(const SweepCase& sweep) {
    return sweep.family.family == shell::DeviceFamily::k4820 ||
           sweep.family.family == shell::DeviceFamily::k4870 ||
           sweep.family.family == shell::DeviceFamily::k4890;
  }
  static std::vector<std::string> StoreDifferences(AppHarness& app, const SweepFamily& family) {
    return testing::StoreAgainstDevice(family.family, app.DeviceState(family.code));
  }
};

TEST_P(FaultSweep, EveryFailingCallEndsEnabledOrDisconnectedAndTrueToTheDevice) {
  const SweepCase& sweep = GetParam();
  if (sweep.action.depth == SweepDepth::kLongModeOnly && !SweepEveryCall()) {
    GTEST_SKIP() << "the same path as another restore; swept with KORVANE_SWEEP=all";
  }
  // Under ThreadSanitizer every case costs ten times as much; the sampled rows (every
  // family's arrival read and the 4820's first writes) keep the threads of the fault paths
  // covered there, the other suites sweep the rest.
  if (SweepMode("sampled") && sweep.action.depth != SweepDepth::kSampled) {
    GTEST_SKIP() << "swept in the other suites; KORVANE_SWEEP=sampled runs the sampled rows";
  }
  const auto calls = CountCalls(sweep);
  ASSERT_FALSE(calls.empty()) << "the action called no entry point";
  int injections = 0;
  for (const auto& [entry, count] : calls) {
    if (!SweepEveryCall() && sweep.action.depth == SweepDepth::kEnds && IsGetter(entry)) continue;
    for (int64_t index : SweptIndices(count, sweep.action.depth)) {
      Inject(sweep, entry, index, /*unplug=*/false);
      Inject(sweep, entry, index, /*unplug=*/true);
      injections += 2;
      if (HasFatalFailure()) return;
    }
  }
  std::printf("%s %s: %zu entry points, %d not reached, %d injected faults\n", sweep.family.code,
              sweep.action.name, calls.size(), unreached_, injections);
  EXPECT_LE(unreached_ * 2, injections) << "most injected faults were not reached";
}

void PrintTo(const SweepCase& sweep, std::ostream* out) {
  *out << sweep.family.code << " " << sweep.action.name;
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info) {
  std::string name = std::string(info.param.family.code) + "_" + info.param.action.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, FaultSweep, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace korvane::reliability
