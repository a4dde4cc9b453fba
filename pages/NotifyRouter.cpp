// Routes page notifications to their handlers.
#include "pages/NotifyRouter.h"

#include "toolkit/CControlUI.h"

namespace korvane::pages {

// Both halves are lowercased, so lookups ignore case, and the newline between them keeps ("ab",
// "c") apart from ("a", "bc") as long as neither contains a newline.
std::string NotifyRouter::Key(std::string_view type, std::string_view sender) {
  std::string key = toolkit::ToLower(type);
  key += '\n';
  key += toolkit::ToLower(sender);
  return key;
}

void NotifyRouter::Add(std::string_view type, std::string_view sender, Handler handler) {
  // A second handler for the same type and sender replaces the first.
  handlers_[Key(type, sender)] = std::move(handler);
}

bool NotifyRouter::Dispatch(toolkit::TNotifyUI& msg) const {
  if (msg.pSender == nullptr) return false;
  const auto it = handlers_.find(Key(msg.sType, msg.pSender->GetName()));
  if (it == handlers_.end()) return false;
  it->second(msg);
  return true;
}

}  // namespace korvane::pages
