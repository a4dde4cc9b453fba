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
#include "toolkit/KeyCodes.h"

namespace korvane::testing {
namespace {

using Json = nlohmann::json;
constexpr char kPage[] = "device_Mouse_4820_page";

// Differences between the page's store and the device, as readable lines.
std::vector<std::string> StoreAgainstDevice(const config::MouseConfig4820& store,
                                            const Json& device) {
  std::vector<std::string> differences;
  const auto expect = [&](const std::string& what, long long stored, const Json& value) {
    if (!value.is_number_integer() || value.get<long long>() != stored)
      differences.push_back(what + ": page " + std::to_string(stored) + ", mouse " + value.dump());
  };
  expect("profile", store.current_profile, device["profile"]);
  expect("stage count", store.stage_count, device["stage_count"]);
  expect("current stage", store.current_stage, device["current_stage"]);
  for (size_t i = 0; i < store.dpi_stages.size(); ++i) {
    const Json& stage = device["stages"][i];
    const auto& stored = store.dpi_stages[i];
    expect("stage step " + std::to_string(i), stored.step, stage["step"]);
    expect("stage red " + std::to_string(i), stored.red, stage["colour"][0]);
    expect("stage green " + std::to_string(i), stored.green, stage["colour"][1]);
    expect("stage blue " + std::to_string(i), stored.blue, stage["colour"][2]);
  }
  expect("report rate", store.report_rate, device["report_rate"]);
  expect("LED mode", store.led_mode, device["led"]["mode"]);
  expect("LED speed", store.led_speed, device["led"]["speed"]);
  expect("LED brightness", store.led_brightness, device["led"]["brightness"]);
  for (size_t i = 0; i < store.fire_slots.size(); ++i) {
    expect("fire count " + std::to_string(i), store.fire_slots[i].count_minus_one,
           device["fire_keys"][i]["count"]);
    expect("fire interval " + std::to_string(i), store.fire_slots[i].interval,
           device["fire_keys"][i]["interval"]);
  }
  for (size_t p = 0; p < store.key_lists.size(); ++p) {
    for (const auto& slot : store.key_lists[p]) {
      for (size_t b = 0; b < slot.function.size(); ++b) {
        expect("key " + std::to_string(p) + "/" + std::to_string(slot.index),
               slot.function[b], device["keys"][p][slot.index][b]);
      }
    }
  }
  return differences;
}

struct SweepCase {
  const char* action;
  std::vector<const char*> entry_points;  // the calls the action makes
  std::function<bool(AppHarness&)> act;
};

bool ClickTab(AppHarness& app, const char* tab, const char* control) {
  return app.Click(tab) && app.WaitForTransfers() && app.Click(control);
}

const std::vector<SweepCase>& Cases() {
  static const std::vector<SweepCase> cases = {
      {"profile 2", {"Devcie_Set_Key_Mode_4820"},
       [](AppHarness& app) { return app.Click("profile2_4820"); }},
      {"stage count 6",
       {"Device_Set_Current_CPI_Gear_4820", "Device_Set_Number_CPI_4820"},
       [](AppHarness& app) { return app.PickComboItem("result_DPI_count_setting_4820", 5); }},
      {"stage 3 step",
       {"Device_Set_Current_CPI_Gear_4820", "Device_Set_Number_CPI_4820",
        "Device_Set_CPI_Value_4820", "Device_Set_CPI_Color_4820"},
       [](AppHarness& app) {
         const bool dragged =
             app.Driver().DragSlider(app.Frame(), "result_DPI3_slider_4820", 120);
         app.Pump();
         return dragged;
       }},
      {"report rate 250", {"Devcie_Set_Report_Rate_4820"},
       [](AppHarness& app) { return app.Click("result_report_icon_rate2_4820"); }},
      {"rainbow lighting",
       {"Device_Set_LED_Breath_Rate_4820", "Device_Set_LED_Breath_Mode_4820"},
       [](AppHarness& app) {
         return ClickTab(app, "led_Settings_4820", "result_LED_mode_rainbow_4820");
       }},
      {"fire slot 2 shots", {"Device_Set_Fire_Key_Data_4820"},
       [](AppHarness& app) {
         if (!ClickTab(app, "advanced_Settings_4820", "result_fire_count2_4820")) return false;
         auto& driver = app.Driver();
         const bool typed = driver.PressKey(app.Frame(), toolkit::kVkA, toolkit::kModControl) &&
                            driver.TypeText(app.Frame(), "12") &&
                            driver.PressKey(app.Frame(), toolkit::kVkTab);
         app.Pump();
         return typed;
       }},
      {"restore default 3",
       {"InitMCUDevice_4820", "EEPROM_Write_Configuration_4820"},
       [](AppHarness& app) { return ClickTab(app, "advanced_Settings_4820", "reset_data_4820_3"); }},
  };
  return cases;
}

TEST(Mouse4820FaultSweep, EveryRefusedCallLeavesThePageTrueToTheMouse) {
  for (const SweepCase& sweep : Cases()) {
    for (const char* entry_point : sweep.entry_points) {
      SCOPED_TRACE(std::string(sweep.action) + ", refused " + entry_point);
      AppHarness app;
      ASSERT_TRUE(app.Plug("4820"));
      ASSERT_TRUE(app.Start());
      ASSERT_TRUE(app.PickComboItem("device_combo", 3));
      devsim::FaultOptions once;
      once.times = 1;
      ASSERT_TRUE(app.Devices().Fault("4820", entry_point, once).ok);
      ASSERT_TRUE(sweep.act(app));
      auto* page = static_cast<pages::CMouse48xxPage*>(
          app.Page(shell::DeviceFamily::k4820)->GetInterface("Mouse48xxPage"));
      // No hang: the transfers end and the page either takes input again or says why not.
      ASSERT_TRUE(app.WaitUntil([&] {
        return !app.Frame().TransferRunning() && !app.Frame().TransferThreadAlive() &&
               !page->WaitingForReset() && app.Enabled(kPage) == (page->Connected() != 0);
      }));
      ASSERT_TRUE(app.WaitForTransfers());
      const Json device = app.DeviceState("4820");
      EXPECT_EQ(device["faults"][0].value("fired", 0), 1) << "the refusal was not reached";
      if (page->Connected() != 0) {
        EXPECT_EQ(StoreAgainstDevice(config::MouseConfig4820::Instance(), device),
                  std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
}  // namespace korvane::testing
