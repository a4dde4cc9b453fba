// Process-wide start-up of SDL and SDL2_ttf, shared by windowed and off-screen
// use. The render hints are set before any window exists: the software renderer without
// framebuffer acceleration keeps memory low and makes window pixels equal off-screen pixels.
#pragma once

#include <string>

namespace korvane::toolkit::sdl {

class SdlRuntime {
 public:
  // Starts the libraries; `with_video` also starts the display connection. Reference
  // counted, so every successful Acquire needs one Release. False with LastError() set
  // when a library cannot start.
  static bool Acquire(bool with_video);
  static void Release(bool with_video);
  static std::string LastError();
};

}  // namespace korvane::toolkit::sdl
