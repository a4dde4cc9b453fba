// The step data of a fire macro record as the fire key editor sees it: where the repeat
// count, the per-shot movement and the shoot time sit, and how the numbers are written back
// into those same bytes. The editor never builds step data; it only changes numbers inside
// what the device delivered.
//
//   language  step              length  meaning
//   48xx      FD n              2       repeat count n
//             04 x y            3       per-shot X, Y (signed)
//             FE hi lo          3       delay in ms; the shoot time only after a 04 step
//             anything else     1       ignored
//   27Q       FA y              2       per-shot Y (signed)
//             FD n . .          4       repeat count n + 1
//             FE t              2       delay t x 8 ms; the shoot time only after an FA step
//             FB ., FC .        2       ignored
//             anything else     1       ignored (21 and A1 among them)
//
// A step that would reach past the end of the data is not used; the scan stops there.
#pragma once

#include <cstdint>
#include <span>

namespace korvane::pages::fire {

enum class FireStepLanguage { k48xx, k27Q };

// Positions inside the data, -1 where the step was not found.
struct FireStepPositions {
  int count = -1;
  int x = -1;
  int y = -1;
  int delay = -1;  // the first byte of the delay
};

// The numbers as the user sees them (the 27Q count and delay already converted).
struct FireStepValues {
  int count = 0;
  int x = 0;
  int y = 0;
  int delay = 0;  // milliseconds
};

struct FireStepScan {
  FireStepPositions at;
  FireStepValues values;
};

// Scans `data` from `start`.
FireStepScan ScanFireSteps(FireStepLanguage language, std::span<const std::uint8_t> data,
                           int start);

// Writes `values` at the positions found by the scan; positions outside `data` are skipped.
void PatchFireSteps(FireStepLanguage language, const FireStepPositions& at,
                    const FireStepValues& values, std::span<std::uint8_t> data);

}  // namespace korvane::pages::fire
