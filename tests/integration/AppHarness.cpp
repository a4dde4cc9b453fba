// The application harness of the integration tests.
#include "tests/integration/AppHarness.h"

#include "platform/FakeInputSource.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "config/KeyboardConfigK58.h"
#include "config/MouseConfig27Q.h"
#include "config/MouseConfig27QDriver.h"
#include "config/MouseConfig4820.h"
#include "config/MouseConfig4870.h"
#include "config/MouseConfig4890.h"
#include "config/SharedConfigValues.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroFamilyLayout.h"
#include "platform/DeviceChangeMessages.h"
#include "platform/DevsimFolderSource.h"
#include "platform/FakeInputSource.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/KeyCodes.h"

namespace korvane::testing {

namespace fs = std::filesystem;

namespace {

// Makes a fresh folder for the run: mkdtemp replaces the XXXXXX in the pattern in place and
// creates the folder. If it fails, a fixed name under the temp folder is used instead, and that
// name is the same for every run.
fs::path MakeRoot() {
  std::string pattern = (fs::temp_directory_path() / "korvane-app-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return fs::temp_directory_path() / "korvane-app-test";
  return pattern;
}

// Passes a null pair to the 4820, 4870 and 4890 event callbacks and to the 4820 reset callback.
// The destructor, CloseFrame and Restart all call it, and calling it when nothing is set does no
// harm.
void ReleaseLibraryCallbacks() {
  auto* dll = devicelib::DLLFunctionManager::GetInstance();
  dll->Device_SetCallBack_4820(nullptr, nullptr);
  dll->Device_SetCallBack_4870(nullptr, nullptr);
  dll->Device_SetCallBack_4890(nullptr, nullptr);
  dll->Device_SetResetCallBack_4820(nullptr, nullptr);
}

}  // namespace

AppHarness::AppHarness() : AppHarness(Options{}) {}

// root_ is made in the initializer list, so it exists before the body derives the simulator
// folder, the environment and the device control from it.
AppHarness::AppHarness(Options options) : options_(std::move(options)), root_(MakeRoot()) {
  simulator_folder_ = root_ / "devsim";
  environment_ = std::make_unique<PrivateEnvironment>(root_);
  devices_ = std::make_unique<devsim::DeviceControl>(simulator_folder_);

  driver_ = std::make_unique<toolkit::TestDriver>();
  driver_->Backend().SetScreenSize(options_.screen_size);
  // Any skin edit wins: EditedSkinFolder then picks the shipped folder itself. Otherwise the given
  // skin_folder is used, or the repository's res/Skin when it is empty.
  const fs::path skins = !options_.skin_edits.empty() ? EditedSkinFolder()
                         : options_.skin_folder.empty()
                             ? fs::path(KORVANE_SOURCE_DIR) / "res" / "Skin"
                             : options_.skin_folder;
  // The instance path is the folder of the running test binary, read from /proc/self/exe. Both
  // paths get a trailing slash.
  toolkit::CPaintManagerUI::SetInstancePath(
      fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
  toolkit::CPaintManagerUI::SetResourcePath(skins.string() + "/");
  toolkit::CResourceManager::GetInstance().ResetTextMap();
  config::SharedConfigValues::Instance().waiting_for_reset.store(0);
}

// Teardown runs in this order: the frame goes first, so no transfer or library thread outlives the
// pages. The callbacks are cleared, then the loop state and the DPI of 100 are reset, so the next
// harness in the same process starts from defaults. Folder removal takes an error_code, so a
// leftover file cannot throw from the destructor.
AppHarness::~AppHarness() {
  CloseFrame();
  ReleaseLibraryCallbacks();
  toolkit::CPaintManagerUI::ResetLoopState();
  toolkit::CPaintManagerUI::SetAllDPI(100);
  driver_.reset();
  std::error_code ec;
  fs::remove_all(root_, ec);
  environment_.reset();
}

// Does nothing before Start or after an earlier close. It waits for transfers before clearing
// callbacks, so a running transfer is not cut off mid-call.
void AppHarness::CloseFrame() {
  if (!frame_) return;
  WaitForTransfers();
  // No library thread may call into the pages or post to the loop while they go away.
  ReleaseLibraryCallbacks();
  if (frame_->IsWindow()) frame_->DestroyWindow();
  // Handles the messages the destroyed window posted before the frame object is freed.
  Pump();
  frame_.reset();
  // The FakeInputSource belonged to the frame's input hooks and went with the frame.
  input_ = nullptr;
}

// The skin folder with the edited files: the shipped folders and files are linked, the
// edited ones written, below the run's root.
fs::path AppHarness::EditedSkinFolder() const {
  const fs::path shipped = options_.skin_folder.empty()
                               ? fs::path(KORVANE_SOURCE_DIR) / "res" / "Skin"
                               : options_.skin_folder;
  const fs::path folder = root_ / "skin";
  // Every shipped entry except XML is linked as it stands; XML becomes a real folder so that
  // single files in it can be written.
  fs::create_directories(folder / "XML");
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() != "XML")
      fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(shipped / "XML")) {
    const std::string file = entry.path().filename().string();
    std::string text;
    bool edited = false;
    // Edits are applied in list order, and each one sees the text the previous edits left. The
    // file is read only on its first matching edit. A `find` that is absent changes nothing, but
    // the file is still written as a copy. An edit naming a file that is not in the shipped XML
    // folder is never applied.
    for (const Options::SkinEdit& edit : options_.skin_edits) {
      if (edit.file != file) continue;
      if (!edited) {
        std::ifstream in(entry.path());
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        edited = true;
      }
      if (const std::size_t at = text.find(edit.find); at != std::string::npos)
        text.replace(at, edit.find.size(), edit.replace);
    }
    if (edited) {
      std::ofstream(folder / "XML" / file) << text;
    } else {
      fs::create_symlink(entry.path(), folder / "XML" / file);
    }
  }
  return folder;
}

// Assigns a default-constructed value to every family's macro list and to each config singleton,
// and clears waiting_for_reset.
void AppHarness::ResetProcessState() {
  for (const assign::DeviceFamily family : macros::kAllFamilies)
    macros::FamilyMacros::Of(family) = {};
  config::MouseConfig4820::Instance() = {};
  config::MouseConfig4870::Instance() = {};
  config::MouseConfig4890::Instance() = {};
  config::MouseConfig27Q::Instance() = {};
  config::MouseConfig27QDriver::Instance() = {};
  config::KeyboardConfigK58::Instance() = {};
  config::SharedConfigValues::Instance().waiting_for_reset.store(0);
}

// The same reset as the destructor, but the simulator folder, the environment and the driver stay,
// so the device state survives into the new frame. The recorded broadcasts are cleared so that
// counts start again from zero.
bool AppHarness::Restart() {
  CloseFrame();
  ReleaseLibraryCallbacks();
  toolkit::CPaintManagerUI::ResetLoopState();
  toolkit::CPaintManagerUI::SetAllDPI(100);
  toolkit::CResourceManager::GetInstance().ResetTextMap();
  ResetProcessState();
  recorder_.types.clear();
  return Start();
}

bool AppHarness::Plug(const std::string& family) {
  return devices_->Plug(family).ok;
}
bool AppHarness::Unplug(const std::string& family) {
  return devices_->Unplug(family).ok;
}

// state starts as a null JSON value and is whatever Show writes into it.
nlohmann::json AppHarness::DeviceState(const std::string& family) {
  nlohmann::json state;
  devices_->Show(family, &state);
  return state;
}

// The device-source factory captures a copy of the folder path. The input factory captures this,
// so it can keep a raw pointer to the source before handing ownership to the frame.
bool AppHarness::Start() {
  shell::MainFrame::Options options;
  options.watch_devices = options_.watch_devices;
  const fs::path folder = simulator_folder_;
  options.device_sources = [folder] {
    std::vector<std::unique_ptr<platform::DeviceEventSource>> sources;
    sources.push_back(std::make_unique<platform::DevsimFolderSource>(folder));
    return sources;
  };
  // The desktop's input is the test's: keys and buttons are injected through Input().
  options.input_source = [this] {
    auto source = std::make_unique<platform::FakeInputSource>();
    input_ = source.get();
    return source;
  };
  frame_ = std::make_unique<shell::MainFrame>(std::move(options));
  if (!frame_->CreateMainWindow()) return false;
  // The recorder is added after the window exists, so broadcasts sent during creation are not
  // recorded.
  frame_->GetPaintManager().AddNotifier(&recorder_);
  Pump();
  // Start succeeds only once at least one transfer has finished within 15 s, which is the first
  // read of all devices, and the transfer thread is idle afterwards.
  return WaitUntil([this] { return frame_->FinishedTransfers() > 0; }, std::chrono::seconds(15)) &&
         WaitForTransfers();
}

void AppHarness::Pump() {
  driver_->PumpUntilIdle();
}

// The loop pumps before each check, so `done` sees everything posted so far. `done` is checked
// before the deadline, so it is tested at least once even with a zero timeout. The 2 ms sleep lets
// the watcher and transfer threads run.
bool AppHarness::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    Pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool AppHarness::WaitForTransfers(std::chrono::milliseconds timeout) {
  // Idle means that no transfer runs and the transfer thread has also ended.
  const bool idle = WaitUntil(
      [this] { return !frame_->TransferRunning() && !frame_->TransferThreadAlive(); }, timeout);
  // Handles whatever the thread posted as it ended; the result is still the idle flag from the
  // wait.
  Pump();
  return idle;
}

// Both senders need a frame, so Start must have run.
void AppHarness::SendDeviceArrival() {
  frame_->SendMessage(platform::kWmDeviceChange, platform::kDbtDeviceArrival,
                      platform::kDbtDevTypDeviceInterface);
}

void AppHarness::SendDeviceRemoval() {
  frame_->SendMessage(platform::kWmDeviceChange, platform::kDbtDeviceRemoveComplete,
                      platform::kDbtDevTypDeviceInterface);
}

toolkit::CControlUI* AppHarness::Control(const std::string& name) {
  return frame_->FindControl(name);
}

// A missing control reads as empty text here; in Enabled and Visible it counts as false.
std::string AppHarness::Text(const std::string& name) {
  auto* control = Control(name);
  return control != nullptr ? control->GetText() : std::string();
}

bool AppHarness::Enabled(const std::string& name) {
  auto* control = Control(name);
  return control != nullptr && control->IsEnabledInTree();
}

bool AppHarness::Visible(const std::string& name) {
  auto* control = Control(name);
  return control != nullptr && control->IsVisibleInTree();
}

bool AppHarness::Click(const std::string& name) {
  const bool clicked = driver_->Click(*frame_, name);
  Pump();
  return clicked;
}

bool AppHarness::PickComboItem(const std::string& name, int index) {
  const bool picked = driver_->PickComboItem(*frame_, name, index);
  Pump();
  return picked;
}

bool AppHarness::TypeText(const std::string& name, const std::string& text) {
  // The click puts focus on the box; when it fails nothing is typed.
  if (!driver_->Click(*frame_, name)) return false;
  const bool typed = driver_->TypeText(*frame_, text);
  Pump();
  return typed;
}

bool AppHarness::TypeOver(const std::string& text) {
  // Ctrl+A selects the whole text, so the typed text replaces it. If the key press fails, && skips
  // the typing.
  return driver_->PressKey(*frame_, toolkit::kVkA, toolkit::kModControl) &&
         driver_->TypeText(*frame_, text);
}

int AppHarness::BroadcastCount(const std::string& type) const {
  int count = 0;
  // Types are compared without regard to case.
  for (const auto& t : recorder_.types) count += toolkit::EqualsNoCase(t, type) ? 1 : 0;
  return count;
}

}  // namespace korvane::testing
