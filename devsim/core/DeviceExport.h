// Exporting entry points from a simulated library, and checking them against the
// application's entry-point list at compile time:
//
//   KORVANE_DEVSIM_EXPORT int32_t InitMCUDevice_4820(int32_t vid, int32_t pid, int32_t flag) {...}
//   ...
//   KORVANE_ENTRY_POINTS_4820(KORVANE_DEVSIM_CHECK_EXPORT)
//
// The check fails to compile when a name of the list is missing or its argument list
// differs from the one the application calls with.
#pragma once

#include <cstdint>
#include <type_traits>

#define KORVANE_DEVSIM_EXPORT extern "C" __attribute__((visibility("default")))

#define KORVANE_DEVSIM_CHECK_EXPORT(name, params)                 \
  static_assert(std::is_same_v<decltype(::name), int32_t params>, \
                #name " must be exported with the argument list the application uses");
