// Routes the notifications of a page to its handlers by notification type and sender name,
// both compared without regard to case. The handlers come from tables: a row names the type,
// the sender's name pattern (see ControlNames.h) and, for numbered controls, the range of
// numbers; the router expands each row into one entry per control name, so dispatching is
// one lookup instead of a chain of name comparisons.
//
//   router.AddRows(this, kRows, "4820");   // once, after the skin is built
//   if (router.Dispatch(msg)) return;      // in Notify
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "pages/ControlNames.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/TNotifyUI.h"

namespace korvane::pages {

// One row of a handler table of `Owner`: `handler` is called with the number of the
// control (0 for unnumbered rows) and the notification.
template <class Owner>
struct NotifyRow {
  std::string_view type;
  std::string_view format;  // "%s": family code, "%d": number from `first` to `last`
  int first = 0;
  int last = 0;
  void (Owner::*handler)(int number, toolkit::TNotifyUI& msg) = nullptr;
};

class NotifyRouter {
 public:
  using Handler = std::function<void(toolkit::TNotifyUI& msg)>;

  void Add(std::string_view type, std::string_view sender, Handler handler);

  template <class Owner, class Rows>
  void AddRows(Owner* owner, const Rows& rows, std::string_view code) {
    for (const NotifyRow<Owner>& row : rows) {
      for (int number = row.first; number <= row.last; ++number) {
        Add(row.type, ControlName(row.format, code, number),
            [owner, handler = row.handler, number](toolkit::TNotifyUI& msg) {
              (owner->*handler)(number, msg);
            });
      }
    }
  }

  // Runs the handler of the notification's type and sender; false when there is none.
  bool Dispatch(toolkit::TNotifyUI& msg) const;

 private:
  static std::string Key(std::string_view type, std::string_view sender);
  std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace korvane::pages
