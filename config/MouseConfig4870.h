// Configuration store of the 4870 family: the common 48xx fields. Its fire macro records
// carry 32-byte data fields; its lighting is a mode and one speed value.
#pragma once

#include "config/MouseConfig48xx.h"

namespace korvane::config {

struct MouseConfig4870 : MouseConfig48xx {
  // The process-wide store of the family. Tests construct their own instead.
  static MouseConfig4870& Instance();
};

}  // namespace korvane::config
