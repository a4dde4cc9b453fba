// Shows an animated image ("bkimage", a GIF), frame by frame on a timer. Plays on its own
// unless "autoplay" is false; PlayGif/PauseGif/StopGif control it.
#pragma once

#include "toolkit/CControlUI.h"

namespace korvane::toolkit {

class CGifAnimUI : public CControlUI {
 public:
  static constexpr uint32_t kFrameTimerId = 0x6A1F;
  static constexpr uint32_t kFrameDelayMs = 100;

  ~CGifAnimUI() override;
  std::string GetClass() const override { return "GifAnim"; }
  void* GetInterface(std::string_view name) override;

  void PlayGif();
  void PauseGif();
  void StopGif();
  bool IsPlaying() const { return playing_; }
  int GetFrame() const { return frame_; }
  int GetFrameCount() const;
  bool IsAutoPlay() const { return auto_play_; }
  void SetAutoPlay(bool auto_play) { auto_play_ = auto_play; }

  void DoInit() override;
  void DoEvent(TEventUI& event) override;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintBkImage(ICanvas& canvas) override;

  bool auto_play_ = true;
  bool playing_ = false;
  int frame_ = 0;
};

}  // namespace korvane::toolkit
