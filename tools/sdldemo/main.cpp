// korvane-sdldemo: opens a skin in a real SDL window with the toolkit, e.g. the demo skin
// of the dark theme. With --first-frame it prints "first-frame NS" (CLOCK_MONOTONIC) and
// "rss-kb N" once the first frame is on screen and exits, for the start-up benchmark.
//
//   korvane-sdldemo [--skin SKIN.xml] [--resource-dir DIR] [--first-frame]
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/sdl/CacheFile.h"
#include "toolkit/sdl/SdlBackend.h"
#include "tools/sdldemo/ProcessProbe.h"

namespace {

using korvane::tools::NowNs;
using korvane::tools::ResidentKb;

using namespace korvane::toolkit;

class DemoWindow : public WindowImplBase {
 public:
  explicit DemoWindow(std::string skin) : skin_(std::move(skin)) {}
  std::string GetWindowClassName() const override { return "KorvaneDemo"; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override { return skin_; }
  CControlUI* CreateControl(const std::string&) override { return new CContainerUI(); }
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == kNotifyClick && msg.pSender != nullptr) {
      if (msg.pSender->GetName() == "closebtn") Close();
      if (msg.pSender->GetName() == "minbtn") Minimize();
    }
  }
  void OnFinalMessage(UIWindowHandle) override { CPaintManagerUI::PostQuitMessage(0); }

 private:
  std::string skin_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string skin = "tools/skins/demo_main.xml";  // paths relative to the repository
  std::string resources = "res/Skin";
  bool first_frame = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--skin" && i + 1 < argc) {
      skin = argv[++i];
    } else if (arg == "--resource-dir" && i + 1 < argc) {
      resources = argv[++i];
    } else if (arg == "--first-frame") {
      first_frame = true;
    } else {
      std::fprintf(
          stderr,
          "usage: korvane-sdldemo [--skin SKIN.xml] [--resource-dir DIR] [--first-frame]\n");
      return 2;
    }
  }
  korvane::toolkit::sdl::SdlBackend backend;
  // What earlier runs learnt about fonts shortens the start, as in the application.
  backend.SetCacheFolder(korvane::toolkit::sdl::CacheFile::Folder());
  if (!backend.Init()) {
    std::fprintf(stderr, "korvane-sdldemo: %s\n", backend.Error().c_str());
    return 1;
  }
  CPaintManagerUI::SetBackend(&backend);
  CPaintManagerUI::SetResourcePath(resources);
  CPaintManagerUI::SetAllDPI(backend.GetDpi() * 100 / 96);
  // The builder reads a relative name below the resource folder; the demo takes paths as
  // the user typed them.
  std::error_code ec;
  const std::string skin_path = std::filesystem::absolute(skin, ec).string();
  if (!std::filesystem::is_regular_file(skin_path, ec)) {
    std::fprintf(stderr, "korvane-sdldemo: skin file not found: %s\n", skin.c_str());
    return 1;
  }
  DemoWindow window(skin_path);
  if (window.Create(kNullWindow, "Korvane", kWindowPopup) == kNullWindow) {
    std::fprintf(stderr, "korvane-sdldemo: cannot open a window\n");
    return 1;
  }
  window.CenterWindow();
  window.ShowWindow(true, true);
  if (first_frame) {
    CPaintManagerUI::PumpUntilIdle(1000);  // lays out and presents the first frame
    std::printf("first-frame %lld\nrss-kb %ld\n", NowNs(), ResidentKb());
    std::fflush(stdout);
    window.DestroyWindow();
    CPaintManagerUI::PumpUntilIdle(100);
    return 0;
  }
  return CPaintManagerUI::MessageLoop();
}
