// A skinned window for toolkit tests: inline skin, a notification log, optional custom
// control factory and a log of custom messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/CControlUI.h"
#include "toolkit/UIMessages.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::toolkit::testing {

// One record per notification that reached Notify. The sender is the control's name, or the empty
// string when the notification had no sender control.
struct LoggedNotify {
  std::string type;
  std::string sender;  // "" for broadcasts
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  UIPoint point;
};

// The skin text is handed over inline and returned as the skin file with an empty skin folder. The
// public fields let a test set a factory, a notify hook or the swallow flag before Create, and
// read the logs after pumping.
class TestWindow : public WindowImplBase {
 public:
  explicit TestWindow(std::string skin, std::string class_name = "TestWindow")
      : skin_(std::move(skin)), class_name_(std::move(class_name)) {}

  std::string GetWindowClassName() const override { return class_name_; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override { return skin_; }

  // The notification is logged before the hook runs, so a hook that reads the log or closes the
  // window already finds the current notification recorded.
  void Notify(TNotifyUI& msg) override {
    log.push_back({msg.sType, msg.pSender != nullptr ? msg.pSender->GetName() : std::string(),
                   msg.wParam, msg.lParam, msg.ptMouse});
    if (on_notify) on_notify(msg);
  }
  CControlUI* CreateControl(const std::string& name) override {
    // With no factory set this returns nullptr for every name.
    return factory ? factory(name) : nullptr;
  }
  intptr_t HandleCustomMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                               bool& handled) override {
    // The application's own numbers start at 1000 (1002, 1003-1008, 2000-2005, WM_USER+n).
    if (msg >= 1000 || msg == kWmNcLButtonDblClk || msg == kWmDeviceChange) {
      messages.push_back({msg, wparam, lparam});
      // Only a caption double click can be claimed, and only when the flag is set. Every other
      // logged message is reported as not handled.
      handled = msg == kWmNcLButtonDblClk && swallow_caption_double_click;
      return 0;
    }
    // Lower numbers that are not the two named messages are neither logged nor claimed.
    handled = false;
    return 0;
  }
  void InitWindow() override { ++init_count; }

  // Types logged for one sender, in order.
  std::vector<std::string> TypesFrom(const std::string& sender) const {
    std::vector<std::string> types;
    for (const auto& entry : log) {
      if (entry.sender == sender) types.push_back(entry.type);
    }
    return types;
  }
  // Matches type and sender exactly, so an empty sender counts only notifications that had no
  // sender control.
  int Count(const std::string& type, const std::string& sender) const {
    int n = 0;
    for (const auto& entry : log) n += (entry.type == type && entry.sender == sender) ? 1 : 0;
    return n;
  }

  struct Message {
    uint32_t msg;
    uintptr_t wparam;
    intptr_t lparam;
  };

  std::vector<LoggedNotify> log;
  std::vector<Message> messages;
  std::function<CControlUI*(const std::string&)> factory;
  std::function<void(TNotifyUI&)> on_notify;
  // Read by HandleCustomMessage on each caption double click, so it can be switched between
  // events.
  bool swallow_caption_double_click = false;
  int init_count = 0;

 private:
  std::string skin_;
  std::string class_name_;
};

}  // namespace korvane::toolkit::testing
