// Protocol errors of the X connection, logged instead of ending the process. Xlib's own
// handler exits on any error, and a request that names a window the server has just
// destroyed (a dialog closing while the toolkit or SDL still sends it an event) is a race,
// not a fault of the program: the user would lose the window and every unsaved change.
//
//   LogXProtocolErrors()   called once on the user interface thread after the display is
//                          open; from then on each protocol error goes to the debug output
//                          and the request is dropped. A lost connection is not a protocol
//                          error (see DisplayLoss.h).
#pragma once

namespace korvane::platform {

void LogXProtocolErrors();

}  // namespace korvane::platform
