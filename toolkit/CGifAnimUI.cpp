// GIF animation: frame timer and frame drawing.
#include "toolkit/CGifAnimUI.h"

#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/ImageAttribute.h"

namespace korvane::toolkit {

// The frame timer is registered with the manager under this control, so it must be killed before
// the control goes away; without a manager, PlayGif never set one.
CGifAnimUI::~CGifAnimUI() {
  if (manager_ != nullptr) manager_->KillTimer(this, kFrameTimerId);
}

void* CGifAnimUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "GifAnim")) return this;
  return CControlUI::GetInterface(name);
}

// Asked of the backend on every tick, from the bkimage file resolved through the manager when
// there is one; an empty bkimage gives 0.
int CGifAnimUI::GetFrameCount() const {
  if (bk_image_.empty()) return 0;
  const ImageAttribute attr = ImageAttribute::Parse(bk_image_);
  const std::string file = manager_ != nullptr ? manager_->ResolveImagePath(attr.file)
                                               : CPaintManagerUI::ResolveResourcePath(attr.file);
  return CPaintManagerUI::GetBackend().Metrics().ImageFrameCount(file);
}

void CGifAnimUI::DoInit() {
  if (auto_play_) PlayGif();
}

// playing_ keeps a second SetTimer from being made; without a manager nothing starts and playing_
// stays false, so a later call can still start it.
void CGifAnimUI::PlayGif() {
  if (playing_ || manager_ == nullptr) return;
  playing_ = true;
  manager_->SetTimer(this, kFrameTimerId, kFrameDelayMs);
}

void CGifAnimUI::PauseGif() {
  if (!playing_) return;
  playing_ = false;
  if (manager_ != nullptr) manager_->KillTimer(this, kFrameTimerId);
}

// Unlike PauseGif, this also rewinds to the first frame and repaints it.
void CGifAnimUI::StopGif() {
  PauseGif();
  frame_ = 0;
  Invalidate();
}

void CGifAnimUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEventType::kTimer && event.wParam == kFrameTimerId) {
    const int frames = GetFrameCount();
    // Advances one frame and wraps: with 4 frames, frame 3 goes to 0; one frame or none keeps 0.
    frame_ = frames > 1 ? (frame_ + 1) % frames : 0;
    Invalidate();
    return;
  }
  CControlUI::DoEvent(event);
}

void CGifAnimUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "autoplay") {
    SetAutoPlay(ParseBool(value));
    return;
  }
  CControlUI::ApplyAttribute(name, value);
}

void CGifAnimUI::PaintBkImage(ICanvas& canvas) {
  DrawImage(canvas, bk_image_, {}, frame_);
}

}  // namespace korvane::toolkit
