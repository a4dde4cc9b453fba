// The button list of a 48xx page: one button per device button showing its function's name
// in the current profile, and an icon beside it that lights up while the pointer is over
// the button. Each icon remembers in its user data whether it is lit ("MouseEnter") or not
// ("MouseLeave"), so repeated enter or leave events swap its images once.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assign/DeviceFamily.h"
#include "assign/KeyFunctionDescriber.h"
#include "config/MouseConfig48xx.h"
#include "pages/NotifyRouter.h"
#include "toolkit/CButtonUI.h"

namespace korvane::pages {

inline constexpr int kMaxKeyButtons = 12;

// The button lists of a store and its current profile (0-based), for families whose store is
// not a 48xx store.
struct KeyListsView {
  std::span<const std::vector<config::KeySlot>> lists;
  const std::int32_t* current_profile = nullptr;
};

class KeyButtonList {
 public:
  // Opens the key dialog on button `number` (1-based); the page supplies it.
  using OpenKeyDialog = std::function<void(int number)>;
  // Makes the context the names are described with (language texts, fire slots, macros).
  using ContextMaker = std::function<assign::DescribeContext()>;

  void Attach(toolkit::CControlUI* root, std::string_view code, assign::DeviceFamily family,
              config::MouseConfig48xx& store, ContextMaker context, OpenKeyDialog open);
  void Attach(toolkit::CControlUI* root, std::string_view code, assign::DeviceFamily family,
              KeyListsView view, ContextMaker context, OpenKeyDialog open);
  void AddRoutes(NotifyRouter& router, std::string_view code);
  // Shows the current profile's function names.
  void Refresh();
  // Lights icon `number` up, or back down.
  void HighlightIcon(int number, bool on);

 private:
  struct Entry {
    toolkit::CButtonUI* button = nullptr;
    toolkit::CButtonUI* icon = nullptr;
  };
  void OnEnter(int number, toolkit::TNotifyUI& msg);
  void OnLeave(int number, toolkit::TNotifyUI& msg);
  void OnClick(int number, toolkit::TNotifyUI& msg);

  using Rows = std::array<NotifyRow<KeyButtonList>, 4>;
  static const Rows kRows;

  assign::DeviceFamily family_ = assign::DeviceFamily::k4820;
  KeyListsView view_;
  ContextMaker context_;
  OpenKeyDialog open_;
  std::array<Entry, kMaxKeyButtons> entries_{};
};

}  // namespace korvane::pages
