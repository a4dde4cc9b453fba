// The process entry of Korvane: single instance, crash dump, resource path, main window,
// message loop.
//
//   korvane                          the configuration window
//   korvane --screenshot-pages DIR   shows every device page in turn, saves DIR/page_*.png,
//                                    prints their paths and exits (off-screen without display)
//   korvane --help | --version       (the texts and the manual page come from korvane.usage)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pages/macro/MacroMangerFile.h"
#include "platform/CrashDump.h"
#include "platform/DisplayLoss.h"
#include "platform/XProtocolErrors.h"
#include "platform/Folders.h"
#include "platform/ProgramFolders.h"
#include "platform/SingleInstance.h"
#include "shell/MainFrame.h"
#include "shell/ScreenshotTour.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/sdl/CacheFile.h"
#include "toolkit/sdl/SdlBackend.h"
#include "korvane.usage.h"  // generated from korvane.usage

namespace {

using korvane::toolkit::CPaintManagerUI;
using korvane::toolkit::sdl::SdlBackend;

struct Arguments {
  std::string screenshot_folder;
  bool ok = true;
  const char* print = nullptr;  // --help or --version: print this and exit
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot-pages") == 0 && i + 1 < argc) {
      args.screenshot_folder = argv[++i];
    } else if (std::strcmp(argv[i], "--help") == 0) {
      args.print = korvane::usage::kHelp;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      args.print = korvane::usage::kVersion;
    } else {
      std::fprintf(stderr, "korvane: unknown argument %s\n%s", argv[i],
                   korvane::usage::kShortUsage);
      args.ok = false;
    }
  }
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = ParseArguments(argc, argv);
  if (!args.ok) return 2;
  if (args.print != nullptr) {
    std::fputs(args.print, stdout);
    return 0;
  }

  // 1. A second instance exits at once and shows nothing. When no folder can hold the lock
  // at all, no other instance can be told apart: the user asked for the program, so it
  // starts, saying why it runs without the rule.
  using korvane::platform::SingleInstanceAttempt;
  const SingleInstanceAttempt instance = korvane::platform::SingleInstance::TryAcquire("Korvane");
  if (instance.outcome == SingleInstanceAttempt::Outcome::kHeldElsewhere) return 0;
  if (instance.outcome == SingleInstanceAttempt::Outcome::kUnavailable) {
    std::fprintf(stderr,
                 "korvane: cannot make the single-instance lock (%s); starting without it\n",
                 instance.error.c_str());
  }
  // 2. Crash dump.
  if (std::string why; !korvane::platform::InstallCrashDumpHandler(&why)) {
    std::fprintf(stderr, "korvane: no crash dump will be written (%s)\n", why.c_str());
  }
  // 3. Resource path: "res\Skin\" below the program's data folder (the installed share/korvane,
  // or the build folder).
  const std::string instance_path =
      korvane::platform::ProgramFolders::Running().DataFolder().string() + "/";
  CPaintManagerUI::SetInstancePath(instance_path);
  CPaintManagerUI::SetResourcePath(instance_path +
                                   korvane::platform::ToPlatformPath("res\\Skin\\"));
  // 4-5. The rich-edit module and COM/OLE have no counterpart here.

  const bool tour = !args.screenshot_folder.empty();
  SdlBackend backend(SdlBackend::Mode::kWindowed);
  // Font lookups and the first frame's fonts are remembered between runs for a faster start.
  backend.SetCacheFolder(korvane::toolkit::sdl::CacheFile::Folder());
  bool ready = backend.Init();
  SdlBackend offscreen(SdlBackend::Mode::kOffscreen);
  SdlBackend* used = &backend;
  if (!ready && tour) {
    // No display: the tour still runs, drawn off-screen.
    ready = offscreen.Init();
    used = &offscreen;
  }
  if (!ready) {
    std::fprintf(stderr, "korvane: cannot open the display: %s\n", backend.Error().c_str());
    return 1;
  }
  CPaintManagerUI::SetBackend(used);

  int code = 0;
  bool transfer_left = false;
  {
    // 6. The main window.
    korvane::shell::MainFrame frame;
    if (!frame.CreateMainWindow()) return 0;
    if (tour) {
      korvane::shell::ScreenshotTour screenshots(frame, *used, args.screenshot_folder);
      const auto files = screenshots.Run();
      for (const auto& file : files) std::printf("%s\n", file.c_str());
      if (files.empty()) {
        std::fprintf(stderr, "korvane: screenshot tour failed: %s\n", screenshots.Error().c_str());
        code = 1;
      }
      if (frame.IsWindow()) frame.Close();
      while (!CPaintManagerUI::IsQuitting() && frame.IsWindow()) CPaintManagerUI::PumpOnce(20);
    } else {
      // A recording being made when the display goes is kept before the process ends.
      korvane::platform::OnDisplayLoss(
          [] { korvane::pages::macro::MacroMangerFile::KeepRecordingsOnDisplayLoss(); });
      korvane::platform::LogXProtocolErrors();
      // 7. The message loop.
      CPaintManagerUI::MessageLoop();
    }
    transfer_left = frame.TransferRunning() || frame.TransferThreadAlive();
  }
  CPaintManagerUI::SetBackend(nullptr);
  std::fflush(stdout);
  // A transfer thread still inside a device library is not waited for: end without
  // running the destructors of the libraries it may be using.
  if (transfer_left) std::_Exit(code);
  return code;
}
