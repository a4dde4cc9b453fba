// The application set up for the page benchmarks.
#include "bench/pages/PageBenchApp.h"

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "devsim/control/DeviceControl.h"
#include "platform/Folders.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CTabLayoutUI.h"

namespace korvane::bench {

namespace fs = std::filesystem;

namespace {

// The simulator's family names, plugged in this order; the first one that fails stops the start,
// and error_ names it.
constexpr const char* kFamilies[] = {"k58", "27q", "27q-driver", "4820", "4870", "4890"};
constexpr auto kReadAllTimeout = std::chrono::seconds(20);

// mkdtemp fills in the six X's in place and creates the folder; when it fails the empty path makes
// the constructor report "no temporary folder".
fs::path MakeRoot() {
  std::string pattern = (fs::temp_directory_path() / "korvane-page-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

// Each step returns early with error_ set, so later steps never run and frame_ stays empty when a
// step before StartFrame fails.
PageBenchApp::PageBenchApp() : root_(MakeRoot()) {
  if (root_.empty()) {
    error_ = "no temporary folder";
    return;
  }
  environment_ = std::make_unique<testing::PrivateEnvironment>(root_);
  if (!PlugAllDevices()) return;
  if (!backend_.Init()) {
    error_ = "SDL off-screen backend: " + backend_.Error();
    return;
  }
  // SetBackend hands back the backend it replaces; the destructor puts it back only when
  // backend_set_ says the swap happened.
  previous_backend_ = toolkit::CPaintManagerUI::SetBackend(&backend_);
  backend_set_ = true;
  const std::string folder = platform::ExecutableFolder().string() + "/";
  toolkit::CPaintManagerUI::SetInstancePath(folder);
  toolkit::CPaintManagerUI::SetResourcePath(folder + platform::ToPlatformPath("res\\Skin\\"));
  toolkit::CPaintManagerUI::SetAllDPI(100);
  StartFrame();
}

// Teardown runs in reverse: transfers and window first, then the backend is restored, then the
// temporary root is removed before the private environment goes.
PageBenchApp::~PageBenchApp() {
  if (frame_) {
    // A transfer thread still running uses the pages' devices; let it end first.
    const auto deadline = std::chrono::steady_clock::now() + kReadAllTimeout;
    // Pumping the loop in 5 ms slices lets a running transfer finish; the wait is bounded by the
    // same 20 s as the first read.
    while ((frame_->TransferRunning() || frame_->TransferThreadAlive()) &&
           std::chrono::steady_clock::now() < deadline) {
      toolkit::CPaintManagerUI::PumpOnce(5);
    }
    if (frame_->IsWindow()) frame_->DestroyWindow();
    toolkit::CPaintManagerUI::PumpUntilIdle(1000);
    frame_.reset();
  }
  if (backend_set_) toolkit::CPaintManagerUI::SetBackend(previous_backend_);
  toolkit::CPaintManagerUI::ResetLoopState();
  std::error_code ec;
  if (!root_.empty()) fs::remove_all(root_, ec);
  environment_.reset();
}


bool PageBenchApp::PlugAllDevices() {
  devices_ = std::make_unique<devsim::DeviceControl>(root_ / "devsim");
  for (const char* family : kFamilies) {
    if (!devices_->Plug(family).ok) {
      error_ = std::string("cannot plug the simulated ") + family;
      return false;
    }
  }
  return true;
}

bool PageBenchApp::StartFrame() {
  shell::MainFrame::Options options;
  options.watch_devices = false;
  frame_ = std::make_unique<shell::MainFrame>(std::move(options));
  if (!frame_->CreateMainWindow()) {
    error_ = "the main window was not created";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kReadAllTimeout;
  // FinishedTransfers() == 0 covers the moment before the first transfer starts, when
  // TransferRunning() alone would already be false.
  while (frame_->FinishedTransfers() == 0 || frame_->TransferRunning()) {
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = "the first read of all devices did not finish";
      return false;
    }
    toolkit::CPaintManagerUI::PumpOnce(5);
  }
  toolkit::CPaintManagerUI::PumpUntilIdle();
  // A connected 4820 page is required because every benchmark drives that page.
  if (Page4820() == nullptr || Page4820()->Connected() == 0) {
    error_ = "the 4820 page is missing or not connected";
    return false;
  }
  return true;
}

pages::CMouse48xxPage* PageBenchApp::Page4820() {
  if (!frame_) return nullptr;
  return dynamic_cast<pages::CMouse48xxPage*>(frame_->Page(shell::DeviceFamily::k4820));
}

// Selects the combo entry too, when the combo has that many items, and the tab only when it is not
// already current; false when the page is not among the tab's items.
bool PageBenchApp::ShowFamilyPage(shell::DeviceFamily family) {
  pages::CDevicePage* page = frame_->Page(family);
  const auto [combo, tab] = frame_->FindPageSwitch();
  if (page == nullptr || tab == nullptr) return false;
  for (int i = 0; i < tab->GetCount(); ++i) {
    if (tab->GetItemAt(i) != page) continue;
    if (combo != nullptr && i < combo->GetCount()) combo->SelectItem(i);
    if (tab->GetCurSel() != i) tab->SelectItem(i);
    toolkit::CPaintManagerUI::PumpUntilIdle();
    return true;
  }
  return false;
}

}  // namespace korvane::bench
