// What the key dialogs capture from the desktop's keyboard: a single key, or a two-key
// chord when the second key follows within 500 ms, and the text shown for it with the
// ticked modifiers in front.
//
//   event                                  effect
//   key down (not a modifier key)          single key, or chord with the previous key when
//                                          chords are on and it came < 500 ms after it
//   key up, modifier keys, unnamed keys    nothing
//
// Time is the events' own (the X server's), so a busy user interface thread cannot turn
// two quick keys into two single ones. The modifier check boxes edit the same text by
// their own rule (ApplyModifierBox).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "assign/KeyCodes.h"
#include "platform/InputHookTypes.h"

namespace korvane::pages {

// The four modifier check boxes of a key dialog, in the order their words are put in front.
struct ModifierBoxes {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool win = false;

  // Bits of the key function: Ctrl 1, Shift 2, Alt 4, Win 8.
  assign::ModifierMask Mask() const;
  bool Any() const { return ctrl || alt || shift || win; }
};

class KeyCapture {
 public:
  static constexpr std::uint32_t kChordWindowMs = 500;

  KeyCapture(bool chords, assign::KeyboardLayout layout) : chords_(chords), layout_(layout) {}

  // True when the event changed the captured key.
  bool OnKeyboardEvent(const platform::KeyboardHookEvent& event);

  // A single key is its code; a chord is first code × 256 + second code. 0: nothing yet.
  std::uint32_t Captured() const { return captured_; }
  bool IsChord() const { return captured_ > 0xFF; }
  // The key's names ("A", "A+B"), without modifiers.
  const std::string& KeyText() const { return key_text_; }
  // The key text with "Ctrl+", "Alt+", "Shift+", "Win+" put in front for each ticked box,
  // each in front of what is already there (all four: "Win+Shift+Alt+Ctrl+A").
  static std::string WithModifiers(std::string text, const ModifierBoxes& boxes);

 private:
  bool chords_;
  assign::KeyboardLayout layout_;
  std::uint32_t captured_ = 0;
  std::string key_text_;
  std::optional<std::uint32_t> last_key_time_;
};

// A modifier check box being ticked (`ticked`) or cleared edits the shown text: ticking
// puts "Word+" in front (the word alone on an empty text); clearing removes the first
// "Word+", or else the first "Word".
std::string ApplyModifierBox(std::string text, std::string_view word, bool ticked);

// True for the virtual keys of Ctrl, Shift, Alt and Win, which are chosen with the check
// boxes and never captured.
bool IsModifierVirtualKey(std::uint32_t virtual_key);

}  // namespace korvane::pages
