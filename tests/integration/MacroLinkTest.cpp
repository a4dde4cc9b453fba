// Buttons keep playing the macro the page names for them, with the bytes of its file entry,
// after the mouse is read again: macros of the 4820 file store put on buttons with the key
// dialog, the mouse unplugged and plugged in, then edited in the macro manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/FamilyMacros.h"
#include "macros/MacroEntry.h"
#include "tests/integration/AppHarness.h"

namespace korvane::testing {
namespace {

using Json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

constexpr char kPage[] = "device_Mouse_4820_page";

// A 4820 macro of `taps` taps of key `code`.
Bytes Taps(int taps, std::uint8_t code) {
  Bytes data{0xFD, 0x01};
  for (int i = 0; i < taps; ++i) data.insert(data.end(), {0x82, code, 0x02, code});
  data.insert(data.end(), {0xFC, 0x00});
  return data;
}

std::string Hex(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

class MacroLink : public ::testing::Test {
 protected:
  void SetUp() override { macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {}; }
  void TearDown() override { macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {}; }

  macros::FamilyMacros& Lists() { return macros::FamilyMacros::Of(assign::DeviceFamily::k4820); }

  void Start(const Bytes& alpha, const Bytes& beta) {
    Lists().file_list.entries = {macros::MakeMacroEntry("Alpha", alpha),
                                 macros::MakeMacroEntry("Beta", beta)};
    Lists().file_store_loaded = true;
    ASSERT_TRUE(app_.Plug("4820"));
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.Enabled(kPage));
  }

  // The key dialog on button `number` of profile 1: the file macro at `index`.
  void AssignMacro(int number, int index) {
    app_.Driver().OnNextModal([index](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      ASSERT_TRUE(driver.Click(dialog, "base_macro_setting_4820"));
      ASSERT_TRUE(driver.PickListItem(dialog, "result_macro_file_value_4820", index));
      ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    });
    ASSERT_TRUE(app_.Click("profile_key_4820_" + std::to_string(number)));
    ASSERT_TRUE(app_.WaitForTransfers());
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  }

  void Replug() {
    ASSERT_TRUE(app_.Unplug("4820"));
    app_.SendDeviceRemoval();
    ASSERT_TRUE(app_.WaitForTransfers());
    ASSERT_TRUE(app_.Plug("4820"));
    app_.SendDeviceArrival();
    ASSERT_TRUE(app_.WaitForTransfers());
    ASSERT_TRUE(app_.WaitUntil([&] { return app_.Enabled(kPage); }));
  }

  // The macro manager: a left click inserted into the file macro at `index`.
  void InsertStep(int index) {
    ASSERT_TRUE(app_.Click("macro_manager_4820"));
    app_.Pump();
    ASSERT_TRUE(app_.Driver().PickListItem(app_.Frame(), "Macro_Info_list_4820", index));
    app_.Pump();
    ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 3));
    app_.Pump();
    ASSERT_TRUE(app_.WaitForTransfers());
  }

  // Button `number` of profile 1 plays a macro of the mouse named `name`, holding the bytes
  // of the file entry of that name.
  void ExpectButtonPlays(int number, const std::string& name) {
    const Json state = app_.DeviceState("4820");
    const Json key = state["keys"][0][number - 1];
    ASSERT_EQ(key[0], 16) << key.dump();
    const int id = key[1].get<int>() * 256 + key[2].get<int>();
    const Json* played = nullptr;
    for (const Json& macro : state["macros"]) {
      if (macro["id"] == id) played = &macro;
    }
    ASSERT_NE(played, nullptr) << "button " << number << " plays id " << id << " of "
                               << state["macros"].dump();
    EXPECT_EQ((*played)["name"], name) << "button " << number;
    for (const macros::MacroEntryPtr& entry : Lists().file_list.entries) {
      if (entry->name != name) continue;
      EXPECT_EQ((*played)["data"], Hex(entry->data)) << name;
    }
    EXPECT_EQ(app_.Text("profile_key_4820_" + std::to_string(number)), name);
  }

  AppHarness app_;
};

struct LengthCase {
  const char* what;
  Bytes alpha;
  Bytes beta;
};

class MacroLinkAfterRead : public MacroLink, public ::testing::WithParamInterface<LengthCase> {};

// Equal lengths: before, the second edit replaced Alpha by Beta and both buttons played Beta;
// unequal lengths: the edit never reached the mouse.
TEST_P(MacroLinkAfterRead, EditsAfterTheMouseWasReadAgainReachTheirOwnMacro) {
  Start(GetParam().alpha, GetParam().beta);
  AssignMacro(4, 0);
  AssignMacro(5, 1);
  Replug();
  InsertStep(0);
  InsertStep(1);
  ExpectButtonPlays(4, "Alpha");
  ExpectButtonPlays(5, "Beta");
  EXPECT_EQ(app_.DeviceState("4820")["macros"].size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MacroLinkAfterRead,
                         ::testing::Values(LengthCase{"Equal", Taps(1, 4), Taps(1, 5)},
                                           LengthCase{"Unequal", Taps(1, 4), Taps(2, 5)}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace korvane::testing
