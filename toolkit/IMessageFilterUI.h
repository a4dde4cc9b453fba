// Sees every window message before the paint manager's own handling. Setting `bHandled`
// stops the message there, and the returned value becomes the message's result.
#pragma once

#include <cstdint>

namespace korvane::toolkit {

class IMessageFilterUI {
 public:
  virtual ~IMessageFilterUI() = default;
  virtual intptr_t MessageHandler(uint32_t uMsg, uintptr_t wParam, intptr_t lParam,
                                  bool& bHandled) = 0;
};

}  // namespace korvane::toolkit
