// Configuration store of the 27Q Driver family: the 27Q items without lighting setters,
// press types and fire presets, plus the four mode bytes that every connect hands to the
// library and that survive restarts in "DriverTempCPIAndLedData.bin".
#pragma once

#include <array>
#include <cstdint>

#include "config/MouseConfig27Q.h"

namespace korvane::config {

struct MouseConfig27QDriver : MouseConfig27QBase {
  MouseConfig27QDriver() { product_id = kProductId27QDriver; }

  // Byte 0: bits 0-3 the index of the last active stage, bits 4-7 kept. Byte 1: bits 0-2
  // LED effect 1-7, bit 3 LED off. Bytes 2, 3: further mode bits, only stored.
  std::array<std::uint8_t, kModeByteCount> mode_bytes{};

  static MouseConfig27QDriver& Instance();
};

}  // namespace korvane::config
