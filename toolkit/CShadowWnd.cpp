// Drop-shadow window: a one-control skin whose background is the shadow image.
#include "toolkit/CShadowWnd.h"

#include "toolkit/CControlUI.h"

namespace korvane::toolkit {

CShadowWnd* CShadowWnd::Open(UIWindowHandle owner, const std::string& image,
                             const std::string& corner) {
  auto* wnd = new CShadowWnd(image, corner);
  // A tool window without a frame; the rectangle is set by Follow.
  if (wnd->Create(owner, "", kWindowPopup | kWindowToolWindow | kWindowTopmost, {0, 0, 1, 1}) ==
      kNullWindow) {
    delete wnd;
    return nullptr;
  }
  return wnd;
}

UIRect CShadowWnd::ShadowRectFor(const UIRect& target) {
  const int scale = CPaintManagerUI::GetAllDPI();
  const auto scaled = [scale](int value) { return value * scale / 100; };
  const int edge = scaled(kEdge);
  // The image's soft edge ends at a transparent middle, so the inner border of the edge must
  // never lie outside the target: the right and bottom edges start right at the target, and
  // only the far side moves in, which makes the shadow fall down and to the right.
  return {target.left - edge + scaled(kOffsetX), target.top - edge + scaled(kOffsetY),
          target.right + edge, target.bottom + edge};
}

void CShadowWnd::Follow(const UIRect& target) {
  if (!IsWindow()) return;
  MoveWindow(ShadowRectFor(target));
  if (!IsVisible()) ShowWindow(true, false);
  pm_.Invalidate();
}

intptr_t CShadowWnd::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  switch (msg) {
    case kWmCreate: {
      pm_.Init(this);
      auto* root = new CControlUI();
      // The middle slice is left out: the target covers it, and a see-through window shows
      // what lies below wherever it paints nothing.
      root->SetBkImage("file='" + image_ + "' corner='" + corner_ + "' hole='true'");
      root->SetMouseEnabled(false);
      pm_.AttachDialog(root);
      CPaintManagerUI::GetBackend().SetSeeThrough(GetHWND(), true);
      return 0;
    }
    // The shadow is decoration: it takes no input and never the focus.
    case kWmMouseMove:
    case kWmLButtonDown:
    case kWmLButtonUp:
    case kWmLButtonDblClk:
    case kWmRButtonDown:
    case kWmRButtonUp:
    case kWmMouseWheel:
    case kWmKeyDown:
    case kWmKeyUp:
    case kWmChar:
      return 0;
    default:
      break;
  }
  intptr_t result = 0;
  if (pm_.MessageHandler(msg, wparam, lparam, result)) return result;
  return CWindowWnd::HandleMessage(msg, wparam, lparam);
}

void CShadowWnd::OnFinalMessage(UIWindowHandle) {
  delete this;
}

}  // namespace korvane::toolkit
