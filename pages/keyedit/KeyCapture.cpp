/*
 * Turns key-down hook events into a captured key code or a two-key chord, and edits the key text
 * the modifier boxes show. KeyCapture keeps the last code, its name text and the time of the last
 * single key. A named key that arrives within kChordWindowMs of that key joins it into a chord and
 * clears the time, so the next key starts over. The two text helpers work on strings only and
 * leave the captured code alone.
 */
#include "pages/keyedit/KeyCapture.h"

namespace korvane::pages {

assign::ModifierMask ModifierBoxes::Mask() const {
  using namespace assign::modifier;
  return static_cast<assign::ModifierMask>((ctrl ? kCtrl : 0) | (shift ? kShift : 0) |
                                           (alt ? kAlt : 0) | (win ? kWin : 0));
}

bool IsModifierVirtualKey(std::uint32_t virtual_key) {
  return virtual_key == 91 || virtual_key == 92 || (virtual_key >= 160 && virtual_key <= 165);
}

bool KeyCapture::OnKeyboardEvent(const platform::KeyboardHookEvent& event) {
  if (event.message != platform::kWmKeyDown && event.message != platform::kWmSysKeyDown)
    return false;
  if (IsModifierVirtualKey(event.vk_code)) return false;
  const assign::KeyCode code = assign::VirtualKeyToKeyCode(event.vk_code, layout_);
  // A key without a code cannot be assigned; it neither replaces nor completes a capture.
  if (code == assign::keycode::kNone) return false;

  // Unsigned difference: the server's millisecond clock wraps after 49 days.
  const bool chord = chords_ && last_key_time_.has_value() && captured_ != 0 && captured_ <= 0xFF &&
                     event.time - *last_key_time_ < kChordWindowMs;
  // Time stamps are subtracted unsigned, so a last time of 0xFFFFFF00 and a new one of 0x10 differ
  // by 0x110 = 272 ms, which still makes a chord.
  if (chord) {
    key_text_ = assign::KeyCodeName(static_cast<assign::KeyCode>(captured_), layout_) + "+" +
                assign::KeyCodeName(code, layout_);
    // Code 4 followed by code 5 gives 4 × 256 + 5 = 1029; IsChord then holds because the value
    // exceeds 0xFF.
    captured_ = captured_ * 256 + code;
    // The next key starts a new capture.
    last_key_time_.reset();
  } else {
    captured_ = code;
    key_text_ = assign::KeyCodeName(code, layout_);
    last_key_time_ = event.time;
  }
  return true;
}

std::string KeyCapture::WithModifiers(std::string text, const ModifierBoxes& boxes) {
  const std::pair<bool, const char*> order[] = {
      {boxes.ctrl, "Ctrl+"}, {boxes.alt, "Alt+"}, {boxes.shift, "Shift+"}, {boxes.win, "Win+"}};
  for (const auto& [ticked, prefix] : order) {
    if (ticked) text.insert(0, prefix);
  }
  return text;
}

std::string ApplyModifierBox(std::string text, std::string_view word, bool ticked) {
  if (ticked) return text.empty() ? std::string(word) : std::string(word) + "+" + text;
  const std::string with_plus = std::string(word) + "+";
  if (const auto at = text.find(with_plus); at != std::string::npos) {
    text.erase(at, with_plus.size());
  } else if (const auto alone = text.find(word); alone != std::string::npos) {
    text.erase(alone, word.size());
  }
  return text;
}

}  // namespace korvane::pages
