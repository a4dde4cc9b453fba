// Languages of the main window: loading a language file into the toolkit's text table,
// renaming the window, the cached modifier texts, the current language name, the fonts
// reserved for the language options and the font switch of an option click.
//
//   source                               | load | name from              | fonts | broadcast
//   -------------------------------------+------+------------------------+-------+----------
//   start (option "language_1")          | yes  | option text, looked up | no    | no
//   click on option "language_%d"        | yes  | option text, looked up | yes   | yes, by the
//   caller "itemselect" on "language_combo"     | yes  | item text as it stands | no    | no
//
// A missing or broken file, one that is no regular file or too large, and a name that is not
// a plain file name (a separator or "..") leave the table as it was; the window text and the
// cached texts are set again from it. User interface thread only.
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "toolkit/WindowImplBase.h"

namespace korvane::shell {

// Ids of the cached texts: Control, Alt, Shift, left and right Windows key.
inline constexpr std::array<std::string_view, 5> kCachedTextIds{"*015", "*016", "*017", "*195",
                                                                "*196"};
inline constexpr char kWindowTitleTextId[] = "*088";
inline constexpr char kLanguageFolder[] = "Languages\\";
inline constexpr char kLanguageOptionContainer[] = "language_option";
inline constexpr char kLanguageOptionFormat[] = "language_%d";
inline constexpr char kLanguageCombo[] = "language_combo";

class LanguageManager {
 public:
  explicit LanguageManager(toolkit::WindowImplBase& window) : window_(window) {}

  // Loads "Languages\<file>" into the text table and refreshes the window (no font change).
  bool ApplyLanguage(const std::string& file_name);
  // Window initialisation: records the language fonts and applies the first option.
  void ApplyStartLanguage();
  // The option named "language_<index>" (1-based), or null.
  toolkit::CControlUI* LanguageOption(int index) const;
  int LanguageOptionCount() const;
  // 1-based index of the language option `control`, or 0 when it is none.
  int OptionIndexOf(const toolkit::CControlUI* control) const;
  // A click on language option `index`; returns true when it was a language option (the
  // caller then broadcasts "Change_Language_Profile").
  bool OnOptionClick(int index);
  // "itemselect" on "language_combo".
  void OnComboSelect();

  // Process-wide values other parts read.
  static std::string CurrentLanguageName();
  static std::string CachedText(std::string_view id);
  const std::set<int>& LanguageFonts() const { return language_fonts_; }

 private:
  // Loads "Languages\<file_name>" into the text table; false when refused or unreadable.
  static bool LoadLanguageFile(const std::string& file_name);
  void RecordLanguageFonts();
  void PropagateFont(const toolkit::CControlUI& option);
  void Relayout();
  // Lets "language_combo" show the item of the language file in force.
  void ShowInCombo(const std::string& file_name);

  toolkit::WindowImplBase& window_;
  std::set<int> language_fonts_;
};

}  // namespace korvane::shell
