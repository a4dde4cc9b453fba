// Records the desktop's key and button events into the rows of a macro, with the pause
// before each event measured, fixed or left out. Plain logic: the macro panel feeds it the
// events of the input hooks (installed only while recording) and shows the rows it appends.
//
//   call / event            state       effect
//   Start(base_bytes)       any -> 1    rows and counts emptied, not full
//   keyboard event          1, 2        ignored: key repeat (same message and key as the last
//                                       captured key event), or no room (the recorder then
//                                       reports itself full);
//                                       else [pause row] + key row, counted; state 2
//   mouse button event      1, 2        ignored: pointer over the record button, or no room;
//                                       else [pause row] + button row, counted; state 2
//   other mouse messages    -           ignored (pointer movement and the wheel add nothing)
//   Stop()                  any -> 0    presses without their release removed; the rows
//
// Pauses come before every captured event but the first: the measured time since the last
// captured event (delay mode 0; at most 65534 ms), the fixed pause (mode 1) or none (mode 2).
// Time is the event's own time stamp (the X server's time of the event, so a busy user
// interface thread does not stretch pauses); an event without one is timed by the clock.
//
// Room: an event is taken only when the room check of the editors (counted bytes plus the
// family's `extra` below its limit) and the real size both allow it. The real size is the
// macro's encoding counted with the encoder's own sizes (macros::EncodedSizesOf): the rows the
// event adds (its pause and its step), plus the most a loop setting and the end bytes take,
// must stay below the limit. So a recording always fits its field, whatever loop setting the
// macro is given afterwards.
//
// Unmatched presses are counted per kind (modifier, key, mouse button) and value, so Alt
// (modifier 4) and the key with code 4 never share a count; at stop, for every kind and
// value with more presses than releases, that many press rows are removed from the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "macros/MacroCodec.h"
#include "macros/MacroRowText.h"
#include "macros/MacroStep.h"
#include "pages/macro/RecorderRules.h"
#include "platform/Clock.h"
#include "platform/InputHookTypes.h"

namespace korvane::pages::macro {

enum class DelayMode { kRecord = 0, kFixed = 1, kNone = 2 };

class MacroRecorder {
 public:
  // Longest pause a row holds.
  static constexpr std::int32_t kMaxPauseMs = 65534;

  // Called for every row appended while recording (the panel shows it at once).
  using RowListener = std::function<void(const macros::MacroStep& row)>;

  MacroRecorder(const RecorderRules& rules, const platform::Clock& clock,
                macros::RowTextContext texts);

  void SetRowListener(RowListener listener) { on_row_ = std::move(listener); }
  void SetDelayMode(DelayMode mode) { delay_mode_ = mode; }
  DelayMode GetDelayMode() const { return delay_mode_; }
  void SetFixedDelay(std::int32_t ms) { fixed_delay_ms_ = ms; }
  void SetOverRecordButton(bool over) { over_record_button_ = over; }
  void SetTexts(macros::RowTextContext texts) { texts_ = std::move(texts); }

  // `base_bytes`: what the macro costs besides its rows (loop setting, end bytes).
  void Start(std::size_t base_bytes);
  // Ends recording; the rows without unmatched presses. `removed` tells whether any were.
  std::vector<macros::MacroStep> Stop(bool* removed = nullptr);

  // True when the event added rows.
  bool OnKeyboard(const platform::KeyboardHookEvent& event);
  bool OnMouse(const platform::MouseHookEvent& event);

  bool Recording() const { return state_ != 0; }
  int State() const { return state_; }
  // An event was refused because the macro had no room left.
  bool Full() const { return full_; }
  const std::vector<macros::MacroStep>& Rows() const { return rows_; }
  std::size_t Bytes() const { return bytes_; }
  // The most bytes the rows so far take once encoded (see Room above).
  std::size_t EncodedBytes() const { return encoded_; }

 private:
  enum class Kind { kModifier, kKey, kButton };
  using CountKey = std::pair<Kind, std::int32_t>;
  struct Counts {
    int presses = 0;
    int releases = 0;
  };

  // True when an event adding a row of `code` (and its pause, when one is due) fits.
  bool HasRoom(std::uint8_t code);
  bool PauseDue() const;
  std::uint32_t TimeOf(std::uint32_t event_time) const;
  void AppendPause(std::uint32_t now);
  void Append(macros::MacroStep row);
  void Count(Kind kind, std::int32_t value, bool press);
  static bool IsPressRowOf(const macros::MacroStep& row, Kind kind, std::int32_t value,
                           bool keyboard_codes);

  const RecorderRules& rules_;
  const macros::EncodedSizes& sizes_;
  const platform::Clock& clock_;
  macros::RowTextContext texts_;
  RowListener on_row_;
  DelayMode delay_mode_ = DelayMode::kRecord;
  std::int32_t fixed_delay_ms_ = 0;
  bool over_record_button_ = false;

  int state_ = 0;
  bool full_ = false;
  std::uint32_t last_time_ = 0;
  std::uint32_t last_key_message_ = 0;
  std::uint32_t last_key_ = 0;
  std::size_t bytes_ = 0;
  std::size_t encoded_ = 0;
  std::vector<macros::MacroStep> rows_;
  std::map<CountKey, Counts> counts_;
};

}  // namespace korvane::pages::macro
