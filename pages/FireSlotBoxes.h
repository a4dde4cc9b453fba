// The three rapid-fire slots of a 48xx page: per slot a shot count box, an interval box and
// a continuous option. Edits are kept in range while typing and written when the box loses
// the focus; the page's fire write of the slot carries the boxes' values.
//
//   notification    control                          effect
//   textchanged     "result_fire_count%d_%s"         above 15 (or negative): "15"
//   textchanged     "result_fire_time%d_%s"          above 4096 (or negative): "4096"
//   killfocus       "result_fire_count%d_%s"         1 (or less): "2", nothing written;
//                                                    else write slot %d
//   killfocus       "result_fire_time%d_%s"          write slot %d
//   selectchanged   "result_fire_continue%d_%s"      store's copy = state; write slot %d
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/MouseConfig48xx.h"
#include "pages/NotifyRouter.h"
#include "toolkit/CEditUI.h"
#include "toolkit/COptionUI.h"

namespace korvane::pages {

inline constexpr int kFireSlots = 3;
inline constexpr int kMaxFireCount = 15;
inline constexpr int kMinFireCount = 2;
inline constexpr int kMaxFireInterval = 4096;

class FireSlotBoxes {
 public:
  // Asks for the fire write of `slot` (0-2) with the values of its boxes.
  using WriteRequest = std::function<void(int slot, const config::FireSlot& boxes)>;

  void Attach(toolkit::CControlUI* root, std::string_view code, config::MouseConfig48xx& store,
              WriteRequest write);
  void AddRoutes(NotifyRouter& router, std::string_view code);
  void Refresh();

  // The number a box holds; nothing for an empty or non-numeric text.
  static std::optional<long long> NumberOf(const std::string& text);
  // The text a box must show instead of `text` while typing (nothing: keep it).
  static std::optional<std::string> Clamped(const std::string& text, int maximum);

 private:
  struct Slot {
    toolkit::CEditUI* count = nullptr;
    toolkit::CEditUI* time = nullptr;
    toolkit::COptionUI* continuous = nullptr;
  };

  void OnCountTyped(int slot, toolkit::TNotifyUI& msg);
  void OnTimeTyped(int slot, toolkit::TNotifyUI& msg);
  void OnCountLeft(int slot, toolkit::TNotifyUI& msg);
  void OnTimeLeft(int slot, toolkit::TNotifyUI& msg);
  void OnContinuousChanged(int slot, toolkit::TNotifyUI& msg);
  void Write(int slot);

  using Rows = std::array<NotifyRow<FireSlotBoxes>, 5>;
  static const Rows kRows;

  config::MouseConfig48xx* store_ = nullptr;
  WriteRequest write_;
  std::array<Slot, kFireSlots> slots_{};
};

}  // namespace korvane::pages
