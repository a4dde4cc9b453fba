// Runs the whole application in the test process: MainFrame on the headless toolkit backend
// (TestDriver), the simulated device libraries from the build tree, and temporary simulator,
// XDG and temp folders. Every later page test can use it:
//
//   AppHarness app;
//   app.Plug("4820");
//   ASSERT_TRUE(app.Start());                  // window created, read-all finished
//   EXPECT_TRUE(app.Enabled("device_Mouse_4820_page"));
//   app.Click("result_report_rate2_4820");      // by control name, through real hit-testing
//   ASSERT_TRUE(app.WaitForTransfers());
//   EXPECT_EQ(app.DeviceState("4820")["settings"]["report_rate"], 1);
//
// Broadcasts (notifications without sender) of the main window are recorded in order.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devsim/control/DeviceControl.h"
#include "shell/MainFrame.h"
#include "tests/support/PrivateEnvironment.h"
#include "toolkit/INotifyUI.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::platform {
class FakeInputSource;
}

namespace korvane::testing {

class AppHarness {
 public:
  struct Options {
    // Watch the simulator folder for plug and unplug as the real program does (inotify);
    // without it, tests send the device-change message themselves.
    bool watch_devices = false;
    // Skin folder of the run; empty: the repository's res/Skin/.
    std::filesystem::path skin_folder;
    // Size of the headless screen (the main window scales above 2560 pixels of width).
    toolkit::UISize screen_size{1920, 1080};
    // Skin files of the run changed from the shipped ones: in `file` (below "XML"), the first
    // `find` becomes `replace`. The run then uses a skin folder of its own.
    struct SkinEdit {
      std::string file;
      std::string find;
      std::string replace;
    };
    std::vector<SkinEdit> skin_edits;
  };

  AppHarness();
  explicit AppHarness(Options options);
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // ---- Simulated devices (the korvane-devsim operations on this run's folder) -------------
  devsim::DeviceControl& Devices() { return *devices_; }
  bool Plug(const std::string& family);
  bool Unplug(const std::string& family);
  nlohmann::json DeviceState(const std::string& family);
  const std::filesystem::path& SimulatorFolder() const { return simulator_folder_; }
  const std::filesystem::path& Root() const { return root_; }

  // ---- The application --------------------------------------------------------------------
  // Creates the main window and waits for the first read of all devices.
  bool Start();
  // Ends the program and starts it again on the same simulator and folders, as a new process
  // would: the main window goes, the process-wide stores and macro lists are reset, and a new
  // main window reads the devices.
  bool Restart();
  // The process-wide stores of every family and their macro lists as a new process has them.
  static void ResetProcessState();
  shell::MainFrame& Frame() { return *frame_; }
  toolkit::TestDriver& Driver() { return *driver_; }
  // Runs the loop until it is idle.
  void Pump();
  // Runs the loop until no transfer runs and everything posted has been handled.
  bool WaitForTransfers(std::chrono::milliseconds timeout = std::chrono::seconds(15));
  // Runs the loop until `done` holds (real time passes; the watcher thread may post).
  bool WaitUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Device arrival or removal, as the device-change watcher posts it.
  void SendDeviceArrival();
  void SendDeviceRemoval();

  // ---- Controls of the main window by name ------------------------------------------------
  toolkit::CControlUI* Control(const std::string& name);
  std::string Text(const std::string& name);
  // The control and all its ancestors enabled.
  bool Enabled(const std::string& name);
  bool Visible(const std::string& name);
  bool Click(const std::string& name);
  bool PickComboItem(const std::string& name, int index);
  bool TypeText(const std::string& name, const std::string& text);
  // Types over the whole text of the focused box (select all, then `text`), without pumping.
  bool TypeOver(const std::string& text);
  pages::CDevicePage* Page(shell::DeviceFamily family) { return frame_->Page(family); }
  // The desktop's key and button events as the input hooks observe them: inject through it
  // (events reach the hooks only while one is installed), then Pump().
  platform::FakeInputSource& Input() { return *input_; }

  // ---- What the main window broadcast -----------------------------------------------------
  const std::vector<std::string>& Broadcasts() const { return recorder_.types; }
  int BroadcastCount(const std::string& type) const;
  void ClearBroadcasts() { recorder_.types.clear(); }
  // Number of progress windows opened so far.
  int ProgressWindowsOpened() const { return frame_ ? frame_->ProgressWindowsOpened() : 0; }

 private:
  struct Recorder : toolkit::INotifyUI {
    void Notify(toolkit::TNotifyUI& msg) override {
      if (msg.pSender == nullptr) types.push_back(msg.sType);
    }
    std::vector<std::string> types;
  };

  void CloseFrame();
  std::filesystem::path EditedSkinFolder() const;

  Options options_;
  // The run's own folders, named in the environment while the harness lives.
  std::unique_ptr<PrivateEnvironment> environment_;
  std::filesystem::path root_;
  std::filesystem::path simulator_folder_;
  std::unique_ptr<devsim::DeviceControl> devices_;
  std::unique_ptr<toolkit::TestDriver> driver_;
  std::unique_ptr<shell::MainFrame> frame_;
  platform::FakeInputSource* input_ = nullptr;  // owned by the frame's input hooks
  Recorder recorder_;
};

}  // namespace korvane::testing
