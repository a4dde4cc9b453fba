// An input or timer event delivered to one control.
#pragma once

#include <cstdint>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

class CControlUI;

enum class UIEventType {
  kMouseMove,
  kMouseEnter,
  kMouseLeave,
  kButtonDown,
  kButtonUp,
  kDblClick,
  kRButtonDown,
  kRButtonUp,
  kContextMenu,
  kScrollWheel,
  kKeyDown,
  kKeyUp,
  kChar,
  kSetFocus,
  kKillFocus,
  kTimer,
};

struct TEventUI {
  UIEventType Type = UIEventType::kMouseMove;
  CControlUI* pSender = nullptr;
  uint64_t dwTimestamp = 0;
  UIPoint ptMouse;
  uint32_t chKey = 0;      // kKeyDown/kKeyUp: virtual key; kChar: Unicode code point
  uint32_t wKeyState = 0;  // KeyModifier bits
  uintptr_t wParam = 0;    // kTimer: timer id; kScrollWheel: signed delta
  intptr_t lParam = 0;
};

}  // namespace korvane::toolkit
