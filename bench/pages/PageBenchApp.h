// The whole application for the page benchmarks: MainFrame on the SDL backend's off-screen
// surfaces (real fonts, real images, software canvas), all six simulated devices plugged in
// a private simulator folder, private XDG and temp folders, and no X display (the pointer
// settings come from the private registry). The constructor returns once the first read of
// all devices has finished; Error() is empty when that worked.
//
//   PageBenchApp app;
//   if (!app.Error().empty()) { state.SkipWithError(app.Error().c_str()); return; }
//   app.ShowFamilyPage(shell::DeviceFamily::k4820);
//   app.Page4820()->ShowSection(pages::PageSection::kAdvanced);
//   app.Manager().Paint();
#pragma once

#include "tests/support/PrivateEnvironment.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pages/CMouse48xxPage.h"
#include "shell/MainFrame.h"
#include "toolkit/sdl/SdlBackend.h"

namespace korvane::devsim {
class DeviceControl;
}

namespace korvane::bench {

class PageBenchApp {
 public:
  PageBenchApp();
  ~PageBenchApp();
  PageBenchApp(const PageBenchApp&) = delete;
  PageBenchApp& operator=(const PageBenchApp&) = delete;

  const std::string& Error() const { return error_; }
  shell::MainFrame& Frame() { return *frame_; }
  toolkit::CPaintManagerUI& Manager() { return frame_->GetPaintManager(); }
  pages::CMouse48xxPage* Page4820();
  // Brings the family's page to the front as the device combo does; false when it is not in
  // the main skin.
  bool ShowFamilyPage(shell::DeviceFamily family);

 private:
  bool PlugAllDevices();
  bool StartFrame();

  std::filesystem::path root_;
  std::unique_ptr<testing::PrivateEnvironment> environment_;
  std::unique_ptr<devsim::DeviceControl> devices_;
  toolkit::sdl::SdlBackend backend_{toolkit::sdl::SdlBackend::Mode::kOffscreen};
  toolkit::IWindowBackend* previous_backend_ = nullptr;
  bool backend_set_ = false;
  std::unique_ptr<shell::MainFrame> frame_;
  std::string error_;
};

}  // namespace korvane::bench
