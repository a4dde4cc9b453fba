// The LED mode buffer of the 4820 strip model: byte n is the effect that strip slot n + 1
// plays. It lives in the family's store (config::MouseConfig4820::led_mode_buffer), where the
// strip editor and the key dialog's "LED switch" function both change it; either sends it
// whole with this call, on the user interface thread while no transfer owns the store.
#pragma once

#include "config/MouseConfig4820.h"

namespace korvane::pages::strip {

// Sends the store's buffer to the mouse; false when the mouse refused it.
bool SendLedModeBuffer(config::MouseConfig4820& store);

}  // namespace korvane::pages::strip
