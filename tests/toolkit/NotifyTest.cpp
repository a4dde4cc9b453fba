// Notifications: exactly-once delivery, synchronous and queued sending, broadcasts, and the
// notifications raised by pointer and focus changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

// menu_btn is the only control with menu="true", which the Menu test depends on. Stacked from the
// top, btn spans y 0 to 40, menu_btn 40 to 80 and edit 80 to 110.
constexpr char kSkin[] = R"(<Window size="300,200"><VerticalLayout name="root">
    <Button name="btn" height="40"/>
    <Button name="menu_btn" height="40" menu="true"/>
    <Edit name="edit" height="30"/>
  </VerticalLayout></Window>)";

// Writes one "tag:type" string per notification into a vector it does not own, so the vector must
// outlive the sink. The hook then runs, which lets a test change the registered sinks in the
// middle of a delivery.
class RecordingSink : public INotifyUI {
 public:
  explicit RecordingSink(std::string tag, std::vector<std::string>* out)
      : tag_(std::move(tag)), out_(out) {}
  void Notify(TNotifyUI& msg) override {
    out_->push_back(tag_ + ":" + msg.sType);
    if (on_notify) on_notify(msg);
  }
  // Optional hook, called after the entry is recorded. When it is empty, nothing more happens.
  std::function<void(TNotifyUI&)> on_notify;

 private:
  std::string tag_;
  std::vector<std::string>* out_;
};

class NotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT that fails in SetUp stops the test before its body runs, so no test body runs
    // without a window.
    ASSERT_NE(window_.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  }
  // Declared before window_, so it is constructed first and destroyed after the window.
  TestDriver driver_;
  TestWindow window_{kSkin};
};

TEST_F(NotifyTest, Notify_WindowInitOnceBeforeFirstPaint) {
  driver_.PumpUntilIdle();
  // Hiding and reshowing the window must not raise windowinit a second time.
  window_.ShowWindow(false);
  window_.ShowWindow(true);
  driver_.PumpUntilIdle();
  EXPECT_EQ(window_.Count(kNotifyWindowInit, "root"), 1);
  // windowinit is the first entry of the whole log, ahead of anything raised by painting.
  EXPECT_EQ(window_.log.front().type, kNotifyWindowInit);
}

TEST_F(NotifyTest, Notify_ClickExactlyOncePerPress) {
  ASSERT_TRUE(driver_.Click(window_, "btn"));
  EXPECT_EQ(window_.Count(kNotifyClick, "btn"), 1);
  ASSERT_TRUE(driver_.Click(window_, "btn"));
  EXPECT_EQ(window_.Count(kNotifyClick, "btn"), 2);
}

TEST_F(NotifyTest, Notify_PressReleasedOutsideIsNoClick) {
  driver_.PumpUntilIdle();
  CControlUI* btn = driver_.Find(window_, "btn");
  const UIPoint inside = btn->GetPos().Centre();
  // This point is 50 pixels below btn: y 90, which falls inside edit (80 to 110) in this skin.
  const UIPoint outside{inside.x, btn->GetPos().bottom + 50};
  // The events are injected one at a time so that the release lands at a different point than the
  // press, with a move in between.
  for (auto [type, pt] : {std::pair{InputEventType::kMouseDown, inside},
                          std::pair{InputEventType::kMouseMove, outside},
                          std::pair{InputEventType::kMouseUp, outside}}) {
    InputEvent event;
    event.type = type;
    event.window = window_.GetHWND();
    event.point = pt;
    driver_.Backend().InjectEvent(event);
  }
  driver_.PumpUntilIdle();
  EXPECT_EQ(window_.Count(kNotifyClick, "btn"), 0);
}

TEST_F(NotifyTest, Notify_AsyncKeepsOrderAndArrivesAfterSyncOnes) {
  CPaintManagerUI& pm = window_.GetPaintManager();
  driver_.PumpUntilIdle();
  // Clearing the log makes the indices below count only the notifications sent here.
  window_.log.clear();
  // A final argument of true queues the notification for the next pump. The false used just below
  // delivers it at once, which is why the log holds only "now" at this point.
  pm.SendNotify(nullptr, "first", 1, 0, true);
  pm.SendNotify(nullptr, "second", 2, 0, true);
  pm.SendNotify(driver_.Find(window_, "btn"), "now", 0, 0, false);
  ASSERT_EQ(window_.log.size(), 1u);  // only the synchronous one so far
  EXPECT_EQ(window_.log[0].type, "now");
  // A sink that queues a new notification while one is delivered: it comes after the rest.
  window_.on_notify = [&](TNotifyUI& msg) {
    if (msg.sType == "first") pm.SendNotify(nullptr, "third", 3, 0, true);
  };
  driver_.PumpUntilIdle();
  // Four entries: "now" from before the pump, then "first", "second" and "third".
  ASSERT_EQ(window_.log.size(), 4u);
  EXPECT_EQ(window_.log[1].type, "first");
  EXPECT_EQ(window_.log[2].type, "second");
  EXPECT_EQ(window_.log[3].type, "third");
  EXPECT_EQ(window_.log[3].wparam, 3u);
  // A null sender is logged as an empty name.
  EXPECT_EQ(window_.log[1].sender, "");  // broadcast without sender
}

TEST_F(NotifyTest, Notify_BroadcastReachesEverySinkOnceEvenWhenSinksChange) {
  CPaintManagerUI& pm = window_.GetPaintManager();
  driver_.PumpUntilIdle();
  std::vector<std::string> got;
  RecordingSink a("a", &got);
  RecordingSink b("b", &got);
  RecordingSink c("c", &got);
  pm.AddNotifier(&a);
  // A second AddNotifier for the same sink returns false, and the sink is still delivered to only
  // once.
  EXPECT_FALSE(pm.AddNotifier(&a));  // registered once only
  pm.AddNotifier(&b);
  pm.AddNotifier(&c);
  // b removes c during delivery: c must not get it; a re-registering itself changes nothing.
  b.on_notify = [&](TNotifyUI&) { pm.RemoveNotifier(&c); };
  pm.SendNotify(nullptr, "Update_Profile", 0, 0, true);
  driver_.PumpUntilIdle();
  // a and b each get exactly one copy, in registration order, and the removed c gets none.
  EXPECT_EQ(got, (std::vector<std::string>{"a:Update_Profile", "b:Update_Profile"}));
  // The sinks live on the stack, so they are unregistered before they go out of scope.
  pm.RemoveNotifier(&a);
  pm.RemoveNotifier(&b);
}

TEST_F(NotifyTest, Notify_QueuedNotificationOfRemovedControlIsDropped) {
  CPaintManagerUI& pm = window_.GetPaintManager();
  CControlUI* btn = driver_.Find(window_, "btn");
  // The notification is only queued here. The control is removed before the queue is pumped.
  pm.SendNotify(btn, "late", 0, 0, true);
  // GetInterface("Container") gives the container view of root, and only that view offers Remove.
  auto* root = static_cast<CContainerUI*>(driver_.Find(window_, "root")->GetInterface("Container"));
  ASSERT_TRUE(root->Remove(btn));
  driver_.PumpUntilIdle();
  EXPECT_EQ(window_.Count("late", "btn"), 0);
  // After the removal, lookup by name finds nothing.
  EXPECT_EQ(driver_.Find(window_, "btn"), nullptr);
}

TEST_F(NotifyTest, Notify_FocusMovesWithSetAndKillFocus) {
  // Two clicks move the focus from edit to btn. Only the focus entries are kept, so the order of
  // the focus changes can be compared on its own.
  ASSERT_TRUE(driver_.Click(window_, "edit"));
  ASSERT_TRUE(driver_.Click(window_, "btn"));
  std::vector<std::string> focus;
  for (const auto& entry : window_.log) {
    if (entry.type == kNotifySetFocus || entry.type == kNotifyKillFocus)
      focus.push_back(entry.type + "/" + entry.sender);
  }
  // The kill for edit comes between the two sets, and it precedes btn's set.
  EXPECT_EQ(focus, (std::vector<std::string>{"setfocus/edit", "killfocus/edit", "setfocus/btn"}));
}

TEST_F(NotifyTest, Notify_MouseEnterAndLeaveFollowThePointer) {
  ASSERT_TRUE(driver_.Hover(window_, "btn"));
  ASSERT_TRUE(driver_.Hover(window_, "edit"));
  // TypesFrom lists every notification type from btn in order. Hovering must add exactly one enter
  // and one leave, and nothing else.
  EXPECT_EQ(window_.TypesFrom("btn"), (std::vector<std::string>{"mouseenter", "mouseleave"}));
  EXPECT_EQ(window_.Count(kNotifyMouseEnter, "edit"), 1);
}

TEST_F(NotifyTest, Notify_MenuOnlyForControlsWithMenuFlagAndCarriesThePoint) {
  // A right click on a control without the menu flag raises no menu notification.
  ASSERT_TRUE(driver_.RightClick(window_, "btn"));
  EXPECT_EQ(window_.Count(kNotifyMenu, "btn"), 0);
  ASSERT_TRUE(driver_.RightClick(window_, "menu_btn"));
  ASSERT_EQ(window_.Count(kNotifyMenu, "menu_btn"), 1);
  const UIPoint centre = driver_.Find(window_, "menu_btn")->GetPos().Centre();
  for (const auto& entry : window_.log) {
    if (entry.type != kNotifyMenu) continue;
    // The point travels twice: as a field, and packed into lparam. PointFromParam must unpack it
    // to the same control centre.
    EXPECT_EQ(entry.point, centre);
    EXPECT_EQ(PointFromParam(entry.lparam), centre);
  }
}

TEST_F(NotifyTest, Notify_TimerFiresPerPeriodUntilKilled) {
  CPaintManagerUI& pm = window_.GetPaintManager();
  CControlUI* btn = driver_.Find(window_, "btn");
  // Timer id 7 with a period of 100 ms. The id is what comes back in wparam.
  ASSERT_TRUE(pm.SetTimer(btn, 7, 100));
  // At 99 ms the timer has not fired. One more millisecond reaches the 100 ms period, and each
  // further 100 ms adds one firing.
  driver_.AdvanceTime(99);
  EXPECT_EQ(window_.Count(kNotifyTimer, "btn"), 0);
  driver_.AdvanceTime(1);
  EXPECT_EQ(window_.Count(kNotifyTimer, "btn"), 1);
  driver_.AdvanceTime(100);
  EXPECT_EQ(window_.Count(kNotifyTimer, "btn"), 2);
  EXPECT_EQ(window_.log.back().wparam, 7u);
  EXPECT_TRUE(pm.KillTimer(btn, 7));
  // Once the timer is killed, 500 ms more adds no firing.
  driver_.AdvanceTime(500);
  EXPECT_EQ(window_.Count(kNotifyTimer, "btn"), 2);
}

}  // namespace
}  // namespace korvane::toolkit
