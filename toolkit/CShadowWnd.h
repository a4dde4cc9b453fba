// The drop shadow behind a context menu: a see-through tool window round the menu, its full
// soft edge beside the menu's right and bottom sides and a thinner one (the edge less the
// offset) on the left and top, painting a 9-slice edge image round a hole that the menu
// covers. It never takes the focus or input; its target moves and closes it.
#pragma once

#include <string>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CWindowWnd.h"

namespace korvane::toolkit {

class CShadowWnd : public CWindowWnd {
 public:
  // The theme's shadow image: an eight pixel soft edge round a transparent middle.
  static constexpr char kDefaultImage[] = "Image\\menu_bk.png";
  static constexpr char kDefaultCorner[] = "40,8,8,8";
  // Width of the soft edge, and how far the shadow falls down and right (how much of the
  // edge the left and top sides lose).
  static constexpr int kEdge = 8;
  static constexpr int kOffsetX = 3;
  static constexpr int kOffsetY = 3;

  // Creates the (hidden) shadow window, owned by `owner`. Create it before its target, so
  // that it lies below the target. Returns null on failure; the window deletes itself when
  // destroyed.
  static CShadowWnd* Open(UIWindowHandle owner, const std::string& image = kDefaultImage,
                          const std::string& corner = kDefaultCorner);
  // The screen rectangle of the shadow for a target rectangle (sizes at the current scale).
  static UIRect ShadowRectFor(const UIRect& target);

  std::string GetWindowClassName() const override { return "ShadowWnd"; }
  // Places the shadow round `target` (screen rectangle) and shows it without the focus.
  void Follow(const UIRect& target);
  CPaintManagerUI& GetPaintManager() { return pm_; }

 protected:
  intptr_t HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnFinalMessage(UIWindowHandle window) override;

 private:
  CShadowWnd(std::string image, std::string corner)
      : image_(std::move(image)), corner_(std::move(corner)) {}

  std::string image_;
  std::string corner_;
  CPaintManagerUI pm_;
};

}  // namespace korvane::toolkit
