// The macro manager's messages and questions: language ids of the texts the panels and the
// step dialog show, and the filling of their "%s" places.
//
//   MacroText(kTextDeleteMacro, {"Jump"})   ->  Delete the macro "Jump"?
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvane::pages::macro {

// Names: a dialog refuses a name that holds nothing but blanks.
inline constexpr std::string_view kTextNameNeeded = "*630";
// Record without a selected macro.
inline constexpr std::string_view kTextRecordNeedsMacro = "*631";
// A list or group that holds as many macros as its file can be read back with (count).
inline constexpr std::string_view kTextFileFull = "*632";
inline constexpr std::string_view kTextGroupFull = "*633";
// Import all: the question and its title.
inline constexpr std::string_view kTextImportAllQuestion = "*634";
inline constexpr std::string_view kTextImportAllTitle = "*635";
// Delete questions: a step (number, what it does), a macro (name), a group (name, count);
// the sentences added when the mouse holds what goes (count for a group).
inline constexpr std::string_view kTextDeleteStep = "*636";
inline constexpr std::string_view kTextDeleteMacro = "*637";
inline constexpr std::string_view kTextDeleteGroup = "*638";
inline constexpr std::string_view kTextDeleteMacroInMouse = "*639";
inline constexpr std::string_view kTextDeleteGroupInMouse = "*640";
// The mouse refused a change (macro name): steps, steps with the macro lost there, delete,
// rename; a group whose macros the mouse would not all delete (group name).
inline constexpr std::string_view kTextUpdateRefused = "*641";
inline constexpr std::string_view kTextUpdateLost = "*642";
inline constexpr std::string_view kTextDeleteRefused = "*643";
inline constexpr std::string_view kTextRenameRefused = "*644";
inline constexpr std::string_view kTextGroupDeleteRefused = "*645";
// The mouse took a macro's new steps (name) but kept a button on the macro's old place.
inline constexpr std::string_view kTextButtonsBehind = "*653";
// A change while the device's page is reading or writing the device.
inline constexpr std::string_view kTextDeviceBusy = "*655";
// A change of a macro the mouse holds while the mouse is not connected (macro name).
inline constexpr std::string_view kTextUpdateNotConnected = "*650";
// The pause hint of the 27Q families' step dialog (highest value in milliseconds).
inline constexpr std::string_view kTextPauseHint8ms = "*646";

// A save refused: the store (file name) or group (name) was not read whole at start, so it is
// not written over; or the folder cannot be written.
inline constexpr std::string_view kTextStoreNotRead = "*647";
inline constexpr std::string_view kTextStoreNotWritable = "*648";
inline constexpr std::string_view kTextGroupNotRead = "*649";

// The language text of `id` with its "%s" places filled by `args` in order (places without
// an argument stay empty).
std::string MacroText(std::string_view id, std::initializer_list<std::string> args = {});

}  // namespace korvane::pages::macro
