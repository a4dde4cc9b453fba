// The context-menu window: a pop-up tool window built from a menu skin (a Menu list of
// MenuElement items), opened at a screen point for an owner control. Only one menu is open
// at a time; opening another replaces it. A drop shadow (CShadowWnd) lies behind it.
//
//   event                                   | result
//   ----------------------------------------+-------------------------------------------------
//   "itemclick" on an item with a name       | the name goes to the owner control as a queued
//                                            | notification (sender: the owner, params 0); close
//   "itemselect" (any item)                  | close
//   Escape                                   | close, no notification
//   focus lost (a click elsewhere, another   | close, no notification
//   window activated)                        |
//   owner window or owner control gone       | close, no notification
#pragma once

#include <string>

#include "toolkit/CControlUI.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::toolkit {

class CMenuUI;
class CShadowWnd;

class CMenuWndEx : public WindowImplBase {
 public:
  static constexpr char kClassName[] = "MenuWnd";

  // Builds the menu from `skin_file` (resource-relative, or inline XML) and shows it with its
  // top-left corner at `screen_point`, moved as needed to stay on the screen. The window of
  // `owner` owns it. Closes a menu that is already open. Returns null (and shows nothing)
  // when `owner` is not in a window or the window cannot be created. The window deletes
  // itself when it closes.
  static CMenuWndEx* Open(CControlUI* owner, const std::string& skin_file, UIPoint screen_point);
  // The open menu, or null.
  static CMenuWndEx* Current();
  // Closes the open menu, if any, without a choice.
  static void CloseCurrent();
  // Where a menu of `size` opened at `point` goes on a screen of `screen`: right of and below
  // the point when it fits, otherwise left of or above it, and never off the screen.
  static UIRect PlaceOnScreen(UIPoint point, UISize size, UISize screen);

  std::string GetWindowClassName() const override { return kClassName; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override { return skin_file_; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  intptr_t HandleCustomMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                               bool& handled) override;

  // The control the menu was opened on (null once it is gone), the menu list of the skin,
  // and the shadow window (null when it could not be created).
  CControlUI* GetOwnerControl() const;
  CMenuUI* GetMenu() const { return menu_; }
  CShadowWnd* GetShadow() const;

 protected:
  intptr_t OnDestroy(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool& handled) override;
  void OnFinalMessage(UIWindowHandle window) override;

 private:
  CMenuWndEx(CControlUI* owner, std::string skin_file)
      : owner_(owner), skin_file_(std::move(skin_file)) {}
  // The menu's size when the skin gives none: the widest item by the sum of item heights.
  UISize NaturalSize();
  void PlaceShadow();

  CControlUI* owner_;
  UIWindowHandle owner_window_ = kNullWindow;
  UIWindowHandle shadow_ = kNullWindow;
  std::string skin_file_;
  CMenuUI* menu_ = nullptr;
  bool closing_ = false;
};

}  // namespace korvane::toolkit
