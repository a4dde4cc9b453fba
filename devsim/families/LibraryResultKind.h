// Telling the simulator's own failure codes apart from results set with
// `korvane-devsim fault`: an injected result passes through verbatim (so a fault can
// return, say, 1 where the application expects -1), while the library's own failures
// are reported in the form the entry point's contract demands.
#pragma once

#include <cstdint>

#include "devsim/core/Results.h"

namespace korvane::devsim {

inline bool IsSimulatorFailure(int32_t result) {
  switch (result) {
    case kUnexpected:
    case kDeviceAbsent:
    case kNotOpen:
    case kBusy:
    case kInvalidArgument:
    case kNoRoom:
    case kBadImage:
    case kStateFileError:
      return true;
    default:
      return false;
  }
}

}  // namespace korvane::devsim
