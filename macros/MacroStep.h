// One row of a step list, the loop setting of a macro, and the step codes.
//
// Row codes are shared by all families so that editors need one set of rules:
//   81/01 modifier press/release   82/02 key press/release
//   A1 A2 A4 A8 B0 / 21 22 24 28 30 mouse button press/release
//   04 X and Y movement (48xx)     FB / FA X / Y movement (27Q families, K58)
//   FE pause, value in milliseconds
// The encodings translate: the 27Q encoding stores pauses in units of 8 ms, and the
// keyboard encoding stores one movement step (03 x y) and pauses (04 h l) under codes
// of its own.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane::macros {

namespace stepcode {
inline constexpr std::uint8_t kModifierPress = 0x81;
inline constexpr std::uint8_t kModifierRelease = 0x01;
inline constexpr std::uint8_t kKeyPress = 0x82;
inline constexpr std::uint8_t kKeyRelease = 0x02;
inline constexpr std::uint8_t kMove = 0x04;
inline constexpr std::uint8_t kMoveX = 0xFB;
inline constexpr std::uint8_t kMoveY = 0xFA;
inline constexpr std::uint8_t kPause = 0xFE;
inline constexpr std::uint8_t kLoop = 0xFD;
inline constexpr std::uint8_t kEnd = 0xFC;
inline constexpr std::uint8_t kTerminator = 0x00;
}  // namespace stepcode

// Modifier values of modifier steps: one bit each.
namespace stepmodifier {
inline constexpr std::int32_t kControl = 1;
inline constexpr std::int32_t kShift = 2;
inline constexpr std::int32_t kAlt = 4;
inline constexpr std::int32_t kLWin = 8;
inline constexpr std::int32_t kRWin = 128;
}  // namespace stepmodifier

struct MacroStep {
  std::uint8_t code = 0;
  std::int32_t value = 0;
  std::string text;  // row text, see MacroRowText.h

  MacroStep() = default;
  MacroStep(std::uint8_t step_code, std::int32_t step_value, std::string row_text = {})
      : code(step_code), value(step_value), text(std::move(row_text)) {}

  bool operator==(const MacroStep&) const = default;
};

// The value of an 04 movement row: (x mod 256) * 256 + (y mod 256).
inline constexpr std::int32_t MoveValue(int x, int y) {
  return (static_cast<std::uint8_t>(x) << 8) | static_cast<std::uint8_t>(y);
}
inline constexpr int MoveX(std::int32_t value) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(value >> 8));
}
inline constexpr int MoveY(std::int32_t value) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(value));
}

// Loop setting of a macro.
//   kCount      play `count` times ("circle_setting")
//   kAll        48xx 4820/4870 and 27Q families: "circle_all"
//   kStopAnyKey 4890 loop mode 1 ("circle_stop_any_key_4890")
//   kStop       4890 loop mode 2 ("circle_stop_4890"); K58 "circle_stop"
//   kContinue   K58 "circle_continue"
//   kNone       the data carries no loop setting
enum class LoopMode { kNone, kCount, kAll, kStopAnyKey, kStop, kContinue };

struct LoopSetting {
  LoopMode mode = LoopMode::kNone;
  int count = 0;  // kCount only

  bool operator==(const LoopSetting&) const = default;
};

// 27Q families: what the macro does at its end (the first data byte).
enum class EndMode { kContinue = 0, kStop = 1 };

// A macro's data decoded into rows.
struct MacroSteps {
  std::vector<MacroStep> rows;
  LoopSetting loop;
  EndMode end = EndMode::kContinue;  // 27Q families only

  bool operator==(const MacroSteps&) const = default;
};

}  // namespace korvane::macros
