// Sending the strip slots' effects.
#include "pages/strip/LedModeBuffer.h"

#include "config/Mouse4820Device.h"
#include "devicelib/DLLFunctionManager.h"

namespace korvane::pages::strip {

// A device object is built on the shared function manager for this one call, and the write's
// result is returned as it is.
bool SendLedModeBuffer(config::MouseConfig4820& store) {
  config::Mouse4820Device device(*devicelib::DLLFunctionManager::GetInstance(), store);
  return device.WriteLedModeBuffer();
}

}  // namespace korvane::pages::strip
