// What the keyboard page tells the user about keyboard macros that could not be read: once
// after the read that missed them, and after each write that left them in the keyboard.
// Slots are bit masks (bit n = keyboard macro n, shown to the user as n + 1); an empty mask
// gives an empty text, which the page does not show.
#pragma once

#include <string>

namespace korvane::pages::keyboard {

std::string UnreadMacrosNotice(unsigned slots);
std::string SkippedMacrosNotice(unsigned slots);

}  // namespace korvane::pages::keyboard
