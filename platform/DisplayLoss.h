// The end of the process when its X display goes away. Xlib ends the process as soon as its
// input/output error handler returns, and nothing on the stack is destroyed, so whatever must
// outlive the display (a recording being made) is kept from within that handler.
//
//   OnDisplayLoss(keep)   called on the user interface thread; from then on, when any
//                         connection to the display breaks, `keep` runs once on that thread
//                         (it must not talk to the display), then the process ends. Another
//                         thread that meets the loss first waits a moment for it, since the
//                         user interface thread meets the loss too.
#pragma once

#include <functional>

namespace korvane::platform {

void OnDisplayLoss(std::function<void()> keep);

}  // namespace korvane::platform
