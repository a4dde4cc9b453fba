// The macro model run: seeded random sequences of what a user does with macros, run on the
// whole application (AppHarness) for every macro manager (the rows of MacroModelFamilies.h),
// with the promise checked after every action against the simulated device and the files:
//
//   - every button that plays a stored macro plays the macro whose name the page shows for
//     it, and that macro's bytes in the device equal its entry in the macro file or group;
//   - nothing the user made disappears except by the user's own delete, and buttons keep
//     their macros; a change the device refused is told, and the file, the device and the
//     buttons then agree on the old state;
//   - recording captures desktop input only while the record button shows "recording" and
//     the user can reach it.
//
// A failing sequence is shrunk (actions dropped one at a time while it still fails the same
// check) and printed with the command that replays it.
//
//   korvane_macro_model [--family ROW]... [--seed N] [--steps N] [--sequences N]
//                       [--seconds S] [--shrink-seconds S] [--all-checks] [--verbose]
//
// Sequence k of a row runs seed N + k (N random unless given).
//
// Without --seconds the budget is $KORVANE_MACRO_MODEL_SECONDS, else 45 s, shared by the rows.
// A row's known faults (named checks) are skipped unless --all-checks is given.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "config/KeyboardConfigK58.h"
#include "devicelib/EntryPoint.h"
#include "devicelib/EntryPoints27Q.h"
#include "devicelib/EntryPoints27QDriver.h"
#include "devicelib/EntryPoints4820.h"
#include "devicelib/EntryPoints4870.h"
#include "devicelib/EntryPoints4890.h"
#include "devicelib/EntryPointsK58.h"
#include "macros/MacroFamilyLayout.h"
#include "pages/CDevicePage.h"
#include "pages/CMouse48xxPage.h"
#include "pages/macro/MacroListUI.h"
#include "platform/FakeInputSource.h"
#include "shell/FamilyRegistry.h"
#include "tests/integration/AppHarness.h"
#include "tests/reliability/MacroModelFamilies.h"
#include "tests/reliability/MacroModelPromise.h"
#include "tests/reliability/MacroModelState.h"
#include "toolkit/CListUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/CTreeViewUI.h"
#include "toolkit/UIMessages.h"

namespace korvane::reliability {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::AppHarness;
using toolkit::CWindowWnd;
using toolkit::TestDriver;

#define KORVANE_MODEL_NAME(name, params) #name,

// The entry points of a family that a random fault may hit: those that carry macros, keys
// or a whole write.
std::vector<std::string> FaultEntryPoints(assign::DeviceFamily family) {
  std::vector<std::string> all;
  switch (family) {
    case assign::DeviceFamily::k4820:
      all = {KORVANE_ENTRY_POINTS_4820(KORVANE_MODEL_NAME)};
      break;
    case assign::DeviceFamily::k4870:
      all = {KORVANE_ENTRY_POINTS_4870(KORVANE_MODEL_NAME)};
      break;
    case assign::DeviceFamily::k4890:
      all = {KORVANE_ENTRY_POINTS_4890(KORVANE_MODEL_NAME)};
      break;
    case assign::DeviceFamily::k27Q:
      all = {KORVANE_ENTRY_POINTS_27Q(KORVANE_MODEL_NAME)};
      break;
    case assign::DeviceFamily::k27QDriver:
      all = {KORVANE_ENTRY_POINTS_27Q_DRIVER(KORVANE_MODEL_NAME)};
      break;
    case assign::DeviceFamily::kK58:
      all = {KORVANE_ENTRY_POINTS_K58(KORVANE_MODEL_NAME)};
      break;
  }
  std::vector<std::string> picked;
  for (const std::string& name : all) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("macro") != std::string::npos || lower.find("key") != std::string::npos ||
        lower.find("write") != std::string::npos)
      picked.push_back(name);
  }
  return picked;
}

// ---- actions ----------------------------------------------------------------------------------

enum class Act {
  kNewMacro,
  kNewGroup,
  kRecord,
  kRecordThenUnplug,
  kInsertStep,
  kEditStep,
  kDeleteStep,
  kLoop,
  kRename,
  kDeleteMacro,
  kExportImportOne,
  kExportImportAll,
  kAssign,
  kOtherFunction,
  kNoChoice,
  kReRead,
  kReplug,
  kRestart,
  kFault,
  kDesktopInput,
};

// One user action; its numbers choose among what the program shows when it is done, so a
// sequence stays meaningful when actions before it are dropped.
struct Action {
  Act act;
  int a;
  int b;
  int c;
};

// Names a user might type: some differ only in case, one is empty, one too long for 48xx.
const char* const kNames[] = {"Jump", "jump", "Reload", "Mail", "Spray", "A", "", "LongName9"};
const char* const kGroups[] = {"Game", "Work", "game"};

struct Weight {
  Act act;
  int weight;
};

std::vector<Weight> WeightsFor(ModelPanel panel) {
  std::vector<Weight> weights = {
      {Act::kNewMacro, 12},        {Act::kRecord, 6},      {Act::kInsertStep, 10},
      {Act::kEditStep, 5},         {Act::kDeleteStep, 4},  {Act::kLoop, 4},
      {Act::kRename, 6},           {Act::kDeleteMacro, 4}, {Act::kExportImportOne, 3},
      {Act::kExportImportAll, 2},  {Act::kAssign, 14},     {Act::kOtherFunction, 6},
      {Act::kNoChoice, 2},         {Act::kReRead, 3},      {Act::kReplug, 4},
      {Act::kRestart, 4},          {Act::kFault, 6},       {Act::kDesktopInput, 2},
      {Act::kRecordThenUnplug, 2},
  };
  if (panel == ModelPanel::kFolder4820) weights.push_back({Act::kNewGroup, 4});
  return weights;
}

// Parts of the generator that can be left out (--without), to look past a fault already known.
struct Without {
  bool empty_names = false;       // "empty-names": no name is typed empty
  bool case_names = false;        // "case-names": no name differs from another only in case
  bool unplug_recording = false;  // "unplug-recording": no unplug while recording
  bool faults = false;            // "faults": no device fault
  bool restarts = false;          // "restarts": no restart of the program
};

std::vector<Action> Generate(ModelPanel panel, unsigned seed, int steps, const Without& without) {
  std::mt19937 random(seed);
  std::vector<Weight> weights = WeightsFor(panel);
  std::erase_if(weights, [&](const Weight& w) {
    return (without.unplug_recording && w.act == Act::kRecordThenUnplug) ||
           (without.faults && w.act == Act::kFault) || (without.restarts && w.act == Act::kRestart);
  });
  int total = 0;
  for (const Weight& w : weights) total += w.weight;
  std::vector<Action> actions;
  for (int i = 0; i < steps; ++i) {
    int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
    Act act = weights.front().act;
    for (const Weight& w : weights) {
      if (roll < w.weight) {
        act = w.act;
        break;
      }
      roll -= w.weight;
    }
    const auto number = [&] { return std::uniform_int_distribution<int>(0, 9999)(random); };
    Action action{act, number(), number(), number()};
    // The names are chosen by a and b: move a choice off the names left out.
    for (int* choice : {&action.a, &action.b}) {
      const std::string name = kNames[*choice % std::size(kNames)];
      if ((without.empty_names && name.empty()) || (without.case_names && name == "jump"))
        *choice += 2;
    }
    actions.push_back(action);
  }
  return actions;
}

// ---- one run of a sequence --------------------------------------------------------------------

struct Failure {
  int at = -1;  // index of the action after which a check failed; -1: none
  std::string check;
  std::string text;
  std::vector<std::string> done;  // what each action did, in words
  bool failed() const { return at >= 0; }
};

struct RunOptions {
  bool verbose = false;
  bool all_checks = false;
};

class ModelRun {
 public:
  ModelRun(const ModelFamily& row, RunOptions options)
      : row_(row),
        options_(options),
        promise_(row, options.all_checks),
        code_(shell::InfoOf(row.family).identity.code),
        entry_points_(FaultEntryPoints(row.family)) {}

  Failure Run(const std::vector<Action>& actions) {
    AppHarness::ResetProcessState();
    AppHarness app(HarnessOptions());
    app_ = &app;
    Failure failure;
    const auto fail = [&](int at, const std::string& check, const std::string& text) {
      failure.at = at;
      failure.check = check;
      failure.text = text;
      failure.done = done_;
      app_ = nullptr;
      return failure;
    };
    if (!app.Plug(row_.device) || !app.Start() || !OpenPanel())
      return fail(0, kCheckRunning, "the program did not start with the " + row_.device);
    ModelState before = ReadModelState(row_, app);
    bool fault_seen = false;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      warnings_.clear();
      check_failure_.clear();
      run_failure_.clear();
      Intent intent;
      intent.pending_buttons = pending_buttons_;
      intent.pending_deleted = pending_deleted_;
      const std::string words = Do(actions[i], before, intent);
      done_.push_back(words);
      if (options_.verbose) std::fprintf(stderr, "  %zu: %s\n", i + 1, words.c_str());
      if (!Settle()) return fail(static_cast<int>(i), kCheckRunning, "not idle within 20 s");
      const bool fault_fired = ClearFault();
      fault_seen |= fault_fired;
      if (!run_failure_.empty()) return fail(static_cast<int>(i), kCheckRunning, run_failure_);
      if (!check_failure_.empty() && !promise_.Known(kCheckRecording))
        return fail(static_cast<int>(i), kCheckRecording, check_failure_);
      if (app.Driver().UnhandledModals() > unhandled_)
        return fail(static_cast<int>(i), kCheckRunning, "a window was left unanswered");
      // The user looks at the buttons: their names show in the profile's section.
      ShowButtons(before);
      ModelState after = ReadModelState(row_, app);
      if (options_.verbose) Describe(after);
      // A write the device refused, told, leaves the changes waiting for the next write;
      // a write it took delivers them all.
      if (wrote_) undelivered_ = fault_fired && !warnings_.empty();
      if (auto broken = promise_.Check(before, after, intent, fault_fired, !warnings_.empty(),
                                       fault_seen, undelivered_)) {
        return fail(static_cast<int>(i), broken->check, broken->text);
      }
      NotePending(intent, before, after);
      if (!intent.deleted.empty() && undelivered_) pending_deleted_.push_back(intent.deleted);
      if (wrote_ && !undelivered_) pending_deleted_.clear();
      before = std::move(after);
    }
    app_ = nullptr;
    return failure;
  }

 private:
  // ---- the program -----------------------------------------------------------------------------

  AppHarness::Options HarnessOptions() const {
    AppHarness::Options options;
    // The folder panel: the page skin names it, and the page records macro view kind 1.
    if (row_.panel == ModelPanel::kFolder4820) {
      options.skin_edits.push_back(
          {"MousePage_4820.xml", "MacroSettingFilePage_4820", "MacroSettingFolderPage_4820"});
    }
    return options;
  }

  std::string Name(const std::string& base) const {
    return code_.empty() || row_.panel == ModelPanel::kKeyboard ? base : base + "_" + code_;
  }
  std::string MacroListName() const {
    return row_.panel == ModelPanel::kKeyboard ? "listex" : Name("Macro_Info_list");
  }
  std::string StepListName() const {
    return row_.panel == ModelPanel::kKeyboard ? "listex1" : Name("Macro_Content_list");
  }
  std::string WriteButton() const {
    switch (row_.panel) {
      case ModelPanel::kFile27Q:
        return Name("write_data");
      case ModelPanel::kKeyboard:
        return "write_data_K58";
      default:
        return {};
    }
  }
  std::string ButtonControl(int number) const {
    if (row_.panel == ModelPanel::kKeyboard)
      return config::KeyboardKeyName(static_cast<std::size_t>(number - 1));
    return "profile_key_" + code_ + "_" + std::to_string(number);
  }
  pages::CDevicePage* Page() { return app_->Page(row_.family); }

  bool OpenPanel() {
    Arm();
    if (!app_->PickComboItem("device_combo", static_cast<int>(shell::FamilySlot(row_.family))))
      return false;
    if (!Settle()) return false;
    if (row_.panel != ModelPanel::kKeyboard && !app_->Click(Name("macro_manager"))) return false;
    app_->Pump();
    // The folder row runs on the group tree, or not at all.
    if (row_.panel == ModelPanel::kFolder4820 &&
        app_->Driver().FindAs<toolkit::CTreeViewUI>(app_->Frame(), MacroListName(), "TreeView") ==
            nullptr)
      return false;
    // Export and import go through files of the run's own folder.
    pages::PageServices services = Page()->Services();
    const fs::path file = app_->Root() / "model-export.hex";
    services.choose_macro_save_file = [file] { return file.string(); };
    services.choose_macro_open_file = [file] { return file.string(); };
    Page()->SetServices(services);
    unhandled_ = app_->Driver().UnhandledModals();
    return true;
  }

  bool Settle() {
    if (!app_->WaitForTransfers(std::chrono::seconds(20))) return false;
    // A device that resets after a write comes back on its own.
    if (plugged_) {
      app_->WaitUntil([this] { return Page()->Connected() != 0; }, std::chrono::seconds(3));
      app_->WaitForTransfers(std::chrono::seconds(20));
    }
    return true;
  }

  // Every modal window goes through OnModal: message boxes are warnings the user reads and
  // confirms, other windows are answered by the plans the action queued, in order.
  using Plan = std::function<void(TestDriver&, CWindowWnd&)>;
  void Arm() {
    if (app_->Driver().PendingModalActions() > 0) return;
    app_->Driver().OnNextModal(
        [this](TestDriver& driver, CWindowWnd& window) { OnModal(driver, window); });
  }
  void OnModal(TestDriver& driver, CWindowWnd& window) {
    Arm();
    if (window.GetWindowClassName() == "SystemMessageBox") {
      driver.Click(window, "btn_ok");  // a notice ("written")
      if (window.GetHWND() != toolkit::kNullWindow) window.Close(toolkit::kIdOk);
      return;
    }
    if (toolkit::CControlUI* text = driver.Find(window, "label_display");
        window.GetWindowClassName() == "MessageBox" && text != nullptr) {
      warnings_.push_back(text->GetText());
      if (!driver.Click(window, "btn_ok")) window.Close(toolkit::kIdOk);
      return;
    }
    if (!plans_.empty()) {
      Plan plan = std::move(plans_.front());
      plans_.pop_front();
      plan(driver, window);
    }
    if (window.GetHWND() != toolkit::kNullWindow) window.Close(toolkit::kIdCancel);
  }

  void ClickOk(TestDriver& driver, CWindowWnd& window) {
    if (!driver.Click(window, Name("btn_ok"))) driver.Click(window, "btn_ok");
  }
  Plan TypeName(const std::string& name) {
    return [this, name](TestDriver& driver, CWindowWnd& dialog) {
      driver.ReplaceText(dialog, Name("result_value"), name);
      ClickOk(driver, dialog);
    };
  }
  Plan Confirm() {
    return [this](TestDriver& driver, CWindowWnd& dialog) { ClickOk(driver, dialog); };
  }
  // A step dialog: numbers in the visible boxes, a button in the combo, a key on the desktop.
  Plan StepValues(int a, int b) {
    return [this, a, b](TestDriver& driver, CWindowWnd& dialog) {
      const auto shown = [&](const std::string& name) {
        toolkit::CControlUI* control = driver.Find(dialog, name);
        return control != nullptr && control->IsVisibleInTree();
      };
      if (shown(Name("result_value")))
        driver.ReplaceText(dialog, Name("result_value"), std::to_string(a % 300));
      if (shown(Name("result_value2")))
        driver.ReplaceText(dialog, Name("result_value2"), std::to_string(b % 200 - 100));
      if (shown(Name("result_mouse_combo")))
        driver.PickComboItem(dialog, Name("result_mouse_combo"), b % 3);
      if (app_->Input().Started()) {
        const std::uint32_t vk = 0x41 + static_cast<std::uint32_t>(a % 26);
        Key(platform::kWmKeyDown, vk);
        Key(platform::kWmKeyUp, vk);
        driver.PumpUntilIdle();
      }
      ClickOk(driver, dialog);
    };
  }
  // The key dialog: a category, the item of its list with `text` (or number `index`), OK.
  Plan KeyDialog(const std::string& category, const std::string& list, const std::string& text,
                 int index) {
    return [this, category, list, text, index](TestDriver& driver, CWindowWnd& dialog) {
      if (!driver.Click(dialog, category)) return;
      int row = index;
      if (!text.empty()) row = RowWithText(driver, dialog, list, text);
      if (row < 0 || !driver.PickListItem(dialog, list, row)) return;
      ClickOk(driver, dialog);
    };
  }
  static int RowWithText(TestDriver& driver, CWindowWnd& window, const std::string& list,
                         const std::string& text) {
    toolkit::CControlUI* control = driver.Find(window, list);
    if (control == nullptr) return -1;
    if (auto* tree = static_cast<toolkit::CTreeViewUI*>(control->GetInterface("TreeView"))) {
      for (int i = 0; i < tree->GetCount(); ++i) {
        toolkit::CTreeNodeUI* node = tree->GetNode(i);
        if (node->GetTreeLevel() > 0 && node->GetText() == text) return i;
      }
      return -1;
    }
    auto* items = static_cast<toolkit::CListUI*>(control->GetInterface("List"));
    for (int i = 0; items != nullptr && i < items->GetCount(); ++i) {
      if (items->GetItemAt(i)->GetText() == text) return i;
    }
    return -1;
  }

  // Runs `body` on the window that holds the macro panel: the main window, or the keyboard's
  // manager window (opened by its button, closed with OK afterwards).
  void WithPanel(const std::function<void(CWindowWnd&)>& body) {
    if (row_.panel != ModelPanel::kKeyboard) {
      // The macro section, as the user opens it.
      if (!app_->Visible(MacroListName())) app_->Click(Name("macro_manager"));
      body(app_->Frame());
      return;
    }
    plans_.push_front([this, body](TestDriver& driver, CWindowWnd& window) {
      body(window);
      driver.PumpUntilIdle();
      if (!driver.Click(window, "okbtn")) window.Close(toolkit::kIdOk);
    });
    if (!app_->Click("macro_manager")) plans_.pop_front();
  }
  void Notify(CWindowWnd& window, const std::string& control, const std::string& type) {
    toolkit::CPaintManagerUI* manager = TestDriver::ManagerOf(window);
    toolkit::CControlUI* sender = app_->Driver().Find(window, control);
    if (manager == nullptr || sender == nullptr) return;
    manager->SendNotify(sender, type, 0, 0);
    app_->Driver().PumpUntilIdle();
  }

  // Selects the macro at `choice` among those listed; its name, or empty when none is listed.
  std::string SelectMacro(CWindowWnd& window, int choice) {
    toolkit::CControlUI* control = app_->Driver().Find(window, MacroListName());
    if (control == nullptr) return {};
    if (auto* tree = static_cast<toolkit::CTreeViewUI*>(control->GetInterface("TreeView"))) {
      std::vector<int> rows;
      for (int i = 0; i < tree->GetCount(); ++i) {
        if (tree->GetNode(i)->GetTreeLevel() > 0) rows.push_back(i);
      }
      if (rows.empty()) return {};
      const int row = rows[static_cast<std::size_t>(choice) % rows.size()];
      toolkit::CTreeNodeUI* node = tree->GetNode(row);
      // A macro of a closed group shows once its group is opened.
      if (!node->IsVisible() && node->GetParentNode() != nullptr) {
        const int group = tree->GetItemIndex(node->GetParentNode());
        app_->Driver().ToggleTreeNode(window, MacroListName(), group);
        app_->Driver().PumpUntilIdle();
      }
      if (!app_->Driver().PickListItem(window, MacroListName(), row)) return {};
      app_->Driver().PumpUntilIdle();
      return node->GetText();
    }
    auto* list = static_cast<toolkit::CListUI*>(control->GetInterface("List"));
    if (list == nullptr || list->GetCount() == 0) return {};
    const int row = choice % list->GetCount();
    if (!app_->Driver().PickListItem(window, MacroListName(), row)) return {};
    app_->Driver().PumpUntilIdle();
    return list->GetItemAt(row)->GetText();
  }
  // Selects a group of the folder panel (for a new macro), or nothing.
  void SelectGroup(CWindowWnd& window, int choice) {
    auto* tree = app_->Driver().FindAs<toolkit::CTreeViewUI>(window, MacroListName(), "TreeView");
    if (tree == nullptr) return;
    std::vector<int> rows;
    for (int i = 0; i < tree->GetCount(); ++i) {
      if (tree->GetNode(i)->GetTreeLevel() == 0 && tree->GetNode(i)->IsVisible()) rows.push_back(i);
    }
    if (rows.empty()) return;
    app_->Driver().PickListItem(window, MacroListName(),
                                rows[static_cast<std::size_t>(choice) % rows.size()]);
    app_->Driver().PumpUntilIdle();
  }
  pages::macro::MacroListUI* Steps(CWindowWnd& window) {
    return app_->Driver().FindAs<pages::macro::MacroListUI>(window, StepListName(), "MacroList");
  }
  bool SelectStep(CWindowWnd& window, int choice) {
    pages::macro::MacroListUI* steps = Steps(window);
    if (steps == nullptr || steps->RowCount() == 0) return false;
    const bool picked =
        app_->Driver().PickListItem(window, StepListName(), choice % steps->RowCount());
    app_->Driver().PumpUntilIdle();
    return picked;
  }

  void Key(std::uint32_t message, std::uint32_t vk) {
    platform::KeyboardHookEvent event;
    event.message = message;
    event.vk_code = vk;
    event.flags = message == platform::kWmKeyUp ? platform::kLlkhfUp : 0;
    event.time = (clock_ms_ += 37);
    delivered_ += app_->Input().InjectKeyboard(event) ? 1 : 0;
  }
  void Type(int keys, int seed) {
    for (int i = 0; i < keys; ++i) {
      const std::uint32_t vk = 0x41 + static_cast<std::uint32_t>((seed + i) % 26);
      Key(platform::kWmKeyDown, vk);
      Key(platform::kWmKeyUp, vk);
    }
    app_->Pump();
  }

  // Recording shows on the record button, and only there can it be stopped.
  std::string RecordingProblem(CWindowWnd& window) {
    if (!app_->Input().Started()) return {};
    toolkit::CControlUI* button = app_->Driver().Find(window, Name("recordButton"));
    const std::string busy = toolkit::CResourceManager::GetInstance().GetText("*043");
    if (button == nullptr) return "the desktop's input is observed, and no record button shows";
    if (button->GetText() != busy)
      return "the desktop's input is observed while the record button shows \"" +
             button->GetText() + "\"";
    if (!button->IsEnabledInTree() || !button->IsVisibleInTree())
      return "the desktop's input is recorded while the record button cannot be reached";
    return {};
  }

  void Replug() {
    app_->Unplug(row_.device);
    plugged_ = false;
    app_->SendDeviceRemoval();
    Settle();
    app_->Plug(row_.device);
    plugged_ = true;
    app_->SendDeviceArrival();
    Settle();
  }

  // ---- the actions -----------------------------------------------------------------------------

  std::string Do(const Action& action, const ModelState& state, Intent& intent) {
    plans_.clear();
    wrote_ = false;
    Arm();
    std::string words = DoAction(action, state, intent);
    const std::string write = WriteButton();
    // A recording ended by the unplug is the user's edit like any other: the write after the
    // device is back brings it there.
    const bool writes = action.act != Act::kRestart && action.act != Act::kReplug &&
                        action.act != Act::kReRead && action.act != Act::kFault;
    if (!write.empty() && writes && plugged_ && app_->Enabled(write)) {
      Settle();
      app_->Click(write);
      wrote_ = true;
      words += ", then \"Write\"";
    }
    plans_.clear();
    return words;
  }

  std::string DoAction(const Action& action, const ModelState& state, Intent& intent) {
    std::string words;
    switch (action.act) {
      case Act::kNewMacro: {
        const std::string name = kNames[action.a % std::size(kNames)];
        words = "new macro \"" + name + "\"";
        WithPanel([&](CWindowWnd& window) {
          if (row_.panel == ModelPanel::kFolder4820) {
            if (action.b % 2 == 0)
              SelectMacro(window, action.c);
            else
              SelectGroup(window, action.c);
          }
          plans_.push_back(TypeName(name));
          app_->Driver().Click(window, Name("AddMacroButton"));
          app_->Driver().PumpUntilIdle();
        });
        break;
      }
      case Act::kNewGroup: {
        const std::string name = kGroups[action.a % std::size(kGroups)];
        words = "new group \"" + name + "\"";
        plans_.push_back(TypeName(name));
        Notify(app_->Frame(), MacroListName(), "menu_Name_New_File");
        break;
      }
      case Act::kRecord: {
        static const int kEvents[] = {1, 3, 12, 60, 130};
        const int keys = kEvents[action.b % std::size(kEvents)];
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          words = "record " + std::to_string(keys) + " keys into \"" + name + "\"";
          intent.edited = name;
          if (name.empty() || !app_->Driver().Click(window, Name("recordButton"))) return;
          app_->Driver().PumpUntilIdle();
          app_->Driver().Hover(window, StepListName());
          Type(keys, action.c);
          app_->Driver().Click(window, Name("recordButton"));
          app_->Driver().PumpUntilIdle();
        });
        break;
      }
      case Act::kRecordThenUnplug: {
        // Unplugging ends the recording; nothing typed afterwards may be recorded.
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          words =
              "record into \"" + name + "\", unplug the device while recording, type, plug it in";
          intent.edited = name;
          if (name.empty() || !app_->Driver().Click(window, Name("recordButton"))) return;
          app_->Driver().PumpUntilIdle();
          app_->Driver().Hover(window, StepListName());
          Type(2, action.c);
          app_->Unplug(row_.device);
          plugged_ = false;
          app_->SendDeviceRemoval();
          Settle();
          delivered_ = 0;
          Type(3, action.c + 5);
          if (const std::string problem = RecordingProblem(window); !problem.empty())
            check_failure_ = "after the unplug: " + problem;
          else if (delivered_ > 0 && check_failure_.empty())
            check_failure_ = "keys typed after the unplug reached the recorder";
          app_->Plug(row_.device);
          plugged_ = true;
          app_->SendDeviceArrival();
          Settle();
          // Still recording after all: the user stops it.
          if (app_->Input().Started()) app_->Driver().Click(window, Name("recordButton"));
          app_->Driver().PumpUntilIdle();
        });
        break;
      }
      case Act::kInsertStep: {
        const int item = action.b % 7;
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          words = "insert step item " + std::to_string(item) + " into \"" + name + "\"";
          intent.edited = name;
          if (name.empty()) return;
          if (action.c % 2 == 0) SelectStep(window, action.c / 2);
          plans_.push_back(StepValues(action.c, action.a));
          app_->Driver().PickComboItem(window, Name("macro_insert_combo"), item);
          app_->Driver().PumpUntilIdle();
        });
        break;
      }
      case Act::kEditStep:
      case Act::kDeleteStep: {
        const bool edit = action.act == Act::kEditStep;
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          words = std::string(edit ? "edit" : "delete") + " step " + std::to_string(action.b) +
                  " of \"" + name + "\"";
          intent.edited = name;
          if (name.empty() || !SelectStep(window, action.b)) return;
          plans_.push_back(edit ? StepValues(action.c, action.a) : Confirm());
          Notify(window, StepListName(), edit ? "menu_Content_Edit" : "menu_Content_Delete");
        });
        break;
      }
      case Act::kLoop: {
        static const char* const kOptions[] = {"circle_setting", "circle_all", "circle_stop",
                                               "circle_stop_any_key", "circle_continue"};
        const std::string option = kOptions[action.b % std::size(kOptions)];
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          intent.edited = name;
          words = "loop option " + option + " on \"" + name + "\"";
          if (name.empty()) return;
          app_->Driver().Click(window, Name(option));
          app_->Driver().PumpUntilIdle();
          if (option == "circle_setting" && action.c % 2 == 0) {
            words += ", count " + std::to_string(action.c % 140);
            app_->Driver().ReplaceText(window, Name("circle_edit"), std::to_string(action.c % 140));
            app_->Driver().PumpUntilIdle();
          }
        });
        break;
      }
      case Act::kRename: {
        const std::string to = kNames[action.b % std::size(kNames)];
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          words = "rename \"" + name + "\" to \"" + to + "\"";
          if (name.empty()) return;
          intent.renamed = true;
          intent.renamed_from = name;
          // The name box takes no more than the family's name field.
          intent.renamed_to = to.substr(0, macros::LayoutOf(row_.family).editor_name_limit);
          plans_.push_back(TypeName(to));
          Notify(window, MacroListName(), "menu_Name_ChangeName");
        });
        break;
      }
      case Act::kDeleteMacro: {
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          words = "delete \"" + name + "\"";
          if (name.empty()) return;
          intent.deleted = name;
          plans_.push_back(Confirm());
          app_->Driver().Click(window, Name("DeleteMacroButton"));
          app_->Driver().PumpUntilIdle();
        });
        break;
      }
      case Act::kExportImportOne: {
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          words = "export \"" + name + "\" and import it again";
          if (name.empty()) return;
          Notify(window, MacroListName(), "menu_Name_Export_Single");
          Notify(window, MacroListName(), "menu_Name_Import_Single");
        });
        break;
      }
      case Act::kExportImportAll: {
        WithPanel([&](CWindowWnd& window) {
          const std::string name = SelectMacro(window, action.a);
          words = "export all and import all again (\"" + name + "\" selected)";
          intent.replaced_all = row_.panel != ModelPanel::kFolder4820;
          Notify(window, MacroListName(), "menu_Name_Export");
          plans_.push_back(Confirm());
          Notify(window, MacroListName(), "menu_Name_Import");
        });
        break;
      }
      case Act::kAssign: {
        const int number = PickButton(state, action.a);
        if (state.stored.empty() || number == 0) return "assign (no macro or no button)";
        const std::string name =
            state.stored[static_cast<std::size_t>(action.b) % state.stored.size()].name;
        words = "give button " + std::to_string(number) + " the macro \"" + name + "\"";
        intent.button = number;
        intent.assigned = name;
        const bool folder = row_.panel == ModelPanel::kFolder4820;
        const bool keyboard = row_.panel == ModelPanel::kKeyboard;
        plans_.push_back(KeyDialog(
            keyboard ? "macro_setting" : Name("base_macro_setting"),
            keyboard ? "result_macro_value"
                     : Name(folder ? "result_macro_folder_value" : "result_macro_file_value"),
            name, 0));
        ShowButtons(state);
        app_->Click(ButtonControl(number));
        break;
      }
      case Act::kOtherFunction: {
        const int number = PickButton(state, action.a);
        if (number == 0) return "other function (no button)";
        const bool keyboard = row_.panel == ModelPanel::kKeyboard;
        const int item = 1 + action.b % 4;
        words = "give button " + std::to_string(number) + " function item " + std::to_string(item);
        intent.button = number;
        intent.other_function = true;
        plans_.push_back(KeyDialog(
            keyboard ? "multimedia_setting" : Name("standard_mouse_keys_setting"),
            keyboard ? "result_mulitmedia_value" : Name("result_standard_mouse_keys_value"), {},
            item));
        ShowButtons(state);
        app_->Click(ButtonControl(number));
        break;
      }
      case Act::kNoChoice: {
        // A category opened and OK pressed without an item: no new function, no change.
        const int number = PickButton(state, action.a);
        if (number == 0) return "no choice (no button)";
        const bool keyboard = row_.panel == ModelPanel::kKeyboard;
        const std::string category = keyboard ? "multimedia_setting" : Name("special_keys_setting");
        words = "open the dialog of button " + std::to_string(number) + ", " + category +
                ", OK without an item";
        plans_.push_back([this, category](TestDriver& driver, CWindowWnd& dialog) {
          if (driver.Click(dialog, category)) ClickOk(driver, dialog);
        });
        ShowButtons(state);
        app_->Click(ButtonControl(number));
        break;
      }
      case Act::kReRead:
        words = "read the device again";
        if (Page() != nullptr) Page()->ReadDevice();
        break;
      case Act::kReplug:
        words = "unplug and plug in the device";
        Replug();
        break;
      case Act::kRestart:
        words = "restart the program";
        if (!app_->Restart() || !OpenPanel()) run_failure_ = "the program did not start again";
        plugged_ = true;
        break;
      case Act::kFault: {
        const std::string& entry =
            entry_points_[static_cast<std::size_t>(action.a) % entry_points_.size()];
        devsim::FaultOptions fault;
        // The refusal the entry point reports (the keyboard's macro write: -1; others 1).
        fault.result = devicelib::MissingResultFor(entry) == devicelib::kResultMacroWriteFailed
                           ? devicelib::kResultMacroWriteFailed
                           : 1;
        fault.after = action.b % 4;
        fault.times = 1;
        words = "make call " + std::to_string(fault.after + 1) + " of " + entry +
                " fail from now on, once";
        // One fault at a time, for the next action.
        app_->Devices().ClearFaults(row_.device);
        armed_for_one_ = false;
        app_->Devices().Fault(row_.device, entry, fault);
        fault_armed_ = true;
        break;
      }
      case Act::kDesktopInput: {
        words = "type on the desktop";
        delivered_ = 0;
        Type(3, action.a);
        if (delivered_ > 0 && row_.panel != ModelPanel::kKeyboard) {
          if (const std::string problem = RecordingProblem(app_->Frame()); !problem.empty())
            check_failure_ = problem;
        }
        break;
      }
    }
    app_->Pump();
    return words;
  }

  // The buttons of the profile on show, as the user opens them.
  void ShowButtons(const ModelState& state) {
    if (row_.panel == ModelPanel::kKeyboard || !plugged_) return;
    const nlohmann::json device = app_->DeviceState(row_.device);
    const int profile =
        device.value(row_.panel == ModelPanel::kFile27Q ? "key_mode" : "profile", state.profile);
    const std::string tab = "profile" + std::to_string(profile + 1) + "_" + code_;
    if (!app_->Visible(ButtonControl(2)) && app_->Enabled(tab)) app_->Click(tab);
    Settle();
  }

  // A button other than the first (the profile's left click), among those the page shows.
  int PickButton(const ModelState& state, int choice) const {
    if (row_.panel == ModelPanel::kKeyboard) return 0x11 + 1 + choice % 8;  // keys 1..8
    if (state.buttons.size() < 2) return 0;
    return 2 + choice % static_cast<int>(state.buttons.size() - 1);
  }

  // A button change that did not reach a device with a write button stays pending in the page
  // until a later write delivers it.
  void NotePending(const Intent& intent, const ModelState& before, const ModelState& after) {
    if (WriteButton().empty() || intent.button == 0) return;
    const ButtonState* was = before.Button(intent.button);
    const ButtonState* now = after.Button(intent.button);
    std::erase(pending_buttons_, intent.button);
    if (was != nullptr && now != nullptr && was->function == now->function)
      pending_buttons_.push_back(intent.button);
  }

  // True when an armed fault fired during the action; the fault is gone afterwards.
  bool ClearFault() {
    if (!fault_armed_) return false;
    bool fired = false;
    const nlohmann::json state = app_->DeviceState(row_.device);
    for (const nlohmann::json& rule : state["faults"]) fired |= rule.value("fired", 0) > 0;
    // Armed by the action before this one: it applies to this action only.
    if (fired || armed_for_one_) {
      app_->Devices().ClearFaults(row_.device);
      fault_armed_ = false;
      armed_for_one_ = false;
      return fired;
    }
    armed_for_one_ = true;
    return false;
  }

  // What the user's macros and buttons are now, for --verbose.
  void Describe(const ModelState& state) {
    std::string text = "     stored:";
    for (const StoredMacro& macro : state.stored)
      text += " " + macro.name + "(" + std::to_string(macro.data.size()) + ")";
    text += warnings_.empty() ? "" : "; told: " + warnings_.front();
    text += "\n     buttons:";
    for (const ButtonState& button : state.buttons) {
      if (button.plays_macro)
        text += " " + std::to_string(button.number) + "=" + button.macro_name + "[" + button.shown +
                "]";
    }
    std::fprintf(stderr, "%s\n", text.c_str());
  }

  const ModelFamily& row_;
  RunOptions options_;
  Promise promise_;
  std::string code_;
  std::vector<std::string> entry_points_;
  AppHarness* app_ = nullptr;
  std::deque<Plan> plans_;
  std::vector<int> pending_buttons_;
  std::vector<std::string> pending_deleted_;
  bool wrote_ = false;        // the last action ended with "Write"
  bool undelivered_ = false;  // a refused write was told; its changes wait for the next one
  std::vector<std::string> warnings_;
  std::vector<std::string> done_;
  std::string check_failure_;  // a recording problem seen during the action
  std::string run_failure_;    // the program could not go on
  int unhandled_ = 0;
  bool plugged_ = true;
  bool fault_armed_ = false;
  bool armed_for_one_ = false;
  std::uint32_t clock_ms_ = 1000;
  int delivered_ = 0;
};

// ---- shrinking, budget and the command line ---------------------------------------------------

struct Settings {
  std::vector<std::string> rows;
  std::optional<unsigned> seed;
  int steps = 24;
  int sequences = 0;    // 0: as many as the budget allows
  bool survey = false;  // every failing sequence in one line, none shrunk; the run goes on
  Without without;
  double seconds = 45;
  double shrink_seconds = 120;
  RunOptions run;
};

// Drops actions one at a time while the sequence still fails the same check.
std::vector<Action> Shrink(const ModelFamily& row, std::vector<Action> actions,
                           const Failure& failure, const Settings& settings, int* runs) {
  actions.resize(static_cast<std::size_t>(failure.at) + 1);
  const auto deadline = Clock::now() + std::chrono::milliseconds(
                                           static_cast<int64_t>(settings.shrink_seconds * 1000));
  bool dropped = true;
  while (dropped && Clock::now() < deadline) {
    dropped = false;
    for (std::size_t i = 0; i < actions.size() && Clock::now() < deadline;) {
      std::vector<Action> candidate = actions;
      candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(i));
      ++*runs;
      RunOptions quiet = settings.run;
      quiet.verbose = false;
      const Failure again = ModelRun(row, quiet).Run(candidate);
      if (again.failed() && again.check == failure.check) {
        candidate.resize(static_cast<std::size_t>(again.at) + 1);
        actions = std::move(candidate);
        dropped = true;
      } else {
        ++i;
      }
    }
  }
  return actions;
}

void PrintFailure(const ModelFamily& row, unsigned seed, const Failure& failure,
                  const Settings& settings) {
  std::printf("macro-model: %s FAILED (seed %u, check %s): %s\n", row.row.c_str(), seed,
              failure.check.c_str(), failure.text.c_str());
  std::printf("  shortest sequence found (%zu actions):\n", failure.done.size());
  for (std::size_t i = 0; i < failure.done.size(); ++i)
    std::printf("    %zu. %s\n", i + 1, failure.done[i].c_str());
  std::printf("  replay: korvane_macro_model --family %s --seed %u --steps %d --sequences 1\n",
              row.row.c_str(), seed, settings.steps);
}

// Runs sequences of `row` until its share of the budget is spent; false when one failed.
bool RunRow(const ModelFamily& row, const Settings& settings, double seconds, unsigned first_seed) {
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  int sequences = 0;
  int steps = 0;
  int failed = 0;
  unsigned seed = first_seed;
  do {
    const std::vector<Action> actions = Generate(row.panel, seed, settings.steps, settings.without);
    const Failure failure = ModelRun(row, settings.run).Run(actions);
    ++sequences;
    steps += failure.failed() ? failure.at + 1 : static_cast<int>(actions.size());
    if (failure.failed() && settings.survey) {
      ++failed;
      std::printf("  seed %u: %s after step %d (%s): %s\n", seed, failure.check.c_str(),
                  failure.at + 1, failure.done.back().c_str(), failure.text.c_str());
    } else if (failure.failed()) {
      int runs = 0;
      const std::vector<Action> shortest = Shrink(row, actions, failure, settings, &runs);
      RunOptions verbose = settings.run;
      const Failure replayed = ModelRun(row, verbose).Run(shortest);
      PrintFailure(row, seed, replayed.failed() ? replayed : failure, settings);
      std::printf("  (%d sequences, %d steps before; %d runs to shrink)\n", sequences, steps, runs);
      return false;
    }
    ++seed;
  } while ((settings.sequences == 0 || sequences < settings.sequences) && Clock::now() < deadline);
  std::string skipped;
  for (const KnownFault& known : row.known) {
    if (!settings.run.all_checks) skipped += "\n    " + known.check + ": " + known.fault;
  }
  std::printf("macro-model: %s %s: %d sequences (%d failed), %d steps%s%s\n", row.row.c_str(),
              failed == 0 ? "held" : "FAILED", sequences, failed, steps,
              skipped.empty() ? "" : "; known faults skipped:", skipped.c_str());
  return failed == 0;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: korvane_macro_model [--family ROW]... [--seed N] [--steps N] [--sequences N]\n"
      "                           [--seconds S] [--shrink-seconds S] [--all-checks]\n"
      "                           [--verbose]\n");
  return 2;
}

}  // namespace
}  // namespace korvane::reliability

int main(int argc, char** argv) {
  using namespace korvane::reliability;
  Settings settings;
  if (const char* budget = std::getenv("KORVANE_MACRO_MODEL_SECONDS"))
    settings.seconds = std::atof(budget);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--verbose") {
      settings.run.verbose = true;
      continue;
    }
    if (arg == "--survey") {
      settings.survey = true;
      continue;
    }
    if (arg == "--all-checks") {
      settings.run.all_checks = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--family")
      settings.rows.push_back(value);
    else if (arg == "--seed")
      settings.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    else if (arg == "--steps")
      settings.steps = std::atoi(value.c_str());
    else if (arg == "--sequences")
      settings.sequences = std::atoi(value.c_str());
    else if (arg == "--without") {
      for (std::size_t at = 0; at <= value.size();) {
        const std::size_t end = std::min(value.find(',', at), value.size());
        const std::string part = value.substr(at, end - at);
        at = end + 1;
        if (part == "empty-names")
          settings.without.empty_names = true;
        else if (part == "case-names")
          settings.without.case_names = true;
        else if (part == "unplug-recording")
          settings.without.unplug_recording = true;
        else if (part == "faults")
          settings.without.faults = true;
        else if (part == "restarts")
          settings.without.restarts = true;
        else
          return Usage();
      }
    } else if (arg == "--seconds")
      settings.seconds = std::atof(value.c_str());
    else if (arg == "--shrink-seconds")
      settings.shrink_seconds = std::atof(value.c_str());
    else
      return Usage();
  }
  std::vector<const ModelFamily*> rows;
  for (const ModelFamily& row : ModelFamilies()) {
    if (settings.rows.empty() ||
        std::find(settings.rows.begin(), settings.rows.end(), row.row) != settings.rows.end())
      rows.push_back(&row);
  }
  if (rows.empty()) return Usage();
  const unsigned seed = settings.seed.value_or(std::random_device{}());
  std::printf("macro-model: seed %u, %d steps per sequence, %.0f s for %zu rows\n", seed,
              settings.steps, settings.seconds, rows.size());
  std::fflush(stdout);
  bool held = true;
  for (const ModelFamily* row : rows) {
    held =
        RunRow(*row, settings, settings.seconds / static_cast<double>(rows.size()), seed) && held;
    std::fflush(stdout);
  }
  return held ? 0 : 1;
}
