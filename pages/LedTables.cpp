// The lighting controls of every mouse family.
#include "pages/LedTables.h"

#include <array>

namespace korvane::pages {

namespace {

// For 4820, the mode options carry values 0 to 6, and the option with value 6 is off. The two
// brightness options store 1 (full) or 0 (half).
constexpr std::array<LedOptionRow, 9> kRows4820{{
    {"result_LED_mode_DPI_color_breath_%s", LedField::kMode, 0},
    {"result_LED_mode_Colorful_light_%s", LedField::kMode, 1},
    {"result_LED_mode_rainbow_%s", LedField::kMode, 2},
    {"result_LED_mode_flow_light_%s", LedField::kMode, 3},
    {"result_LED_mode_waltz_%s", LedField::kMode, 4},
    {"result_LED_mode_4_seasons_%s", LedField::kMode, 5},
    {"result_LED_mode_off_%s", LedField::kMode, 6},
    {"result_LED_light_all_%s", LedField::kBrightness, 1},
    {"result_LED_light_half_%s", LedField::kBrightness, 0},
}};

// For 4870, the off option comes last in the list but carries mode 0, and the effects are 1 to 5.
// SelectStored matches options by value, not by position.
constexpr std::array<LedOptionRow, 8> kRows4870{{
    {"result_LED_mode_Random_%s", LedField::kMode, 1},
    {"result_LED_mode_Breath_in_turn_%s", LedField::kMode, 2},
    {"result_LED_mode_Fixed_Color_%s", LedField::kMode, 3},
    {"result_LED_mode_Mixed_Color_%s", LedField::kMode, 4},
    {"result_LED_mode_DPI_Color_%s", LedField::kMode, 5},
    {"result_LED_mode_off_%s", LedField::kMode, 0},
    {"result_LED_light_all_%s", LedField::kBrightness, 1},
    {"result_LED_light_half_%s", LedField::kBrightness, 0},
}};

// For 4890, every mode option takes its number from the option's user data in the skin. An option
// whose data does not parse never stores a mode and never matches a stored one.
constexpr std::array<LedOptionRow, 9> kRows4890{{
    {"result_LED_mode_0_%s", LedField::kMode, kValueFromUserData},
    {"result_LED_mode_1_%s", LedField::kMode, kValueFromUserData},
    {"result_LED_mode_2_%s", LedField::kMode, kValueFromUserData},
    {"result_LED_mode_3_%s", LedField::kMode, kValueFromUserData},
    {"result_LED_mode_4_%s", LedField::kMode, kValueFromUserData},
    {"result_LED_mode_5_%s", LedField::kMode, kValueFromUserData},
    {"result_LED_mode_6_%s", LedField::kMode, kValueFromUserData},
    {"result_LED_light_all_%s", LedField::kBrightness, 1},
    {"result_LED_light_half_%s", LedField::kBrightness, 0},
}};

// For 27Q, the status rows store 0 for on and 1 for off. The four special-key rows hold an index
// from 0 to 3 into special_keys rather than a value, and they are handled as check boxes.
constexpr std::array<LedOptionRow, 15> kRows27Q{{
    {"result_LED_mode_rainbow_%s", LedField::kMode, 1},
    {"result_LED_mode_random_leisure_%s", LedField::kMode, 2},
    {"result_LED_mode_random_sleep_%s", LedField::kMode, 3},
    {"result_LED_mode_random_sport_%s", LedField::kMode, 4},
    {"result_LED_mode_DPI_color_breath_%s", LedField::kMode, 5},
    {"result_LED_mode_DPI_light_on_%s", LedField::kMode, 6},
    {"result_LED_mode_off_%s", LedField::kMode, 7},
    {"result_LED_light_all_%s", LedField::kBrightness, 1},
    {"result_LED_light_half_%s", LedField::kBrightness, 0},
    {"result_LED_status_on_%s", LedField::kStatus, 0},
    {"result_LED_status_off_%s", LedField::kStatus, 1},
    {"result_B4CPI_On_Off_%s", LedField::kSpecialKey, 0},
    {"result_LCPI_On_Off_%s", LedField::kSpecialKey, 1},
    {"result_FireFn_On_Off_%s", LedField::kSpecialKey, 2},
    {"result_SaveKey_On_Off_%s", LedField::kSpecialKey, 3},
}};

// The Driver's status option clears (on) or sets (off) bit 3 of the mode byte.
constexpr std::array<LedOptionRow, 9> kRows27QDriver{{
    {"result_LED_mode_rainbow_%s", LedField::kMode, 1},
    {"result_LED_mode_random_leisure_%s", LedField::kMode, 2},
    {"result_LED_mode_random_sleep_%s", LedField::kMode, 3},
    {"result_LED_mode_random_sport_%s", LedField::kMode, 4},
    {"result_LED_mode_DPI_color_breath_%s", LedField::kMode, 5},
    {"result_LED_mode_DPI_light_on_%s", LedField::kMode, 6},
    {"result_LED_mode_off_%s", LedField::kMode, 7},
    {"result_LED_status_on_%s", LedField::kStatus, 0},
    {"result_LED_status_off_%s", LedField::kStatus, 1},
}};

}  // namespace

// Each table's span points at rows with static storage, so the span stays valid for the whole
// program. The first four tables share the speed slider pattern.
const LedTable kLedTable4820{kRows4820, "result_mode_speed_%s"};
const LedTable kLedTable4870{kRows4870, "result_mode_speed_%s"};
const LedTable kLedTable4890{kRows4890, "result_mode_speed_%s"};
const LedTable kLedTable27Q{kRows27Q, "result_mode_speed_%s"};
// An empty slider name means the Driver page has no speed control, and this table also has no
// brightness or special-key rows.
const LedTable kLedTable27QDriver{kRows27QDriver, ""};

}  // namespace korvane::pages
