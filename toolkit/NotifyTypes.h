// Notification type names raised by the toolkit's controls. Compare with EqualsNoCase.
#pragma once

namespace korvane::toolkit {

inline constexpr char kNotifyWindowInit[] = "windowinit";
inline constexpr char kNotifyClick[] = "click";
inline constexpr char kNotifySelectChanged[] = "selectchanged";
inline constexpr char kNotifyItemSelect[] = "itemselect";
inline constexpr char kNotifyItemClick[] = "itemclick";
inline constexpr char kNotifyItemActivate[] = "itemactivate";
inline constexpr char kNotifyValueChanging[] = "valuechanging";
inline constexpr char kNotifyValueChanged[] = "valuechanged";
inline constexpr char kNotifyTextChanged[] = "textchanged";
inline constexpr char kNotifyReturn[] = "return";
inline constexpr char kNotifySetFocus[] = "setfocus";
inline constexpr char kNotifyKillFocus[] = "killfocus";
inline constexpr char kNotifyMouseEnter[] = "mouseenter";
inline constexpr char kNotifyMouseLeave[] = "mouseleave";
inline constexpr char kNotifyMenu[] = "menu";
inline constexpr char kNotifyTimer[] = "timer";
inline constexpr char kNotifyDropDown[] = "dropdown";
// Sent by a tree view when a node is expanded or collapsed with its folder button;
// wParam is the node's index in the tree.
inline constexpr char kNotifyUpdateMacroName[] = "Update_Macro_Name";

}  // namespace korvane::toolkit
