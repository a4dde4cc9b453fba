// Window message numbers. They keep the Windows numbering, because the application's own
// messages (537, 1002, 1003-1008, 2000-2005) and its message filters are written in it.
// A message is (uint32 msg, uintptr wparam, intptr lparam); mouse messages carry the client
// point in lparam as MakePointParam does.
#pragma once

#include <cstdint>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

inline constexpr uint32_t kWmCreate = 0x0001;
inline constexpr uint32_t kWmDestroy = 0x0002;
inline constexpr uint32_t kWmMove = 0x0003;
inline constexpr uint32_t kWmSize = 0x0005;
inline constexpr uint32_t kWmSetFocus = 0x0007;
inline constexpr uint32_t kWmKillFocus = 0x0008;
inline constexpr uint32_t kWmEnable = 0x000A;
inline constexpr uint32_t kWmPaint = 0x000F;
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmQuit = 0x0012;
inline constexpr uint32_t kWmShowWindow = 0x0018;
inline constexpr uint32_t kWmNcDestroy = 0x0082;
inline constexpr uint32_t kWmNcLButtonDblClk = 0x00A3;  // 163
inline constexpr uint32_t kWmKeyDown = 0x0100;
inline constexpr uint32_t kWmKeyUp = 0x0101;
inline constexpr uint32_t kWmChar = 0x0102;  // wparam: one Unicode code point
inline constexpr uint32_t kWmSysCommand = 0x0112;
inline constexpr uint32_t kWmTimer = 0x0113;
inline constexpr uint32_t kWmMouseMove = 0x0200;
inline constexpr uint32_t kWmLButtonDown = 0x0201;
inline constexpr uint32_t kWmLButtonUp = 0x0202;
inline constexpr uint32_t kWmLButtonDblClk = 0x0203;
inline constexpr uint32_t kWmRButtonDown = 0x0204;
inline constexpr uint32_t kWmRButtonUp = 0x0205;
inline constexpr uint32_t kWmMouseWheel = 0x020A;    // wparam: signed wheel delta
inline constexpr uint32_t kWmDeviceChange = 0x0219;  // 537
inline constexpr uint32_t kWmMouseLeave = 0x02A3;
inline constexpr uint32_t kWmUser = 0x0400;
inline constexpr uint32_t kWmApp = 0x8000;

// System commands (wparam of kWmSysCommand).
inline constexpr uintptr_t kScMinimize = 0xF020;
inline constexpr uintptr_t kScMaximize = 0xF030;
inline constexpr uintptr_t kScClose = 0xF060;
inline constexpr uintptr_t kScRestore = 0xF120;

// Close codes used by dialogs.
inline constexpr uintptr_t kIdOk = 1;
inline constexpr uintptr_t kIdCancel = 2;

inline intptr_t MakePointParam(UIPoint pt) {
  return static_cast<intptr_t>((static_cast<uint32_t>(pt.y & 0xFFFF) << 16) |
                               static_cast<uint32_t>(pt.x & 0xFFFF));
}
inline UIPoint PointFromParam(intptr_t lparam) {
  return {static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
}

}  // namespace korvane::toolkit
