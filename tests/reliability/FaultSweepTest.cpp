// Fault-injection sweep over every family: for each way the program talks to a device (the
// read of a device that arrives, and each change the 4820 page writes), it finds the entry
// points the program calls and how often (counting rules of the simulator), then makes each
// call fail in turn - with a refusal, and separately with the device gone from that call on.
// The program must not crash or hang, the page must end enabled exactly while it is
// connected, a refused write must not be shown as done (4820: the page shows what the mouse
// holds), and once the faults are gone a re-read must connect the page again and (4820) show
// what the device holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/MouseConfig4820.h"
#include "devicelib/EntryPoints27Q.h"
#include "devicelib/EntryPoints27QDriver.h"
#include "devicelib/EntryPoints4820.h"
#include "devicelib/EntryPoints4870.h"
#include "devicelib/EntryPoints4890.h"
#include "devicelib/EntryPointsK58.h"
#include "pages/CMouse48xxPage.h"
#include "shell/FamilyRegistry.h"
#include "tests/integration/AppHarness.h"
#include "tests/integration/Mouse4820StoreCheck.h"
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
  int combo_index;  // row of "device_combo" that shows the page
  std::vector<std::string> entry_points;
};

// What the sweep makes happen while faults wait: called on a started program whose page is
// shown; returns false when the action could not be performed at all.
struct SweepAction {
  const char* name;
  std::function<bool(AppHarness&, const SweepFamily&)> act;
  bool needs_page_shown = true;  // the action clicks on the family's page
};

struct SweepCase {
  SweepFamily family;
  SweepAction action;
};

bool Rearrive(AppHarness& app, const SweepFamily& family) {
  app.Unplug(family.code);
  app.SendDeviceRemoval();
  app.Pump();
  app.Plug(family.code);
  app.SendDeviceArrival();
  return true;
}

bool ClickTab(AppHarness& app, const char* tab, const char* control) {
  return app.Click(tab) && app.WaitForTransfers() && app.Click(control);
}

// The device arrives and is read (the read of the start and of every arrival).
const SweepAction kArrivalRead{
    "arrival read",
    [](AppHarness& app, const SweepFamily& family) { return Rearrive(app, family); }, false};

// The changes the 4820 page writes, one per write code a user reaches.
const std::vector<SweepAction> kWrites4820 = {
    {"profile 2", [](AppHarness& app, const SweepFamily&) { return app.Click("profile2_4820"); }},
    {"stage count 6",
     [](AppHarness& app, const SweepFamily&) {
       return app.PickComboItem("result_DPI_count_setting_4820", 5);
     }},
    {"stage 3 step",
     [](AppHarness& app, const SweepFamily&) {
       const bool dragged = app.Driver().DragSlider(app.Frame(), "result_DPI3_slider_4820", 120);
       app.Pump();
       return dragged;
     }},
    {"report rate 250",
     [](AppHarness& app, const SweepFamily&) {
       return app.Click("result_report_icon_rate2_4820");
     }},
    {"rainbow lighting",
     [](AppHarness& app, const SweepFamily&) {
       return ClickTab(app, "led_Settings_4820", "result_LED_mode_rainbow_4820");
     }},
    {"fire slot 2 shots",
     [](AppHarness& app, const SweepFamily&) {
       if (!ClickTab(app, "advanced_Settings_4820", "result_fire_count2_4820")) return false;
       auto& driver = app.Driver();
       const bool typed = driver.PressKey(app.Frame(), toolkit::kVkA, toolkit::kModControl) &&
                          driver.TypeText(app.Frame(), "12") &&
                          driver.PressKey(app.Frame(), toolkit::kVkTab);
       app.Pump();
       return typed;
     }},
    {"restore default 3",
     [](AppHarness& app, const SweepFamily&) {
       return ClickTab(app, "advanced_Settings_4820", "reset_data_4820_3");
     }},
};

const std::vector<SweepFamily>& Families() {
  static const std::vector<SweepFamily> families = {
      {"k58", shell::DeviceFamily::kK58, 0, {KORVANE_ENTRY_POINTS_K58(KORVANE_SWEEP_NAME)}},
      {"27q", shell::DeviceFamily::k27Q, 1, {KORVANE_ENTRY_POINTS_27Q(KORVANE_SWEEP_NAME)}},
      {"27q-driver",
       shell::DeviceFamily::k27QDriver,
       2,
       {KORVANE_ENTRY_POINTS_27Q_DRIVER(KORVANE_SWEEP_NAME)}},
      {"4820", shell::DeviceFamily::k4820, 3, {KORVANE_ENTRY_POINTS_4820(KORVANE_SWEEP_NAME)}},
      {"4870", shell::DeviceFamily::k4870, 4, {KORVANE_ENTRY_POINTS_4870(KORVANE_SWEEP_NAME)}},
      {"4890", shell::DeviceFamily::k4890, 5, {KORVANE_ENTRY_POINTS_4890(KORVANE_SWEEP_NAME)}},
  };
  return families;
}

std::vector<SweepCase> Cases() {
  std::vector<SweepCase> cases;
  for (const SweepFamily& family : Families()) {
    cases.push_back({family, kArrivalRead});
    if (family.family == shell::DeviceFamily::k4820) {
      for (const SweepAction& write : kWrites4820) cases.push_back({family, write});
    }
  }
  return cases;
}

// The call indices swept of an entry point called `calls` times: all of the first four, then
// the middle and the last (a read calls some getters once per button of every profile).
std::vector<int64_t> SweptIndices(int64_t calls) {
  std::vector<int64_t> indices;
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
    if (!app.Plug(sweep.family.code) || !app.Start()) return false;
    if (!sweep.action.needs_page_shown) return true;
    return app.PickComboItem("device_combo", sweep.family.combo_index) && app.WaitForTransfers();
  }

  pages::CDevicePage& Page(AppHarness& app, const SweepFamily& family) {
    return *app.Page(family.family);
  }

  // Idle: no transfer, no reset awaited, and the page enabled exactly while connected.
  bool Settled(AppHarness& app, const SweepFamily& family) {
    pages::CDevicePage& page = Page(app, family);
    auto* mouse = static_cast<pages::CMouse48xxPage*>(page.GetInterface("Mouse48xxPage"));
    const std::string container(shell::InfoOf(family.family).identity.container_name);
    return app.WaitUntil(
        [&] {
          return !app.Frame().TransferRunning() && !app.Frame().TransferThreadAlive() &&
                 (mouse == nullptr || !mouse->WaitingForReset()) &&
                 app.Enabled(container) == (page.Connected() != 0);
        },
        std::chrono::seconds(20));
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
    EXPECT_TRUE(Settled(app, sweep.family));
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
    ASSERT_TRUE(Settled(app, sweep.family)) << "hang, or a page enabled while not connected";
    EXPECT_GE(app.DeviceState(sweep.family.code)["faults"][0].value("fired", 0), 1)
        << "the fault was not reached";

    // A refused write is never shown as done: a connected page shows what the device holds.
    // (A refused read keeps the value read before, as every read of the program does; the
    // re-read below brings the new one.)
    pages::CDevicePage& page = Page(app, sweep.family);
    const bool write =
        entry.find("Set") != std::string::npos || entry.find("Write") != std::string::npos;
    if (write && Is4820(sweep) && page.Connected() != 0) {
      EXPECT_EQ(StoreDifferences(app), std::vector<std::string>{}) << "right after the action";
    }

    // Faults gone, the device plugged in again: the page connects and shows the device.
    app.Devices().ClearFaults(sweep.family.code);
    Rearrive(app, sweep.family);
    ASSERT_TRUE(Settled(app, sweep.family));
    if (page.Connected() == 0) {
      // The device was away for a reset a write started; it is back now.
      app.WaitUntil([&] { return app.DeviceState(sweep.family.code).value("present", false); },
                    std::chrono::seconds(10));
      app.SendDeviceArrival();
      ASSERT_TRUE(Settled(app, sweep.family));
    }
    ASSERT_NE(page.Connected(), 0) << "the page does not connect again";
    if (Is4820(sweep)) {
      EXPECT_EQ(StoreDifferences(app), std::vector<std::string>{}) << "after a re-read";
    }
  }

  static bool Is4820(const SweepCase& sweep) {
    return sweep.family.family == shell::DeviceFamily::k4820;
  }
  static std::vector<std::string> StoreDifferences(AppHarness& app) {
    return testing::StoreAgainstDevice(config::MouseConfig4820::Instance(),
                                       app.DeviceState("4820"));
  }
};

TEST_P(FaultSweep, EveryFailingCallEndsEnabledOrDisconnectedAndTrueToTheDevice) {
  const SweepCase& sweep = GetParam();
  const auto calls = CountCalls(sweep);
  ASSERT_FALSE(calls.empty()) << "the action called no entry point";
  int injections = 0;
  for (const auto& [entry, count] : calls) {
    for (int64_t index : SweptIndices(count)) {
      Inject(sweep, entry, index, /*unplug=*/false);
      Inject(sweep, entry, index, /*unplug=*/true);
      injections += 2;
      if (HasFatalFailure()) return;
    }
  }
  std::printf("%s %s: %zu entry points, %d injected faults\n", sweep.family.code, sweep.action.name,
              calls.size(), injections);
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
