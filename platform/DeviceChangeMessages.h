// Numbers of the device-change window message as the application receives it.
//
// The message is posted with wParam = the event (arrival or removal complete) and lParam = the
// device type of the notification (always a device interface here). The system passes a pointer
// to a header holding that type; a number keeps the post free of lifetime questions across
// threads.
#pragma once

#include <cstdint>

namespace korvane::platform {

inline constexpr uint32_t kWmDeviceChange = 537;  // 0x0219
inline constexpr uintptr_t kDbtDeviceArrival = 0x8000;
inline constexpr uintptr_t kDbtDeviceRemoveComplete = 0x8004;
inline constexpr intptr_t kDbtDevTypDeviceInterface = 5;

}  // namespace korvane::platform
