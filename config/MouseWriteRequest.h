// One write request of a 48xx page: the write code and the page state the code needs
// (which key, which stage, the values in the fire boxes, the strip effect shown, the image
// path, whether the page counts itself connected, the 4890 key switch options).
#pragma once

#include <filesystem>

#include "config/ConfigRecords.h"

namespace korvane::config {

// Selection of the eight 4890 key switch options (write code 12).
struct KeySwitchOptions {
  bool back_led = false;        // "result_back_key_switch_led_4890"
  bool middle_mode = false;     // "result_middle_key_switch_mode_4890"
  bool cpi_mode = false;        // "result_cpi_key_switch_mode_4890"
  bool cpi_plus_mode = false;   // "result_cpi+_key_switch_mode_4890"
  bool cpi_minus_mode = false;  // "result_cpi-_key_switch_mode_4890"
  bool back_mode = false;       // "result_back_key_switch_mode_4890"
  bool forward_mode = false;    // "result_forward_key_switch_mode_4890"
  bool gun_mode = false;        // "result_gun_key_switch_mode_4890"

  bool operator==(const KeySwitchOptions&) const = default;
};

struct MouseWriteRequest {
  int code = 0;
  int key_to_write = 0;     // code 3: 0-based index of the button
  int profile = -1;         // code 3: 0-based profile of the button; -1: the current one
  int stage_to_write = -1;  // code 2: 1-based stage, or -1 for count and current stage only
  FireSlot fire_boxes{};    // codes 4-6: count-1, interval and continuous of the slot's boxes
  int strip_effect = 0;     // 4820 code 12: the effect the strip editor shows
  // Save and import (and the 4870 restore) use this path; empty keeps the held one.
  std::filesystem::path image_path{};
  int default_image = 0;          // 4870 code 9: which default (1-3) the reset button chose
  bool page_connected = true;     // 4870 and 4890 import only while connected
  KeySwitchOptions key_switch{};  // 4890 code 12
};

}  // namespace korvane::config
