// The common page behaviour with a fake device side: its own skin, the connected flag from
// reads and family notifications, the container enabled only while connected, the refresh
// handed over through the poster.
#include <gtest/gtest.h>

#include "pages/CDevicePage.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::pages {
namespace {

// Each override hands back the field the test has set, so a test steers the page by assigning
// `summary`, `present` or `read_outcome` before it calls the page.
class FakeDevice : public PageDevice {
 public:
  PageSummary Summary() const override { return summary; }
  bool ProbeInit() override { return present; }
  config::ReadOutcome DoRead() override { return read_outcome; }
  // Codes are appended in call order, which lets WritePassesTheCodeOn compare the whole sequence;
  // the outcome returned is always default-constructed.
  config::WriteOutcome DoWrite(int32_t code) override {
    written.push_back(code);
    return {};
  }
  PageSummary summary;
  bool present = true;
  // Starts as kConnected, so a plain ReadDevice() with no setup leaves the page connected, as
  // RefreshShowsValuesAndEnablesOnlyWhileConnected relies on.
  config::ReadOutcome read_outcome = config::ReadOutcome::kConnected;
  std::vector<int32_t> written;
};

// Every label name ends in the identity's code "9999", and the inner layout's name matches the
// container name in kIdentity, which is how ContainerEnabled() finds the control the page enables
// and disables.
constexpr char kPageSkin[] = R"(<Window><VerticalLayout>
  <Label name="page_title_9999"/><Label name="state_connected_9999"/><Label name="state_disconnected_9999"/>
  <VerticalLayout name="device_test_page">
    <Label name="profile_value_9999"/><Label name="dpi_value_9999"/><Label name="rate_value_9999"/>
  </VerticalLayout></VerticalLayout></Window>)";

// The family is k4820 while the code and notification names use "9999";
// FamilyNotificationsSetAndClearTheFlag expects "4820" notices to be ignored, so the page matches
// on these names rather than on the family.
const PageIdentity kIdentity{
    assign::DeviceFamily::k4820, "9999",          "Test mouse",     kPageSkin,
    "device_test_page",          "READ_9999DATA", "WRITE_9999DATA", "9999_Connet_Error"};

class HostWindow : public toolkit::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "PageHost"; }
  std::string GetSkinFolder() override { return {}; }
  // The skin holds only a TestPage element, and the paint manager asks CreateControl for it while
  // the window is being created.
  std::string GetSkinFile() override { return R"(<Window size="400,300"><TestPage/></Window>)"; }
  // Any other name returns nullptr; for TestPage the page is built on the shared fake device and
  // kept in `page` so tests can reach it.
  toolkit::CControlUI* CreateControl(const std::string& name) override {
    if (name != "TestPage") return nullptr;
    page = new CDevicePage(kIdentity, device);
    return page;
  }
  std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
  CDevicePage* page = nullptr;
};

class DevicePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.Create(toolkit::kNullWindow, "host", toolkit::kWindowVisible),
              toolkit::kNullWindow);
    ASSERT_NE(window_.page, nullptr);
    // The poster is attached only after Create, so anything posted while the window was being
    // built is not in posts_.
    window_.device->SetEventPoster([this](PageEvent event) { posts_.push_back(event); });
    // Lets the window's pending work finish before each test begins.
    driver_.PumpUntilIdle();
  }
  // Clears the paint manager's loop state so one test's message loop does not carry into the next.
  void TearDown() override { toolkit::CPaintManagerUI::ResetLoopState(); }
  bool ContainerEnabled() { return window_.FindControl("device_test_page")->IsEnabled(); }

  toolkit::TestDriver driver_;
  HostWindow window_;
  std::vector<PageEvent> posts_;
};

TEST_F(DevicePageTest, StartsDisconnectedWithItsOwnSkin) {
  EXPECT_EQ(window_.page->Connected(), 0);
  EXPECT_FALSE(ContainerEnabled());
  EXPECT_EQ(window_.FindControl("page_title_9999")->GetText(), "Test mouse");
  EXPECT_FALSE(window_.FindControl("state_connected_9999")->IsVisible());
}

TEST_F(DevicePageTest, ReadSetsTheFlagFromTheOutcomeAndAsksForARefresh) {
  // Each pair is a read outcome and the Connected() value expected afterwards: kConnected and
  // kPartial give 1, kNotConnected and kRestoredDefaults give 0.
  const std::vector<std::pair<config::ReadOutcome, int>> cases = {
      {config::ReadOutcome::kConnected, 1},
      {config::ReadOutcome::kNotConnected, 0},
      {config::ReadOutcome::kPartial, 1},
      {config::ReadOutcome::kRestoredDefaults, 0},
  };
  for (const auto& [outcome, connected] : cases) {
    // Cleared on every pass, so each outcome has to post exactly one kRefresh of its own.
    posts_.clear();
    window_.device->read_outcome = outcome;
    window_.page->ReadDevice();
    EXPECT_EQ(window_.page->Connected(), connected);
    EXPECT_EQ(posts_, std::vector<PageEvent>{PageEvent::kRefresh});
  }
  EXPECT_TRUE(window_.page->ReadDevice() == false);  // the last outcome stays restored defaults
}

TEST_F(DevicePageTest, RefreshShowsValuesAndEnablesOnlyWhileConnected) {
  // Traced through the expectations below: report rate 3 is shown as "1000 Hz", and of the steps
  // {4, 8, 16} the second stage is the one bracketed.
  window_.device->summary = {2, 3, 3, 2, {4, 8, 16}, 3};
  // The read uses the default kConnected outcome, so the flag is 1 before RefreshPage fills the
  // labels and enables the container.
  window_.page->ReadDevice();
  window_.page->RefreshPage();
  EXPECT_TRUE(ContainerEnabled());
  EXPECT_EQ(window_.FindControl("profile_value_9999")->GetText(), "2 / 3");
  EXPECT_EQ(window_.FindControl("dpi_value_9999")->GetText(), "1: 4   [2: 8]   3: 16");
  EXPECT_EQ(window_.FindControl("rate_value_9999")->GetText(), "1000 Hz");
  EXPECT_TRUE(window_.FindControl("state_connected_9999")->IsVisible());
}

TEST_F(DevicePageTest, FamilyNotificationsSetAndClearTheFlag) {
  auto& pm = window_.GetPaintManager();
  pm.SendNotify(nullptr, "read_9999data");  // names compare without regard to case
  EXPECT_EQ(window_.page->Connected(), 1);
  EXPECT_TRUE(ContainerEnabled());
  pm.SendNotify(nullptr, "9999_Connet_Error");
  EXPECT_EQ(window_.page->Connected(), 0);
  EXPECT_FALSE(ContainerEnabled());
  pm.SendNotify(nullptr, "4820_Connet_Error");  // another family's error changes nothing
  // Only this page's own read notice sets the flag back to 1; READ_4820DATA has no effect.
  pm.SendNotify(nullptr, "READ_9999DATA");
  pm.SendNotify(nullptr, "READ_4820DATA");
  EXPECT_EQ(window_.page->Connected(), 1);
}

TEST_F(DevicePageTest, WritePassesTheCodeOn) {
  window_.page->WriteDevice(7);
  window_.page->WriteDevice(3);
  EXPECT_EQ(window_.device->written, (std::vector<int32_t>{7, 3}));
  // Each WriteDevice call posts exactly one event, in addition to passing its code on.
  EXPECT_EQ(posts_.size(), 2u);
}

TEST(PageSummary_Texts, RateAndStages) {
  PageSummary summary;
  // A default summary gives empty text for both the rate and the stages.
  EXPECT_EQ(summary.ReportRateText(), "");
  EXPECT_EQ(summary.StagesText(), "");
  summary.report_rate = 0;
  // Rate 0 is the lowest, 125 Hz, and 4 is past the end of the table, so it shows nothing.
  EXPECT_EQ(summary.ReportRateText(), "125 Hz");
  summary.report_rate = 4;
  EXPECT_EQ(summary.ReportRateText(), "");
  summary.stage_count = 5;  // more stages than steps read: only the read ones show
  summary.current_stage = 1;
  summary.stage_steps = {10, 20};
  // current_stage counts from 1, so stage 1 gets the brackets; stage_count 5 adds nothing beyond
  // the two steps.
  EXPECT_EQ(summary.StagesText(), "[1: 10]   2: 20");
}

}  // namespace
}  // namespace korvane::pages
