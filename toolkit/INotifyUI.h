// A notification sink registered with a paint manager.
#pragma once

#include "toolkit/TNotifyUI.h"

namespace korvane::toolkit {

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

}  // namespace korvane::toolkit
