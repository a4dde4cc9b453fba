// The monkey run: the whole application (AppHarness) with all six simulated devices, driven by
// thousands of random user actions found generically in the window (any visible, enabled,
// clickable control; edits, sliders, combos), modal dialogs answered at random, and devices
// plugged, unplugged, pressed and made to fail. A fixed seed replays a run exactly.
//
//   korvane_monkey [--seed N] [--actions N] [--verbose]   exit 0 when every invariant held
//   (--verbose prints every action as it is done)
//
// Invariants, checked after every action once the program is idle again:
//   - no crash (and, in a sanitizer build, no report), no hang: the loop is idle and no
//     transfer runs within 20 s of an action;
//   - a page is enabled only while its device is connected, and never while the device is
//     unplugged and its removal has been handled;
//   - at the end, with every fault cleared and each device read again, each page shows what
//     its device holds.
// Any failure prints the seed and the action that broke it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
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
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/UIMessages.h"

namespace korvane::reliability {
namespace {

using testing::AppHarness;
using toolkit::CControlUI;
using toolkit::CWindowWnd;
using toolkit::TestDriver;

#define KORVANE_MONKEY_NAME(name, params) #name,

// The simulated families by their korvane-devsim code, with the names their library exports
// (the entry points a random fault can hit).
struct MonkeyFamily {
  const char* code;
  shell::DeviceFamily family;
  std::vector<std::string> entry_points;
};

const std::vector<MonkeyFamily>& Families() {
  static const std::vector<MonkeyFamily> families = {
      {"k58", shell::DeviceFamily::kK58, {KORVANE_ENTRY_POINTS_K58(KORVANE_MONKEY_NAME)}},
      {"27q", shell::DeviceFamily::k27Q, {KORVANE_ENTRY_POINTS_27Q(KORVANE_MONKEY_NAME)}},
      {"27q-driver",
       shell::DeviceFamily::k27QDriver,
       {KORVANE_ENTRY_POINTS_27Q_DRIVER(KORVANE_MONKEY_NAME)}},
      {"4820", shell::DeviceFamily::k4820, {KORVANE_ENTRY_POINTS_4820(KORVANE_MONKEY_NAME)}},
      {"4870", shell::DeviceFamily::k4870, {KORVANE_ENTRY_POINTS_4870(KORVANE_MONKEY_NAME)}},
      {"4890", shell::DeviceFamily::k4890, {KORVANE_ENTRY_POINTS_4890(KORVANE_MONKEY_NAME)}},
  };
  return families;
}

// The main window's close button ends the program, so the monkey leaves it for the very end
// (the last action closes the window that way). Every other control is fair game.
constexpr char kMainCloseButton[] = "closebtn";

// Results a refused call reports: failure, no configuration, absent, busy.
constexpr int32_t kFaultResults[] = {1, static_cast<int32_t>(0x8000FFFF),
                                     static_cast<int32_t>(0x8007048F),
                                     static_cast<int32_t>(0x800700AA)};

// What a click can reach in a window: every visible, enabled control is aimed at (its
// centre), and the control the hit-test finds there is what the click lands on - counted
// once, however many containers around it lead to it.
std::vector<CControlUI*> ClickableControls(TestDriver& driver, CWindowWnd& window) {
  std::vector<CControlUI*> found;
  toolkit::CPaintManagerUI* manager = TestDriver::ManagerOf(window);
  if (manager == nullptr || manager->GetRoot() == nullptr) return found;
  manager->GetRoot()->FindControl(
      [](CControlUI* control, void* data) -> CControlUI* {
        static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
        return nullptr;
      },
      &found, toolkit::kFindVisible | toolkit::kFindEnabled);
  std::vector<CControlUI*> targets;
  for (CControlUI* control : found) {
    if (!driver.IsClickable(window, control)) continue;
    CControlUI* hit = manager->FindControl(driver.CentreOf(control));
    if (hit != nullptr && std::find(targets.begin(), targets.end(), hit) == targets.end()) {
      targets.push_back(hit);
    }
  }
  return targets;
}

class Monkey {
 public:
  Monkey(unsigned seed, int actions, bool verbose)
      : seed_(seed), actions_(actions), verbose_(verbose), random_(seed) {}

  int Run() {
    for (const MonkeyFamily& family : Families()) {
      if (!app_.Plug(family.code)) return Fail(std::string("cannot plug ") + family.code);
      plugged_.push_back(true);
    }
    if (!app_.Start()) return Fail("the application did not start");
    for (step_ = 1; step_ <= actions_; ++step_) {
      last_action_ = "";
      RandomAction();
      if (verbose_) std::fprintf(stderr, "%d: %s\n", step_, last_action_.c_str());
      app_.Pump();
      // A minimised window comes back as the user brings it back from the task bar.
      if (app_.Frame().IsMinimized()) {
        app_.Frame().SendMessage(toolkit::kWmSysCommand, toolkit::kScRestore);
        app_.Pump();
      }
      if (!Settle()) return Fail("hang: the program was not idle within 20 s");
      if (std::string broken = CheckPages(); !broken.empty()) return Fail(broken);
    }
    return Finish();
  }

 private:
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  void RandomAction() {
    const int roll = Pick(100);
    if (roll < 55) {
      ClickSomething(app_.Frame());
    } else if (roll < 63) {
      TypeSomewhere();
    } else if (roll < 69) {
      DragSomeSlider();
    } else if (roll < 75) {
      PickSomeCombo();
    } else if (roll < 80) {
      last_action_ = "time passes";
      app_.Driver().AdvanceTime(static_cast<uint64_t>(Pick(3000)));
    } else {
      DeviceAction();
    }
  }

  // Queues an answer for a modal window the next action may open (one at a time, so the
  // queue never grows when no modal opens).
  void ArmModal() {
    if (app_.Driver().PendingModalActions() > 0) return;
    app_.Driver().OnNextModal([this](TestDriver& driver, CWindowWnd& modal) {
      (void)driver;
      AnswerModal(modal);
    });
  }

  void AnswerModal(CWindowWnd& modal) {
    ++modals_;
    // File dialogs are only cancelled: the monkey must not write files outside its folders.
    const bool file_dialog = modal.GetWindowClassName() == "FileDialog";
    const int clicks = file_dialog ? 0 : Pick(4);
    for (int i = 0; i < clicks && modal.GetHWND() != toolkit::kNullWindow; ++i) {
      ArmModal();
      ClickSomething(modal);
      app_.Driver().PumpUntilIdle();
    }
    if (modal.GetHWND() != toolkit::kNullWindow) {
      modal.Close(Chance(50) ? toolkit::kIdOk : toolkit::kIdCancel);
    }
  }

  void ClickSomething(CWindowWnd& window) {
    std::vector<CControlUI*> controls = ClickableControls(app_.Driver(), window);
    if (&window == &app_.Frame()) {
      std::erase_if(controls, [](CControlUI* c) { return c->GetName() == kMainCloseButton; });
    }
    if (controls.empty()) {
      last_action_ = "(nothing to click in " + window.GetWindowClassName() +
                     (window.IsVisible() ? "" : ", hidden") +
                     (window.IsInputEnabled() ? "" : ", input disabled") +
                     (window.IsMinimized() ? ", minimised" : "") + ")";
      return;
    }
    CControlUI* control = controls[static_cast<size_t>(Pick(static_cast<int>(controls.size())))];
    last_action_ = "click " + control->GetName() + " (" + control->GetClass() + ")";
    ++clicks_;
    ArmModal();
    if (Chance(10)) {
      app_.Driver().DoubleClick(window, control->GetName());
    } else if (Chance(5)) {
      app_.Driver().Wheel(window, control->GetName(), Pick(7) - 3);
    } else {
      app_.Driver().ClickControl(window, control);
    }
  }

  template <class T>
  std::vector<T*> VisibleOfKind(const char* kind) {
    std::vector<T*> result;
    for (CControlUI* control : ClickableControls(app_.Driver(), app_.Frame())) {
      if (control->GetName().empty()) continue;
      if (auto* typed = static_cast<T*>(control->GetInterface(kind))) result.push_back(typed);
    }
    return result;
  }

  void TypeSomewhere() {
    auto edits = VisibleOfKind<CControlUI>("Edit");
    if (edits.empty()) return;
    CControlUI* edit = edits[static_cast<size_t>(Pick(static_cast<int>(edits.size())))];
    static const char* const kTexts[] = {"0",   "1",   "12", "255", "65535", "99999",
                                         "-1",  "abc", "",   " ",   "3.5",   "\xC3\xA9t\xC3\xA9",
                                         "1e9", "007"};
    const std::string text = kTexts[Pick(static_cast<int>(std::size(kTexts)))];
    last_action_ = "type '" + text + "' into " + edit->GetName();
    ArmModal();
    app_.Driver().ReplaceText(app_.Frame(), edit->GetName(), text);
    if (Chance(70)) app_.Driver().PressKey(app_.Frame(), toolkit::kVkReturn);
  }

  void DragSomeSlider() {
    auto sliders = VisibleOfKind<toolkit::CSliderUI>("Slider");
    if (sliders.empty()) return;
    auto* slider = sliders[static_cast<size_t>(Pick(static_cast<int>(sliders.size())))];
    const int span = slider->GetMaxValue() - slider->GetMinValue();
    const int value = slider->GetMinValue() + (span > 0 ? Pick(span + 1) : 0);
    last_action_ = "drag " + slider->GetName() + " to " + std::to_string(value);
    ArmModal();
    app_.Driver().DragSlider(app_.Frame(), slider->GetName(), value);
  }

  void PickSomeCombo() {
    auto combos = VisibleOfKind<toolkit::CComboUI>("Combo");
    if (combos.empty()) return;
    auto* combo = combos[static_cast<size_t>(Pick(static_cast<int>(combos.size())))];
    if (combo->GetCount() == 0) return;
    const int index = Pick(combo->GetCount());
    last_action_ = "pick item " + std::to_string(index) + " of " + combo->GetName();
    ArmModal();
    app_.Driver().PickComboItem(app_.Frame(), combo->GetName(), index);
  }

  void DeviceAction() {
    const size_t slot = static_cast<size_t>(Pick(static_cast<int>(Families().size())));
    const MonkeyFamily& family = Families()[slot];
    const int roll = Pick(100);
    ArmModal();
    if (roll < 20) {
      last_action_ = std::string(plugged_[slot] ? "unplug " : "plug ") + family.code;
      if (plugged_[slot]) {
        app_.Unplug(family.code);
        plugged_[slot] = false;
        app_.SendDeviceRemoval();
      } else {
        app_.Plug(family.code);
        plugged_[slot] = true;
        app_.SendDeviceArrival();
      }
    } else if (roll < 55) {
      const bool profile = Chance(50);
      const int number = 1 + Pick(profile ? 3 : 7);
      last_action_ = std::string("press ") + family.code + (profile ? " profile " : " stage ") +
                     std::to_string(number);
      app_.Devices().Press(family.code, profile ? "profile" : "stage", number);
    } else if (roll < 85) {
      devsim::FaultOptions fault;
      fault.result = kFaultResults[Pick(static_cast<int>(std::size(kFaultResults)))];
      fault.after = Pick(3);
      fault.times = 1 + Pick(3);
      const std::string& entry = family.entry_points[static_cast<size_t>(
          Pick(static_cast<int>(family.entry_points.size())))];
      last_action_ = "fault " + entry + " result " + std::to_string(fault.result);
      app_.Devices().Fault(family.code, entry, fault);
    } else {
      last_action_ = std::string("clear faults of ") + family.code;
      app_.Devices().ClearFaults(family.code);
    }
  }

  bool Settle() {
    return app_.WaitUntil(
        [&] { return !app_.Frame().TransferRunning() && !app_.Frame().TransferThreadAlive(); },
        std::chrono::seconds(20));
  }

  // Page states that must hold whenever the program is idle.
  std::string CheckPages() {
    for (size_t slot = 0; slot < Families().size(); ++slot) {
      const MonkeyFamily& family = Families()[slot];
      pages::CDevicePage* page = app_.Page(family.family);
      if (page == nullptr) continue;
      const std::string container(shell::InfoOf(family.family).identity.container_name);
      const bool enabled = app_.Enabled(container);
      if (enabled && page->Connected() == 0) {
        return container + " is enabled while its device is not connected";
      }
      if (enabled && !plugged_[slot]) {
        return container + " is enabled after its device was unplugged";
      }
    }
    return {};
  }

  int Finish() {
    for (const MonkeyFamily& family : Families()) app_.Devices().ClearFaults(family.code);
    // The user waits a moment first: a page still waiting for a device's reset (which a
    // fault or an unplug may have cut short) gives up on it by then, as its timer says. The
    // loop's timers run on virtual time, so the wait is made explicit.
    app_.Driver().AdvanceTime(pages::CMouse48xxPage::kResetWaitMs + 1);
    app_.Pump();
    for (const MonkeyFamily& family : Families()) {
      if (const int failed = ReReadAndCompare(family)) return failed;
    }
    // Last, the user closes the program.
    last_action_ = "close the main window";
    if (!app_.Click(kMainCloseButton)) return Fail("the close button cannot be clicked");
    app_.Pump();
    if (app_.Frame().IsWindow()) return Fail("the main window is still open after its close");
    std::printf(
        "monkey: seed %u, %d actions (%d clicks, %d modal windows answered), all "
        "invariants held\n",
        seed_, actions_, clicks_, modals_);
    return 0;
  }

  // A final re-read of one family with nothing failing any more: its page connects and
  // shows what the device holds.
  int ReReadAndCompare(const MonkeyFamily& family) {
    last_action_ = std::string("final re-read of the ") + family.code;
    app_.Unplug(family.code);
    app_.SendDeviceRemoval();
    app_.Pump();
    if (!Settle()) return Fail("hang after the final unplug");
    app_.Plug(family.code);
    app_.SendDeviceArrival();
    app_.Pump();
    if (!Settle()) return Fail("hang in the final re-read");
    // The device may still come back from a reset a write started.
    pages::CDevicePage* page = app_.Page(family.family);
    app_.WaitUntil([&] { return page->Connected() != 0; }, std::chrono::seconds(10));
    if (page->Connected() == 0) {
      app_.SendDeviceArrival();
      app_.Pump();
      if (!Settle()) return Fail("hang in the final re-read");
    }
    if (page->Connected() == 0) return Fail("the page does not connect after the run");
    const auto differences =
        testing::StoreAgainstDevice(family.family, app_.DeviceState(family.code));
    if (!differences.empty()) {
      std::string text = "the page differs from the device after a re-read:";
      for (const auto& line : differences) text += "\n  " + line;
      return Fail(text);
    }
    return 0;
  }

  int Fail(const std::string& what) {
    std::fprintf(stderr, "monkey: FAILED at action %d of seed %u (%s): %s\n", step_, seed_,
                 last_action_.c_str(), what.c_str());
    std::fprintf(stderr, "replay: korvane_monkey --seed %u --actions %d\n", seed_, step_);
    return 1;
  }

  unsigned seed_;
  int actions_;
  bool verbose_;
  std::mt19937 random_;
  AppHarness app_;
  std::vector<bool> plugged_;
  int step_ = 0;
  std::string last_action_;
  int clicks_ = 0;
  int modals_ = 0;
};

// Links the monkey clicks would start the desktop's browser: a stand-in "xdg-open" first on
// PATH takes them instead (the folder is left to the temporary folder's cleaning).
void ShadowShellOpen() {
  std::string folder = (std::filesystem::temp_directory_path() / "korvane-monkey-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return;
  const std::filesystem::path stand_in = std::filesystem::path(folder) / "xdg-open";
  std::ofstream(stand_in) << "#!/bin/sh\nexit 0\n";
  std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  setenv("PATH", (folder + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
}

}  // namespace
}  // namespace korvane::reliability

int main(int argc, char** argv) {
  unsigned seed = std::random_device{}();
  int actions = 2000;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "usage: korvane_monkey [--seed N] [--actions N] [--verbose]\n");
      return 2;
    }
    if (std::strcmp(argv[i], "--seed") == 0) {
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (std::strcmp(argv[i], "--actions") == 0) {
      actions = std::atoi(argv[i + 1]);
    } else {
      std::fprintf(stderr, "usage: korvane_monkey [--seed N] [--actions N] [--verbose]\n");
      return 2;
    }
    ++i;
  }
  korvane::reliability::ShadowShellOpen();
  std::printf("monkey: seed %u, %d actions\n", seed, actions);
  std::fflush(stdout);
  return korvane::reliability::Monkey(seed, actions, verbose).Run();
}
