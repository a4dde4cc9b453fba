// Scanning and patching the step data of fire macro records.
#include "pages/fire/FireSteps.h"

namespace korvane::pages::fire {

namespace {

// Repeat and delay codes are shared by both languages; the move code is 04 for 48xx and FA for
// 27Q.
constexpr std::uint8_t kRepeat = 0xFD;
constexpr std::uint8_t kDelay = 0xFE;
constexpr std::uint8_t kMove48xx = 0x04;
constexpr std::uint8_t kMoveY27Q = 0xFA;
// Only skipped together with their operand byte, so that the scan stays aligned on step
// boundaries.
constexpr std::uint8_t kSkip27QA = 0xFB;
constexpr std::uint8_t kSkip27QB = 0xFC;
// The 27Q delay byte counts units of this many milliseconds.
constexpr int kDelayUnit27Q = 8;

// The length includes the code byte; an unknown code counts as one byte, so the scan steps through
// anything it does not know.
int StepLength(FireStepLanguage language, std::uint8_t code) {
  if (language == FireStepLanguage::k48xx) {
    switch (code) {
      case kRepeat:
        return 2;
      case kMove48xx:
      case kDelay:
        return 3;
      default:
        return 1;
    }
  }
  switch (code) {
    case kRepeat:
      return 4;
    case kMoveY27Q:
    case kDelay:
    case kSkip27QA:
    case kSkip27QB:
      return 2;
    default:
      return 1;
  }
}

bool Inside(int position, std::size_t size) {
  // Rejects -1 (step not found) as well as positions at or past the end.
  return position >= 0 && static_cast<std::size_t>(position) < size;
}

}  // namespace

FireStepScan ScanFireSteps(FireStepLanguage language, std::span<const std::uint8_t> data,
                           int start) {
  FireStepScan scan;
  const bool is_48xx = language == FireStepLanguage::k48xx;
  const std::uint8_t move = is_48xx ? kMove48xx : kMoveY27Q;
  bool moved_since_delay = false;
  // A negative start is treated as 0.
  int position = start < 0 ? 0 : start;
  while (static_cast<std::size_t>(position) < data.size()) {
    const std::uint8_t code = data[position];
    const int length = StepLength(language, code);
    // A step cut off by the end of the data stops the scan; what was found before it stands.
    if (static_cast<std::size_t>(position + length) > data.size()) break;
    // Later steps overwrite earlier ones, so with several repeat or move steps the last one's
    // position and value are kept.
    if (code == kRepeat) {
      scan.at.count = position + 1;
      // The 27Q byte holds the count minus one: a stored 4 shows as 5.
      scan.values.count = is_48xx ? data[position + 1] : data[position + 1] + 1;
    } else if (code == move) {
      moved_since_delay = true;
      if (is_48xx) {
        scan.at.x = position + 1;
        scan.values.x = static_cast<std::int8_t>(data[position + 1]);
        scan.at.y = position + 2;
        scan.values.y = static_cast<std::int8_t>(data[position + 2]);
      } else {
        scan.at.y = position + 1;
        scan.values.y = static_cast<std::int8_t>(data[position + 1]);
      }
    } else if (code == kDelay && moved_since_delay) {
      // A delay before any move is the wait before the first shot, not the shoot time.
      moved_since_delay = false;
      // Only the first delay after a move counts; another delay with no move in between is passed
      // over. Example: 48xx FE 01 2C gives 0x012C = 300 ms; 27Q FE 0C gives 12 x 8 = 96 ms.
      scan.at.delay = position + 1;
      scan.values.delay = is_48xx ? (data[position + 1] << 8) | data[position + 2]
                                  : data[position + 1] * kDelayUnit27Q;
    }
    position += length;
  }
  return scan;
}

// Writes only the bytes the scan located, each value narrowed to one byte; the length of the data
// never changes.
void PatchFireSteps(FireStepLanguage language, const FireStepPositions& at,
                    const FireStepValues& values, std::span<std::uint8_t> data) {
  const bool is_48xx = language == FireStepLanguage::k48xx;
  if (Inside(at.count, data.size())) {
    // The inverse of the scan: a 27Q count of 5 is stored as 4.
    data[at.count] = static_cast<std::uint8_t>(is_48xx ? values.count : values.count - 1);
  }
  if (Inside(at.x, data.size())) data[at.x] = static_cast<std::uint8_t>(values.x);
  if (Inside(at.y, data.size())) data[at.y] = static_cast<std::uint8_t>(values.y);
  if (is_48xx) {
    // The 48xx delay needs two bytes, so the byte after the first must be inside too; the at.delay
    // >= 0 test is needed because -1 + 1 = 0 would otherwise pass.
    if (Inside(at.delay + 1, data.size()) && at.delay >= 0) {
      // High byte first: 300 ms is written as 01 2C.
      data[at.delay] = static_cast<std::uint8_t>((values.delay >> 8) & 0xFF);
      data[at.delay + 1] = static_cast<std::uint8_t>(values.delay & 0xFF);
    }
  } else if (Inside(at.delay, data.size())) {
    // Integer division drops the remainder: 100 ms stores 12, which reads back as 96 ms.
    data[at.delay] = static_cast<std::uint8_t>(values.delay / kDelayUnit27Q);
  }
}

}  // namespace korvane::pages::fire
