// The keyboard's macro manager window (class "MacroManagerPage", skin
// "XML\MacroManagerPage.xml"): the K58 file panel (macros "listex", steps "listex1", recorder,
// insert, delay and loop controls; six macros of at most 144 bytes in
// "MacroKeyBoardData_27q.hex") in a modal window of its own. Every change is saved at once;
// nothing is written to the keyboard here - its page uploads the macros with its settings.
//
//   notification   sender                          effect
//   click          "okbtn"                         close, result OK
//   click          "cancelbtn", "closebtn"         close, result Cancel (changes stay saved)
//   (the rest)     the panel's controls            MacroMangerFile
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

 private:
  toolkit::UIWindowHandle parent_;
  const PageServices& services_;
  MacroMangerFile* panel_ = nullptr;  // owned by the window's controls
};

// The keyboard page's "macro_manager" button: the manager window over `parent`.
bool OpenKeyboardMacroManager(toolkit::UIWindowHandle parent, const PageServices& services);

}  // namespace korvane::pages::macro
