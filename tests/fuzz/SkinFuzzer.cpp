// Skins and their includes: any XML builds a window or an empty one; the window lays out,
// paints (recording canvas) and closes. Includes resolve inside the project's skin folder,
// so a fuzzed skin can pull in the real fragments.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/testing/TestDriver.h"

using namespace korvane::toolkit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TestDriver* driver = [] {
    CPaintManagerUI::SetResourcePath(KORVANE_FUZZ_SKIN_FOLDER);
    return new TestDriver();
  }();
  // Inline skin text only (a name would open a file of that name).
  std::string skin = "<";
  skin.append(reinterpret_cast<const char*>(data), size);
  testing::TestWindow window(skin);
  if (window.Create(kNullWindow, "fuzz", 0) == kNullWindow) return 0;
  window.ShowWindow(true);
  driver->PumpUntilIdle();
  window.DestroyWindow();
  driver->PumpUntilIdle();
  return 0;
}
