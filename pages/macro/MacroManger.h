// The keyboard's macro manager window (class "MacroManagerPage", skin
// "XML\MacroManagerPage.xml"): the K58 file panel (macros "listex", steps "listex1", recorder,
// insert, delay and loop controls; six macros of at most 144 bytes in
// "MacroKeyBoardData_27q.hex") in a modal window of its own. Every change is saved at once;
// the keyboard's macro list holds the file's entries, so edits and renames reach the keyboard
// with its page's next write, and a deleted macro leaves its keys (KeyboardPanelDevice).
//
//   notification   sender                          effect
//   click          "okbtn"                         close, result OK
//   click          "cancelbtn", "closebtn"         close, result Cancel (changes stay saved)
//                                                  (a recording ends first and is kept)
//   (the rest)     the panel's controls            MacroMangerFile
//
// Recording lasts while the user can stop it: the record button is disabled, and a recording
// ends as a stop ends it, while the button that opened the window ("macro_manager" of the
// parent window) cannot be used - the keyboard is gone or its page busy. The keyboard page
// calls CheckKeyboardReach whenever its state changes.
//
// User interface thread; the window is modal over its parent.
#pragma once

#include <string>

#include "pages/PageServices.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::pages::macro {

class MacroMangerFile;

class MacroManger : public toolkit::WindowImplBase {
 public:
  static constexpr char kWindowClass[] = "MacroManagerPage";
  static constexpr char kSkin[] = "XML\\MacroManagerPage.xml";
  // Class name of the panel in the window's skin.
  static constexpr char kPanelClass[] = "MacroManagerPanel";

  MacroManger(toolkit::UIWindowHandle parent, const PageServices& services);

  // Shows the window until it is closed; true when closed with OK.
  bool Run();

  std::string GetWindowClassName() const override { return kWindowClass; }
  std::string GetSkinFolder() override { return "res\\Skin\\"; }
  std::string GetSkinFile() override { return kSkin; }
  toolkit::CControlUI* CreateControl(const std::string& class_name) override;
  void Notify(toolkit::TNotifyUI& msg) override;

  MacroMangerFile* Panel() const { return panel_; }

  // Every open manager window checks whether its opener can still be used (see above).
  static void CheckKeyboardReach();

  ~MacroManger() override;

 private:
  // The parent window's "macro_manager" button can be used.
  bool OpenerInReach() const;

  toolkit::UIWindowHandle parent_;
  const PageServices& services_;
  MacroMangerFile* panel_ = nullptr;  // owned by the window's controls
};

// The keyboard page's "macro_manager" button: the manager window over `parent`.
bool OpenKeyboardMacroManager(toolkit::UIWindowHandle parent, const PageServices& services);

}  // namespace korvane::pages::macro
