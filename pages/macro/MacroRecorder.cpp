// The macro recorder.
#include "pages/macro/MacroRecorder.h"

#include <algorithm>

#include "assign/KeyCodes.h"
#include "assign/MouseButtonNames.h"

namespace korvane::pages::macro {
namespace {

namespace sc = macros::stepcode;
using platform::KeyboardHookEvent;
using platform::MouseHookEvent;

struct ModifierKey {
  std::uint32_t vk;
  std::int32_t value;
};
// Virtual keys of the modifiers and their step values.
constexpr ModifierKey kModifierKeys[] = {
    {91, macros::stepmodifier::kLWin},     {92, macros::stepmodifier::kRWin},
    {160, macros::stepmodifier::kShift},   {161, macros::stepmodifier::kShift},
    {162, macros::stepmodifier::kControl}, {163, macros::stepmodifier::kControl},
    {164, macros::stepmodifier::kAlt},     {165, macros::stepmodifier::kAlt},
};

struct ButtonMessage {
  std::uint32_t message;
  std::uint8_t bit;  // 0: the extra button named by the high word of the mouse data
  bool press;
};
constexpr ButtonMessage kButtonMessages[] = {
    {platform::kWmLButtonDown, assign::mousebit::kLeft, true},
    {platform::kWmLButtonUp, assign::mousebit::kLeft, false},
    {platform::kWmRButtonDown, assign::mousebit::kRight, true},
    {platform::kWmRButtonUp, assign::mousebit::kRight, false},
    {platform::kWmMButtonDown, assign::mousebit::kMiddle, true},
    {platform::kWmMButtonUp, assign::mousebit::kMiddle, false},
    {platform::kWmXButtonDown, 0, true},
    {platform::kWmXButtonUp, 0, false},
};

const ModifierKey* FindModifier(std::uint32_t vk) {
  for (const ModifierKey& key : kModifierKeys) {
    if (key.vk == vk) return &key;
  }
  return nullptr;
}

const ButtonMessage* FindButton(std::uint32_t message) {
  for (const ButtonMessage& entry : kButtonMessages) {
    if (entry.message == message) return &entry;
  }
  return nullptr;
}

bool IsRelease(std::uint32_t message) {
  return message == platform::kWmKeyUp || message == platform::kWmSysKeyUp;
}

}  // namespace

MacroRecorder::MacroRecorder(const RecorderRules& rules, const platform::Clock& clock,
                             macros::RowTextContext texts)
    : rules_(rules),
      sizes_(macros::EncodedSizesOf(rules.family)),
      clock_(clock),
      texts_(std::move(texts)) {}

// The rows and counts are emptied. The room check counts from base_bytes and the encoded size from
// the encoder's overhead. The last key and time are cleared, so no key event is taken as a repeat
// and the first event sets the pause baseline.
void MacroRecorder::Start(std::size_t base_bytes) {
  rows_.clear();
  counts_.clear();
  bytes_ = base_bytes;
  encoded_ = sizes_.overhead;
  full_ = false;
  last_key_message_ = 0;
  last_key_ = 0;
  last_time_ = 0;
  // The pointer is on the button that was just clicked.
  over_record_button_ = true;
  // State 1 means recording with no event captured yet, so PauseDue stays false for the first
  // event.
  state_ = 1;
}

bool MacroRecorder::PauseDue() const {
  return state_ == 2 && delay_mode_ != DelayMode::kNone;
}

// Both checks must pass: the counted bytes plus the family's extra, and the encoded size plus the
// rows this event adds. For example, on the 4820 (limit 224, extra 3), 220 counted bytes pass but
// 221 reaches 224 and fail. A refusal sets full_, which stays set until Start.
bool MacroRecorder::HasRoom(std::uint8_t code) {
  const std::size_t added = (PauseDue() ? sizes_.row[sc::kPause] : 0) + sizes_.row[code];
  if (bytes_ + rules_.extra < rules_.limit && encoded_ + added < rules_.limit) return true;
  full_ = true;
  return false;
}

// A time stamp of 0 counts as none, so such an event is timed by the clock instead.
std::uint32_t MacroRecorder::TimeOf(std::uint32_t event_time) const {
  if (event_time != 0) return event_time;
  return static_cast<std::uint32_t>(clock_.NowMs());
}

// last_time_ moves to now even when no pause is written, so the first event becomes the baseline
// for the second. Recorded pauses are the unsigned difference divided by pause_divisor: a last
// time of 3400 and a now of 5000 give 1600, or 200 on the K58.
void MacroRecorder::AppendPause(std::uint32_t now) {
  if (PauseDue()) {
    std::int32_t ms = fixed_delay_ms_;
    if (delay_mode_ == DelayMode::kRecord) {
      // Unsigned difference: the server's millisecond counter wraps after 49 days.
      const std::uint32_t elapsed =
          (now - last_time_) / static_cast<std::uint32_t>(rules_.pause_divisor);
      // The pause is capped so that a long wait still fits the pause row.
      ms = static_cast<std::int32_t>(std::min<std::uint32_t>(elapsed, kMaxPauseMs));
    }
    Append(macros::MacroStep(sc::kPause, ms));
  }
  last_time_ = now;
}

// Rows without text get the family's text here. Both byte counts grow by the row's code, so Stop
// can take them back exactly, and the listener sees the row once it is stored.
void MacroRecorder::Append(macros::MacroStep row) {
  if (row.text.empty()) row.text = macros::MacroRowText(rules_.family, row, texts_);
  bytes_ += rules_.BytesOf(row.code);
  encoded_ += sizes_.row[row.code];
  rows_.push_back(std::move(row));
  if (on_row_) on_row_(rows_.back());
}

// operator[] creates a zeroed count on the first event of a kind and value.
void MacroRecorder::Count(Kind kind, std::int32_t value, bool press) {
  Counts& counts = counts_[{kind, value}];
  if (press) {
    ++counts.presses;
  } else {
    ++counts.releases;
  }
}

bool MacroRecorder::OnKeyboard(const KeyboardHookEvent& event) {
  if (state_ == 0) return false;
  // A held key resends the same message and key, so that pair is skipped. The pair changes only on
  // key events, so a mouse click in between does not end the filter.
  if (event.message == last_key_message_ && event.vk_code == last_key_) return false;

  const bool release = IsRelease(event.message);
  // The keyboard records modifiers as keys, by their key codes.
  const ModifierKey* modifier = rules_.keyboard_codes ? nullptr : FindModifier(event.vk_code);
  macros::MacroStep row;
  Kind kind = Kind::kModifier;
  if (modifier != nullptr) {
    row = macros::MacroStep(release ? sc::kModifierRelease : sc::kModifierPress, modifier->value);
  } else {
    kind = Kind::kKey;
    const auto key =
        static_cast<std::int32_t>(assign::VirtualKeyToKeyCode(event.vk_code, texts_.layout));
    row = macros::MacroStep(release ? sc::kKeyRelease : sc::kKeyPress, key);
    // The text is made from the key step before the code may be swapped, so the keyboard's rows
    // read as keys while carrying the modifier codes.
    row.text = macros::MacroRowText(rules_.family, row, texts_);
    if (rules_.keyboard_codes) row.code = release ? sc::kModifierRelease : sc::kModifierPress;
  }
  // On a refusal nothing is appended or counted and the state stays, so the next event is judged
  // against the same room.
  if (!HasRoom(row.code)) return false;

  AppendPause(TimeOf(event.time));
  const std::int32_t value = row.value;
  Append(std::move(row));
  Count(kind, value, !release);
  state_ = 2;
  last_key_message_ = event.message;
  last_key_ = event.vk_code;
  return true;
}

bool MacroRecorder::OnMouse(const MouseHookEvent& event) {
  const ButtonMessage* button = FindButton(event.message);
  if (button == nullptr || state_ == 0 || over_record_button_) return false;

  std::uint8_t bit = button->bit;
  // Bit 0 marks the X buttons: the high word of mouse_data picks the fourth button for XButton1
  // and the fifth for anything else.
  if (bit == 0) {
    bit = platform::HighWord(event.mouse_data) == platform::kXButton1 ? assign::mousebit::kFourth
                                                                      : assign::mousebit::kFifth;
  }
  // Press and release codes share the bit offset from their base, and the same code is stored as
  // the row's value.
  const std::uint8_t mouse_code = static_cast<std::uint8_t>(
      (button->press ? assign::kMousePressBase : assign::kMouseReleaseBase) + bit);
  macros::MacroStep row(mouse_code, mouse_code);
  if (rules_.keyboard_codes) {
    // The keyboard plays buttons as key steps carrying the button bit.
    row = macros::MacroStep(button->press ? sc::kKeyPress : sc::kKeyRelease, bit,
                            macros::MacroRowText(rules_.family, row, texts_));
  }
  if (!HasRoom(row.code)) return false;

  AppendPause(TimeOf(event.time));
  Append(std::move(row));
  // The event is counted by bit, so Stop can find the matching press row whichever form it took.
  Count(Kind::kButton, bit, button->press);
  state_ = 2;
  return true;
}

// This matches the press row that OnKeyboard or OnMouse appended for this kind and value. Keyboard
// keys carry the modifier press code, keyboard buttons the key press code with the bit, and other
// buttons the mouse press code at base plus bit.
bool MacroRecorder::IsPressRowOf(const macros::MacroStep& row, Kind kind, std::int32_t value,
                                 bool keyboard_codes) {
  switch (kind) {
    case Kind::kModifier:
      return row.code == sc::kModifierPress && row.value == value;
    case Kind::kKey:
      return row.code == (keyboard_codes ? sc::kModifierPress : sc::kKeyPress) &&
             row.value == value;
    case Kind::kButton:
      if (keyboard_codes) return row.code == sc::kKeyPress && row.value == value;
      return row.code == assign::kMousePressBase + value;
  }
  return false;
}

// For each kind and value with more presses than releases, that many press rows are removed,
// latest first, and both byte counts are reduced by them. For example, three presses and one
// release of a key remove its last two press rows; the pauses around them stay.
std::vector<macros::MacroStep> MacroRecorder::Stop(bool* removed) {
  state_ = 0;
  bool any = false;
  for (const auto& [key, counts] : counts_) {
    int unmatched = counts.presses - counts.releases;
    for (auto it = rows_.end(); unmatched > 0 && it != rows_.begin();) {
      --it;
      if (!IsPressRowOf(*it, key.first, key.second, rules_.keyboard_codes)) continue;
      bytes_ -= rules_.BytesOf(it->code);
      encoded_ -= sizes_.row[it->code];
      // erase returns the row after the removed one, and the next --it steps back past it, so the
      // backward walk goes on without skipping.
      it = rows_.erase(it);
      --unmatched;
      any = true;
    }
  }
  counts_.clear();
  if (removed != nullptr) *removed = any;
  // This returns a copy; Rows() still shows the same rows afterwards.
  return rows_;
}

}  // namespace korvane::pages::macro
