// One notification from a control (or a broadcast without sender) to the notification sinks.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

class CControlUI;

struct TNotifyUI {
  std::string sType;
  CControlUI* pSender = nullptr;  // null for broadcasts
  uint64_t dwTimestamp = 0;       // milliseconds of the backend clock
  UIPoint ptMouse;                // client point of the mouse when it was raised
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

}  // namespace korvane::toolkit
