// Every change a user makes on the 4820 page, with each device call it makes refused once:
// the program must not hang, the page must end either enabled or disconnected, and what the
// page holds must be what the mouse holds (nothing refused may be shown as done).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/MouseConfig4820.h"
#include "pages/CMouse48xxPage.h"
#include "tests/integration/AppHarness.h"
#include "tests/integration/FamilyStoreCheck.h"
#include "toolkit/KeyCodes.h"

namespace korvane::testing {
namespace {

using Json = nlohmann::json;
// Name of the page's root control; the wait below requires its enabled state to match whether the
// page reports a connected mouse.
constexpr char kPage[] = "device_Mouse_4820_page";

// One user action and every device entry point it calls; the test repeats the action once per
// entry point, refusing only that entry point each time.
struct SweepCase {
  const char* action;
  std::vector<const char*> entry_points;  // the calls the action makes
  // Performs the action on a started harness and returns false when the driver could not carry it
  // out, which fails the case at once.
  std::function<bool(AppHarness&)> act;
};

// Opens a tab, lets the transfers started by opening it finish, then clicks a control on it; the
// && chain skips the later steps once one fails.
bool ClickTab(AppHarness& app, const char* tab, const char* control) {
  return app.Click(tab) && app.WaitForTransfers() && app.Click(control);
}

const std::vector<SweepCase>& Cases() {
  // Built on the first call as a function-local static, so every loop pass of the test reads the
  // same list.
  static const std::vector<SweepCase> cases = {
      {"profile 2",
       {"Devcie_Set_Key_Mode_4820"},
       [](AppHarness& app) { return app.Click("profile2_4820"); }},
      {"stage count 6",
       {"Device_Set_Current_CPI_Gear_4820", "Device_Set_Number_CPI_4820"},
       [](AppHarness& app) { return app.PickComboItem("result_DPI_count_setting_4820", 5); }},
      {"stage 3 step",
       {"Device_Set_Current_CPI_Gear_4820", "Device_Set_Number_CPI_4820",
        "Device_Set_CPI_Value_4820", "Device_Set_CPI_Color_4820"},
       [](AppHarness& app) {
         const bool dragged = app.Driver().DragSlider(app.Frame(), "result_DPI3_slider_4820", 120);
         // Pumps once so the slider's change is handled by the page before the result is returned.
         app.Pump();
         return dragged;
       }},
      {"report rate 250",
       {"Devcie_Set_Report_Rate_4820"},
       [](AppHarness& app) { return app.Click("result_report_icon_rate2_4820"); }},
      {"rainbow lighting",
       {"Device_Set_LED_Breath_Rate_4820", "Device_Set_LED_Breath_Mode_4820"},
       [](AppHarness& app) {
         return ClickTab(app, "led_Settings_4820", "result_LED_mode_rainbow_4820");
       }},
      {"fire slot 2 shots",
       {"Device_Set_Fire_Key_Data_4820"},
       [](AppHarness& app) {
         if (!ClickTab(app, "advanced_Settings_4820", "result_fire_count2_4820")) return false;
         // Typing alone writes nothing; the Tab moves the focus off the box, and leaving it is
         // what starts the write.
         const bool typed =
             app.TypeOver("12") && app.Driver().PressKey(app.Frame(), toolkit::kVkTab);
         app.Pump();
         return typed;
       }},
      {"restore default 3",
       {"InitMCUDevice_4820", "EEPROM_Write_Configuration_4820"},
       [](AppHarness& app) {
         return ClickTab(app, "advanced_Settings_4820", "reset_data_4820_3");
       }},
  };
  return cases;
}

TEST(Mouse4820FaultSweep, EveryRefusedCallLeavesThePageTrueToTheMouse) {
  for (const SweepCase& sweep : Cases()) {
    for (const char* entry_point : sweep.entry_points) {
      SCOPED_TRACE(std::string(sweep.action) + ", refused " + entry_point);
      // A fresh harness for each action and refused call, so a fault rule or a half-done reset
      // from the previous pair cannot carry over.
      AppHarness app;
      ASSERT_TRUE(app.Plug("4820"));
      ASSERT_TRUE(app.Start());
      ASSERT_TRUE(app.PickComboItem("device_combo", 3));
      devsim::FaultOptions once;
      // times = 1 refuses only the first call of that entry point; any later call goes through.
      once.times = 1;
      ASSERT_TRUE(app.Devices().Fault("4820", entry_point, once).ok);
      ASSERT_TRUE(sweep.act(app));
      auto* page = static_cast<pages::CMouse48xxPage*>(
          app.Page(shell::DeviceFamily::k4820)->GetInterface("Mouse48xxPage"));
      // No hang: the transfers end and the page either takes input again or says why not.
      ASSERT_TRUE(app.WaitUntil([&] {
        // All four must hold at once: for example, a connected page that is still disabled keeps
        // the wait going, while a disconnected, disabled page ends it.
        return !app.Frame().TransferRunning() && !app.Frame().TransferThreadAlive() &&
               !page->WaitingForReset() && app.Enabled(kPage) == (page->Connected() != 0);
      }));
      ASSERT_TRUE(app.WaitForTransfers());
      const Json device = app.DeviceState("4820");
      // faults[0] is the single rule added above; a "fired" count of 0, or no count at all, means
      // the action never reached that entry point.
      EXPECT_EQ(device["faults"][0].value("fired", 0), 1) << "the refusal was not reached";
      // Only a page that still reports a connection is compared with the device; a disconnected
      // page passes on the wait alone.
      if (page->Connected() != 0) {
        // An empty list from StoreAgainstDevice for this family is the pass condition.
        EXPECT_EQ(StoreAgainstDevice(shell::DeviceFamily::k4820, device),
                  std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
}  // namespace korvane::testing
