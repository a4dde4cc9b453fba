// What the keyboard page tells the user about whole parts of the keyboard's settings (the
// key assignments, the lighting and the current profile):
//
//   call                 when                          parts
//   FailedPartsNotice    after a write                 KeyboardWritePart bits it refused
//   UnreadPartsNotice    after a read (or image load)  KeyboardReadPart bits it missed
//   SkippedPartsNotice   after a write                 KeyboardReadPart bits it left to
//                                                      the keyboard because never read
//
// Profiles are numbered from 1. No parts give an empty text, which the page does not show.
#pragma once

#include <string>

namespace korvane::pages::keyboard {

std::string FailedPartsNotice(unsigned write_parts);
std::string UnreadPartsNotice(unsigned read_parts);
std::string SkippedPartsNotice(unsigned read_parts);

}  // namespace korvane::pages::keyboard
