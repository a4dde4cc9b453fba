// The K58 keyboard page driven as a user drives it: keys clicked on the keyboard picture,
// the key dialog answered, the profiles switched, the lighting changed, the write button
// pressed; the simulated keyboard's state is checked afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/KeyboardConfigK58.h"
#include "devsim/core/Hex.h"
#include "devsim/core/SimulatorFolder.h"
#include "devsim/core/StateFile.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec.h"
#include "macros/MacroEntry.h"
#include "pages/CDialogKeySetting.h"
#include "pages/keyboard/KeyboardKeyPanel.h"
#include "platform/FakeInputSource.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Modal = std::function<void(toolkit::TestDriver&, toolkit::CWindowWnd&)>;

constexpr char kPage[] = "device_keyboard_page";
constexpr int kKeyboardPageItem = 0;  // the K58 page is the device chooser's first item
constexpr std::size_t kKeys = 104;
constexpr std::size_t kRecordSize = 216;
constexpr std::size_t kCombinationOffset = 152;
constexpr std::size_t kFnOffset = 184;
constexpr uint32_t kVkA = 65;
constexpr uint32_t kVkB = 66;
constexpr uint32_t kVkC = 67;
// Key 0x10 is "`" (code 53), key 0x3B is "A" (code 4), key 0x5E is Space (code 44).
constexpr int kBacktick = 0x10;
constexpr int kKeyA = 0x3B;
constexpr int kSpace = 0x5E;
// The result of a library call that finds the keyboard gone.
constexpr int32_t kDeviceGone = static_cast<int32_t>(0x8007048F);

// A profile record from the simulator's hex, padded to the record's size.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  devsim::FromHex(hex, &bytes);
  bytes.resize(kRecordSize, 0);
  return bytes;
}

std::string KeyName(int index) {
  return config::KeyboardKeyName(static_cast<std::size_t>(index));
}

class KeyboardPage : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(app_.Devices().Plug("k58").ok);
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.PickComboItem("device_combo", kKeyboardPageItem));
    ASSERT_TRUE(app_.Visible(kPage));
    ASSERT_TRUE(app_.Enabled(kPage));
    pages::PageServices services = Page().Services();
    services.warn = [this](const std::string& text) { warnings_.push_back(text); };
    Page().SetServices(services);
    // The macro file store offers M1..M8.
    auto& macros = macros::FamilyMacros::Of(assign::DeviceFamily::kK58);
    macros.file_list.entries.clear();
    for (int i = 1; i <= 8; ++i)
      macros.file_list.entries.push_back(
          macros::MakeMacroEntry("M" + std::to_string(i), {1, static_cast<uint8_t>(i)}));
    macros.file_store_loaded = true;
  }

  pages::CDialogKeySetting& Page() {
    return *static_cast<pages::CDialogKeySetting*>(
        app_.Page(shell::DeviceFamily::kK58)->GetInterface("KeyboardPage"));
  }
  static config::KeyboardConfigK58& Store() { return config::KeyboardConfigK58::Instance(); }

  // Clicks a key (or "FN_Setting") and answers the key dialog with `in_dialog`.
  void Assign(const std::string& control, Modal in_dialog) {
    app_.Driver().OnNextModal(std::move(in_dialog));
    ASSERT_TRUE(app_.Click(control));
    app_.Pump();
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  }
  void Press(uint32_t vk, uint32_t time) {
    app_.Input().InjectKeyboard({platform::kWmKeyDown, vk, 0, 0, time});
    app_.Input().InjectKeyboard({platform::kWmKeyUp, vk, 0, platform::kLlkhfUp, time + 30});
    app_.Driver().PumpUntilIdle();
  }
  Modal Keys(std::vector<std::pair<uint32_t, uint32_t>> keys, std::vector<std::string> boxes = {}) {
    return [=, this](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      ASSERT_TRUE(driver.Click(dialog, "key_setting"));
      for (const std::string& box : boxes) ASSERT_TRUE(driver.Click(dialog, box));
      for (const auto& [vk, time] : keys) Press(vk, time);
      ASSERT_TRUE(driver.Click(dialog, "btn_ok"));
    };
  }
  static Modal Pick(const std::string& option, const std::string& list, int index,
                    const std::string& button = "btn_ok") {
    return [=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      ASSERT_TRUE(driver.Click(dialog, option));
      ASSERT_TRUE(driver.PickListItem(dialog, list, index));
      ASSERT_TRUE(driver.Click(dialog, button));
    };
  }

  // Presses the write button, confirms the notice, and waits for the transfer.
  void Write() {
    std::string notice;
    app_.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
      auto* text = driver.Find(box, "message_text");
      notice = text != nullptr ? text->GetText() : "";
      ASSERT_TRUE(driver.Click(box, "btn_ok"));
    });
    ASSERT_TRUE(app_.Click("write_data_K58"));
    ASSERT_TRUE(app_.WaitForTransfers());
    EXPECT_EQ(notice, "DefaultWriteK58Data!");
  }
  std::vector<uint8_t> Record(int profile) {
    return FromHex(app_.DeviceState("k58")["profiles"][profile].get<std::string>());
  }
  std::string KeyImage(int index) {
    auto* button = Page().Keys().Button(static_cast<std::size_t>(index));
    return button != nullptr ? button->GetNormalImage() : "<missing>";
  }
  static bool Wears(const std::string& image, std::string_view file) {
    return image.find("'" + std::string(file) + "'") != std::string::npos;
  }
  void CountCalls(const std::string& entry_point) {
    devsim::FaultOptions options;
    options.after = 1'000'000;
    ASSERT_TRUE(app_.Devices().Fault("k58", entry_point, options).ok);
  }
  int Calls(const std::string& entry_point) {
    const Json state = app_.DeviceState("k58");
    for (const Json& rule : state["faults"]) {
      if (rule.value("entry_point", "") == entry_point) return rule.value("calls", -1);
    }
    return -1;
  }
  // The page reads the keyboard, the second call of `entry_point` failing with `result`;
  // warnings_ collects what the user is told.
  // `times`: calls failing in a row (a macro read tries twice).
  void ReadWithSecondCallFailing(const std::string& entry_point, int32_t result, int times = 1) {
    devsim::FaultOptions fault;
    fault.result = result;
    fault.after = 1;
    fault.times = times;
    ASSERT_TRUE(app_.Devices().Fault("k58", entry_point, fault).ok);
    warnings_.clear();
    Page().ReadDevice();
    app_.Pump();
    ASSERT_TRUE(app_.Devices().ClearFaults("k58").ok);
  }
  static bool Mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts)
      if (text.find(part) != std::string::npos) return true;
    return false;
  }
  bool Selected(const std::string& name) {
    auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(app_.Control(name), "Option");
    return option != nullptr && option->IsSelected();
  }

  AppHarness app_;
  std::vector<std::string> warnings_;
};

TEST_F(KeyboardPage, ShowsTheWholeKeyboardFromTheDefaultsAndTheDevice) {
  EXPECT_EQ(Page().Keys().KeyCount(), kKeys);
  EXPECT_EQ(Store().key_names.size(), kKeys);
  EXPECT_EQ(app_.Control(KeyName(103))->GetParent()->GetName(), "key_button_container");
  for (int i : {0, kKeyA, 103}) EXPECT_TRUE(Wears(KeyImage(i), pages::keyboard::kKeyNormalImage));
  EXPECT_TRUE(Wears(KeyImage(kSpace), pages::keyboard::kSpaceNormalImage));
  EXPECT_EQ(Store().key_maps[0][KeyName(kKeyA)].display_name, "A");
  EXPECT_EQ(Store().key_maps[0][KeyName(kSpace)].default_code, 44);
  EXPECT_TRUE(Selected("profile0"));
}

// The macro manager button opens whatever window is plugged in (the main window plugs in the
// keyboard's macro manager); without one it is off.
TEST_F(KeyboardPage, MacroManagerButtonOpensThePluggedInWindow) {
  EXPECT_TRUE(app_.Enabled("macro_manager"));
  Page().SetMacroManagerOpener(nullptr);
  EXPECT_FALSE(app_.Enabled("macro_manager"));
  int opened = 0;
  Page().SetMacroManagerOpener([&opened] { ++opened; });
  ASSERT_TRUE(app_.Enabled("macro_manager"));
  ASSERT_TRUE(app_.Click("macro_manager"));
  app_.Pump();
  EXPECT_EQ(opened, 1);
}

// Each kind of assignment reaches the keyboard's profile record after a write.
TEST_F(KeyboardPage, AssignmentsReachTheProfileRecordOnWrite) {
  struct Case {
    std::string what;
    std::function<Modal(KeyboardPage&)> dialog;
    int code;
    std::vector<uint8_t> combination;  // entry 0 of the record's table, when expected
  };
  const std::vector<Case> cases = {
      {"plain key",
       [](auto& t) {
         return t.Keys({{kVkC, 1000}});
       },
       6,
       {}},
      {"chord",
       [](auto& t) {
         return t.Keys({{kVkA, 1000}, {kVkB, 1300}});
       },
       224,
       {4, 5}},
      {"modifier combination",
       [](auto& t) {
         return t.Keys({{kVkA, 1000}}, {"shift_check", "ctrl_check"});
       },
       224,
       {0x83, 4}},
      {"macro", [](auto&) { return Pick("macro_setting", "result_macro_value", 1); }, 192, {}},
      {"multimedia",
       [](auto&) { return Pick("multimedia_setting", "result_mulitmedia_value", 4); },
       164,
       {}},
      {"reset to default",
       [](auto&) { return Pick("multimedia_setting", "result_mulitmedia_value", 4, "btn_reset"); },
       53,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    warnings_.clear();
    Assign(KeyName(kBacktick), c.dialog(*this));
    EXPECT_EQ(Store().key_maps[0][KeyName(kBacktick)].current_code, c.code);
    const bool changed = c.code != 53;
    EXPECT_TRUE(Wears(KeyImage(kBacktick), changed ? pages::keyboard::kKeyChangeImage
                                                   : pages::keyboard::kKeyNormalImage));
    Write();
    const std::vector<uint8_t> record = Record(0);
    EXPECT_EQ(record[kBacktick], c.code);
    EXPECT_EQ(record[kKeyA], 4);  // the other keys keep theirs
    if (!c.combination.empty()) {
      EXPECT_EQ(record[kCombinationOffset], c.combination[0]);
      EXPECT_EQ(record[kCombinationOffset + 1], c.combination[1]);
    }
    if (c.code == 192) {
      const Json macros = app_.DeviceState("k58")["macros"];
      EXPECT_EQ(macros[0]["name"], "M2");
    }
    // A 104-key keyboard: nothing beyond the keys in the key area.
    for (std::size_t i = kKeys; i < kCombinationOffset; ++i) EXPECT_EQ(record[i], 0) << i;
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(Record(1)[kBacktick], 53);  // profile 2 untouched
  }
}

TEST_F(KeyboardPage, FnLayerAndSpaceBarImages) {
  Assign("FN_Setting", Pick("multimedia_setting", "result_mulitmedia_value", 0));
  Assign(KeyName(kKeyA), Keys({{0x20, 1000}}));  // A becomes Space: a changed space bar
  EXPECT_TRUE(Wears(KeyImage(kKeyA), pages::keyboard::kSpaceChangeImage));
  Write();
  const std::vector<uint8_t> record = Record(0);
  EXPECT_EQ(record[kFnOffset], Store().fn_maps[0]["FN_1"].current_code);
  EXPECT_EQ(record[kKeyA], 44);
}

TEST_F(KeyboardPage, ProfileSwitchShowsTheOtherProfileWithoutDeviceTraffic) {
  Assign(KeyName(kBacktick), Keys({{kVkC, 1000}}));
  for (const char* entry : {"Device_GetProFileData", "Device_WriteProFileData", "Device_GetLedData",
                            "Device_WriteLedData", "Device_WriteProFileIndex",
                            "Device_GetProFileIndex", "InitMCUDevice"})
    CountCalls(entry);
  ASSERT_TRUE(app_.Click("profile1"));
  app_.Pump();
  EXPECT_EQ(Store().current_profile, 1);
  EXPECT_TRUE(Wears(KeyImage(kBacktick), pages::keyboard::kKeyNormalImage));
  ASSERT_TRUE(app_.Driver().DragSlider(app_.Frame(), "led_light", 4));
  app_.Pump();
  EXPECT_EQ(app_.Text("led_light_display"), "4");
  ASSERT_TRUE(app_.Click("led_sync"));
  ASSERT_TRUE(app_.PickComboItem("led_type_combo", 3));
  ASSERT_TRUE(app_.Click("profile0"));
  app_.Pump();
  EXPECT_TRUE(Wears(KeyImage(kBacktick), pages::keyboard::kKeyChangeImage));
  EXPECT_EQ(Store().leds[1], (config::KeyboardLedRecord{3, 3, 4, 1}));
  EXPECT_EQ(Store().leds[0], (config::KeyboardLedRecord{1, 3, 10, 0}));
  EXPECT_EQ(app_.Text("led_light_display"), "10");
  EXPECT_FALSE(Selected("led_sync"));
  for (const char* entry : {"Device_GetProFileData", "Device_WriteProFileData", "Device_GetLedData",
                            "Device_WriteLedData", "Device_WriteProFileIndex",
                            "Device_GetProFileIndex", "InitMCUDevice"})
    EXPECT_EQ(Calls(entry), 0) << entry;

  // Both profiles' lighting reaches the keyboard with the write, and the index with it.
  ASSERT_TRUE(app_.Click("profile1"));
  app_.Pump();
  EXPECT_TRUE(Selected("led_sync"));  // the sync byte kept its polarity both ways
  EXPECT_EQ(app_.Text("led_light_display"), "4");
  Write();
  const Json state = app_.DeviceState("k58");
  EXPECT_EQ(state["leds"][0], Json::array({1, 3, 10, 0}));
  EXPECT_EQ(state["leds"][1], Json::array({3, 3, 4, 1}));
  EXPECT_EQ(state["profile_index"], 1);
  EXPECT_GE(state["reloads"].get<int>(), 1);
  EXPECT_EQ(Record(0)[kBacktick], 6);
  EXPECT_EQ(Record(1)[kBacktick], 53);
}

TEST_F(KeyboardPage, RefusedMacroUploadIsToldAndTheRestIsWritten) {
  Assign(KeyName(kBacktick), Pick("macro_setting", "result_macro_value", 0));
  devsim::FaultOptions options;
  options.result = -1;  // the keyboard library's refusal
  ASSERT_TRUE(app_.Devices().Fault("k58", "Device_WriteMacroData", options).ok);
  Write();
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("the macros"), std::string::npos) << warnings_[0];
  // The keys are not written over macros the keyboard did not take: the key keeps what the
  // keyboard has, and the user learns that the keys wait for the next write too.
  EXPECT_NE(warnings_[0].find("the keys of profile 1"), std::string::npos) << warnings_[0];
  EXPECT_EQ(Record(0)[kBacktick], 53);
  ASSERT_TRUE(app_.Devices().ClearFaults("k58").ok);
  warnings_.clear();
  Write();
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(Record(0)[kBacktick], 192);
  EXPECT_EQ(app_.DeviceState("k58")["macros"][0]["name"], "M1");
}

// Six distinct macros fit; a seventh is refused and changes nothing. A chord given to two
// keys shares one combination entry. The write uploads the macros in list order.
TEST_F(KeyboardPage, SixMacroLimitAndSharedCombinationEntry) {
  for (int i = 0; i < 6; ++i)
    Assign(KeyName(0x11 + i), Pick("macro_setting", "result_macro_value", i));  // keys 1..6
  EXPECT_TRUE(warnings_.empty());
  Assign(KeyName(0x17), Pick("macro_setting", "result_macro_value", 6));  // key 7
  EXPECT_EQ(warnings_, std::vector<std::string>{"*080"});
  EXPECT_EQ(Store().key_maps[0][KeyName(0x17)].current_code, 36);
  EXPECT_TRUE(Wears(KeyImage(0x17), pages::keyboard::kKeyNormalImage));

  Assign(KeyName(0x18), Keys({{kVkA, 1000}, {kVkB, 1300}}));
  Assign(KeyName(0x19), Keys({{kVkA, 5000}, {kVkB, 5300}}));
  EXPECT_EQ(Store().key_maps[0][KeyName(0x18)].current_code, 224);
  EXPECT_EQ(Store().key_maps[0][KeyName(0x19)].current_code, 224);
  Write();
  const std::vector<uint8_t> record = Record(0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(record[0x11 + i], 192 + i);
  EXPECT_EQ(record[kCombinationOffset], 4);
  EXPECT_EQ(record[kCombinationOffset + 1], 5);
  EXPECT_EQ(record[kCombinationOffset + 2], 0);  // no second entry
  const Json macros = app_.DeviceState("k58")["macros"];
  for (int i = 0; i < 6; ++i) EXPECT_EQ(macros[i]["name"], "M" + std::to_string(i + 1));
}

// After a read, the keyboard's macro list holds macro n at entry n and the keys are named.
TEST_F(KeyboardPage, ReadFillsTheMacroListBySlotAndNamesTheKeys) {
  Assign(KeyName(0x11), Pick("macro_setting", "result_macro_value", 3));  // M4 -> slot 0
  Assign(KeyName(0x12), Pick("macro_setting", "result_macro_value", 1));  // M2 -> slot 1
  Write();
  auto& list = macros::FamilyMacros::Of(assign::DeviceFamily::kK58).keyboard.entries();
  list.clear();
  Store().key_maps[0][KeyName(0x12)].display_name.clear();
  Page().ReadDevice();
  app_.Pump();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->name, "M4");
  EXPECT_EQ(list[1]->name, "M2");
  const config::KeyboardKeyRecord& key = Store().key_maps[0][KeyName(0x12)];
  EXPECT_EQ(key.kind, config::KeyboardKeyKind::kMacro);
  EXPECT_EQ(key.macro_slot, 1);
  EXPECT_EQ(key.display_name, "M2");
  EXPECT_EQ(key.default_name, "2");
}

// A keyboard macro that the read could not bring back is the keyboard's only copy: the
// write leaves it there, even when other keys' changes renumber the macros, until the user
// gives its keys another macro. The user is told after the read and after the write.
class KeyboardPageUnreadMacro : public KeyboardPage {
 protected:
  static constexpr int kFirstMacroKey = 0x11;  // keys 1, 2, 3 play keyboard macros 1, 2, 3

  // Macros M1, M2, M3 in keyboard slots 0, 1, 2; then a read whose macro read of slot 1
  // fails with `result` (`times` in a row).
  void ReadWithSlot1Failing(int32_t result, int times = 2) {
    for (int i = 0; i < 3; ++i)
      Assign(KeyName(kFirstMacroKey + i), Pick("macro_setting", "result_macro_value", i));
    Write();
    slot1_before_ = app_.DeviceState("k58")["macros"][1];
    ASSERT_EQ(slot1_before_["name"], "M2");
    ReadWithSecondCallFailing("Device_GetMacroData", result, times);
  }
  Json slot1_before_;
};

// A macro read failing once is tried again: nothing is left unread.
TEST_F(KeyboardPageUnreadMacro, AReadFailingOnceIsTriedAgain) {
  ASSERT_NO_FATAL_FAILURE(ReadWithSlot1Failing(1, 1));
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  EXPECT_EQ(Store().key_maps[0][KeyName(kFirstMacroKey + 1)].display_name, "M2");
}

TEST_F(KeyboardPageUnreadMacro, WriteKeepsTheKeyboardsMacroAndItsKeys) {
  for (const int32_t result : {int32_t{1}, kDeviceGone}) {
    SCOPED_TRACE(result);
    ASSERT_NO_FATAL_FAILURE(ReadWithSlot1Failing(result));
    EXPECT_TRUE(Mentions(warnings_, "Keyboard macro 2 could not be read")) << warnings_.size();
    const config::KeyboardKeyRecord& key2 = Store().key_maps[0][KeyName(kFirstMacroKey + 1)];
    EXPECT_EQ(key2.current_code, 193);
    EXPECT_EQ(key2.display_name, "Macro 2");

    // Key 1 gets a plain key: its macro's place becomes free, which must not move the
    // unread macro 2 (nor point its key elsewhere), nor macro 3.
    warnings_.clear();
    Assign(KeyName(kFirstMacroKey), Keys({{kVkC, 1000}}));
    Write();
    const Json state = app_.DeviceState("k58");
    EXPECT_EQ(state["macros"][1], slot1_before_) << "the keyboard's macro 2 was overwritten";
    EXPECT_EQ(state["macros"][2]["name"], "M3");
    const std::vector<uint8_t> record = Record(0);
    EXPECT_EQ(record[kFirstMacroKey], 6);
    EXPECT_EQ(record[kFirstMacroKey + 1], 193) << "the key of macro 2 was re-pointed";
    EXPECT_EQ(record[kFirstMacroKey + 2], 194);
    EXPECT_TRUE(Mentions(warnings_, "Keyboard macro 2 was not written")) << warnings_.size();

    // Put back for the next case: keys 1-3 plain again, the keyboard's macros cleared.
    for (int i = 0; i < 3; ++i)
      Assign(KeyName(kFirstMacroKey + i),
             Pick("multimedia_setting", "result_mulitmedia_value", 0, "btn_reset"));
    macros::FamilyMacros::Of(assign::DeviceFamily::kK58).keyboard.entries().clear();
  }
}

TEST_F(KeyboardPageUnreadMacro, MacroGivenDeliberatelyReplacesIt) {
  ASSERT_NO_FATAL_FAILURE(ReadWithSlot1Failing(1));
  warnings_.clear();
  Assign(KeyName(kFirstMacroKey + 1), Pick("macro_setting", "result_macro_value", 4));  // M5
  Write();
  const Json state = app_.DeviceState("k58");
  // The new macro takes a free place; the others stay where the keys find them.
  EXPECT_EQ(state["macros"][3]["name"], "M5");
  EXPECT_EQ(state["macros"][0]["name"], "M1");
  EXPECT_EQ(state["macros"][2]["name"], "M3");
  EXPECT_EQ(Record(0)[kFirstMacroKey + 1], 195);
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// A part of the keyboard's settings that the read could not bring back shows what the page
// held before (here the defaults); the write must not put that over the keyboard's own.
class KeyboardPageUnreadProfile : public KeyboardPage {
 protected:
  // Profile 2 as another program left it in the keyboard: two keys, a combination entry
  // and an FN entry differ from the defaults the page holds.
  void GiveKeyboardProfile2() {
    layout_ = Record(1);
    layout_[kBacktick] = 6;
    layout_[kKeyA] = 224;
    layout_[kCombinationOffset] = 4;
    layout_[kCombinationOffset + 1] = 5;
    layout_[kFnOffset] = 0x3A;
    std::string hex;
    for (const uint8_t byte : layout_) {
      static constexpr char kDigits[] = "0123456789abcdef";
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 0xF];
    }
    const fs::path folder = app_.SimulatorFolder();
    devsim::StateFile state(devsim::DeviceStatePath(folder, "K58"),
                            devsim::DeviceLockPath(folder, "K58"));
    ASSERT_TRUE(state.Update([&](Json& document) {
      if (document.is_null()) return false;
      document["settings"]["profiles"][1] = hex;
      return true;
    }));
    ASSERT_EQ(Record(1), layout_);
  }
  // A read whose profile 2 read fails with `result`.
  void ReadWithProfile2Failing(int32_t result) {
    ReadWithSecondCallFailing("Device_GetProFileData", result);
  }

  std::vector<uint8_t> layout_;
};

TEST_F(KeyboardPageUnreadProfile, WriteLeavesTheUnreadProfileInTheKeyboard) {
  const struct {
    int32_t result;
    int key;  // the key of profile 1 the user changes
  } cases[] = {{1, 0x20}, {kDeviceGone, 0x21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    ASSERT_NO_FATAL_FAILURE(GiveKeyboardProfile2());
    ASSERT_NO_FATAL_FAILURE(ReadWithProfile2Failing(c.result));
    EXPECT_TRUE(Mentions(warnings_, "Could not read the keys of profile 2 from the keyboard"))
        << warnings_.size();
    EXPECT_EQ(Store().key_maps[1][KeyName(kBacktick)].current_code, 53);

    warnings_.clear();
    Assign(KeyName(c.key), Keys({{kVkC, 1000}}));
    Write();
    EXPECT_EQ(Record(1), layout_) << "the keyboard's profile 2 was overwritten";
    EXPECT_EQ(Record(0)[c.key], 6);
    EXPECT_TRUE(Mentions(warnings_, "keeps its own: the keys of profile 2.")) << warnings_.size();
    EXPECT_FALSE(Mentions(warnings_, "profile 1"));
  }
}

TEST_F(KeyboardPageUnreadProfile, ProfileChangedDeliberatelyIsWritten) {
  ASSERT_NO_FATAL_FAILURE(GiveKeyboardProfile2());
  ASSERT_NO_FATAL_FAILURE(ReadWithProfile2Failing(1));
  ASSERT_TRUE(app_.Click("profile1"));
  app_.Pump();
  warnings_.clear();
  Assign(KeyName(kKeyA), Keys({{kVkC, 1000}}));
  Write();
  EXPECT_EQ(Record(1)[kKeyA], 6);
  EXPECT_EQ(Record(1)[kBacktick], 53);  // the rest as the page showed it
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();

  // Once written, profile 2 is the page's like any other: putting the key back is written.
  Assign(KeyName(kKeyA), Pick("multimedia_setting", "result_mulitmedia_value", 0, "btn_reset"));
  Write();
  EXPECT_EQ(Record(1)[kKeyA], 4);
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

// A keyboard gone after the first record: every later part is named, and the write (once it
// answers again) keeps them all.
TEST_F(KeyboardPageUnreadProfile, EveryPartTheReadMissedIsNamed) {
  const Json before = app_.DeviceState("k58");
  devsim::FaultOptions gone;
  gone.result = kDeviceGone;
  gone.after = 1;
  ASSERT_TRUE(app_.Devices().Fault("k58", "Device_GetProFileData", gone).ok);
  gone.after = 0;
  for (const char* entry : {"Device_GetLedData", "Device_GetProFileIndex"})
    ASSERT_TRUE(app_.Devices().Fault("k58", entry, gone).ok);
  warnings_.clear();
  Page().ReadDevice();
  app_.Pump();
  ASSERT_TRUE(app_.Devices().ClearFaults("k58").ok);
  EXPECT_EQ(warnings_,
            std::vector<std::string>{
                "Could not read the keys of profile 2, the lighting of profile 1, the lighting "
                "of profile 2 and the current profile from the keyboard. Writing keeps the "
                "keyboard's own until you change those here."});

  warnings_.clear();
  Assign(KeyName(kBacktick), Keys({{kVkC, 1000}}));
  Write();
  const Json after = app_.DeviceState("k58");
  EXPECT_EQ(after["profiles"][1], before["profiles"][1]);
  EXPECT_EQ(after["leds"], before["leds"]);
  EXPECT_EQ(after["profile_index"], before["profile_index"]);
  EXPECT_EQ(Record(0)[kBacktick], 6);
  EXPECT_TRUE(
      Mentions(warnings_, "keeps its own: the keys of profile 2, the lighting of profile 1"))
      << warnings_.size();
}

class KeyboardPageFiles : public KeyboardPage {
 protected:
  void UseFiles(const fs::path& save, const fs::path& open) {
    pages::PageServices services = Page().Services();
    services.choose_save_file = [save] { return save.string(); };
    services.choose_open_file = [open] { return open.string(); };
    Page().SetServices(services);
  }
};

TEST_F(KeyboardPageFiles, SaveRestoreImportRoundTrip) {
  Assign(KeyName(kBacktick), Keys({{kVkC, 1000}}));
  Write();
  const fs::path file = app_.Root() / "k58.bin";
  UseFiles(file, file);
  ASSERT_TRUE(app_.Click("save_data_K58"));
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 2048u);
  EXPECT_FALSE(app_.Visible("loading_gif"));

  ASSERT_TRUE(app_.Click("reset_data_K58"));
  app_.Pump();
  EXPECT_EQ(Record(0)[kBacktick], 53);
  EXPECT_EQ(Store().key_maps[0][KeyName(kBacktick)].current_code, 53);
  EXPECT_TRUE(Wears(KeyImage(kBacktick), pages::keyboard::kKeyNormalImage));

  ASSERT_TRUE(app_.Click("import_data_K58"));
  app_.Pump();
  EXPECT_EQ(Record(0)[kBacktick], 6);
  EXPECT_EQ(Store().key_maps[0][KeyName(kBacktick)].current_code, 6);
  EXPECT_TRUE(Wears(KeyImage(kBacktick), pages::keyboard::kKeyChangeImage));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(KeyboardPageFiles, DamagedImageIsRefusedAndTheKeyboardKeepsItsSettings) {
  const fs::path damaged = app_.Root() / "damaged.bin";
  std::ofstream(damaged, std::ios::binary) << std::string(2048, 'x');
  UseFiles({}, damaged);
  const Json before = app_.DeviceState("k58");
  ASSERT_TRUE(app_.Click("import_data_K58"));
  app_.Pump();
  EXPECT_EQ(warnings_, std::vector<std::string>{"*083"});
  const Json after = app_.DeviceState("k58");
  EXPECT_EQ(before["profiles"], after["profiles"]);
  EXPECT_EQ(before["leds"], after["leds"]);

  // A keyboard that does not answer: "*081", nothing sent.
  warnings_.clear();
  devsim::FaultOptions options;
  ASSERT_TRUE(app_.Devices().Fault("k58", "InitMCUDevice", options).ok);
  ASSERT_TRUE(app_.Click("reset_data_K58"));
  app_.Pump();
  EXPECT_EQ(warnings_, std::vector<std::string>{"*081"});
}

// ---- the keyboard's macro manager, opened with the page's button ---------------------------

class KeyboardMacroManager : public KeyboardPage {
 public:
  // Opens the manager with its button, runs `body` on its window, closes it with OK.
  void InManager(const Modal& body) {
    app_.Driver().OnNextModal(
        [body](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
          body(driver, window);
          driver.PumpUntilIdle();
          if (!driver.Click(window, "okbtn")) window.Close(toolkit::kIdOk);
        });
    ASSERT_TRUE(app_.Click("macro_manager"));
    app_.Pump();
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  }
  static macros::MacroEntryPtr File(std::size_t index) {
    return macros::FamilyMacros::Of(assign::DeviceFamily::kK58).file_list.entries.at(index);
  }
  Json DeviceMacro(int slot) { return app_.DeviceState("k58")["macros"][slot]; }
  // The keyboard's data of `slot` as long as the file's entry of `file`.
  std::vector<uint8_t> DeviceData(int slot, std::size_t length) {
    std::vector<uint8_t> bytes;
    devsim::FromHex(DeviceMacro(slot)["data"].get<std::string>(), &bytes);
    bytes.resize(length, 0);
    return bytes;
  }
  // Gives key `index` file macro M1 and writes; the page then reads the keyboard again, so
  // its macro list holds what the keyboard gave back.
  void KeyPlaysM1AfterARead(int index) {
    Assign(KeyName(index), Pick("macro_setting", "result_macro_value", 0));
    Write();
    Page().ReadDevice();
    ASSERT_TRUE(app_.WaitForTransfers());
    app_.Pump();
    ASSERT_EQ(DeviceMacro(0)["name"], "M1");
  }
  static void Menu(toolkit::TestDriver& driver, toolkit::CWindowWnd& window,
                   const std::string& item) {
    toolkit::TestDriver::ManagerOf(window)->SendNotify(driver.Find(window, "listex"), item, 0, 0);
    driver.PumpUntilIdle();
  }
};

// An edit in the manager after the keyboard was read (a step, the loop mode, a recording)
// reaches the keyboard's macro with the next write.
TEST_F(KeyboardMacroManager, EditsAfterAReadReachTheKeyboard) {
  struct Case {
    const char* edit;
    std::function<void(toolkit::TestDriver&, toolkit::CWindowWnd&)> make;
  };
  const Case cases[] = {
      {"insert a pause",
       [](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
         driver.OnNextModal([](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
           EXPECT_TRUE(d.ReplaceText(dialog, "result_value", "100"));
           EXPECT_TRUE(d.Click(dialog, "btn_ok"));
         });
         EXPECT_TRUE(driver.PickComboItem(window, "macro_insert_combo", 2));
       }},
      {"loop until stopped",
       [](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
         EXPECT_TRUE(driver.Click(window, "circle_stop"));
       }},
      {"record",
       [this](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
         ASSERT_TRUE(driver.Click(window, "recordButton"));
         driver.PumpUntilIdle();
         driver.Hover(window, "listex1");
         Press(kVkA, 100);
         ASSERT_TRUE(driver.Click(window, "recordButton"));
       }},
  };
  // M1 as the manager makes it: one pause, played once.
  macros::MacroSteps steps;
  steps.loop = {macros::LoopMode::kCount, 1};
  steps.rows = {macros::MacroStep(macros::stepcode::kPause, 50)};
  File(0)->data = *macros::SerializeMacroSteps(assign::DeviceFamily::kK58, steps);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    KeyPlaysM1AfterARead(0x11);
    const std::vector<uint8_t> was = File(0)->data;
    InManager([&c](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
      ASSERT_TRUE(driver.PickListItem(window, "listex", 0));
      c.make(driver, window);
    });
    const std::vector<uint8_t> file = File(0)->data;
    EXPECT_NE(file, was);
    Write();
    EXPECT_EQ(DeviceData(0, file.size()), file);
    EXPECT_EQ(Record(0)[0x11], 192);
  }
}

// A rename in the manager: the key shows the new name, and the write names the keyboard's
// macro so.
TEST_F(KeyboardMacroManager, RenameFollowsOnTheKeysAndInTheKeyboard) {
  KeyPlaysM1AfterARead(0x11);
  InManager([](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
    ASSERT_TRUE(driver.PickListItem(window, "listex", 0));
    driver.OnNextModal([](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(d.ReplaceText(dialog, "result_value", "Renamed"));
      EXPECT_TRUE(d.Click(dialog, "btn_ok"));
    });
    Menu(driver, window, "menu_Name_ChangeName");
  });
  EXPECT_EQ(File(0)->name, "Renamed");
  EXPECT_EQ(Store().key_maps[0][KeyName(0x11)].display_name, "Renamed");
  Write();
  EXPECT_EQ(DeviceMacro(0)["name"], "Renamed");
  EXPECT_EQ(Record(0)[0x11], 192);
}

// Deleting a macro keys play asks first, naming those keys, then gives them their own
// function back; the write takes the macro off them.
TEST_F(KeyboardMacroManager, DeleteOfAPlayedMacroNamesItsKeysAndResetsThem) {
  const config::KeyboardKeyRecord before = Store().key_maps[0][KeyName(0x11)];
  Assign(KeyName(0x11), Pick("macro_setting", "result_macro_value", 0));
  Assign(KeyName(0x12), Pick("macro_setting", "result_macro_value", 1));
  Write();
  std::string question;
  InManager([&question](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
    ASSERT_TRUE(driver.PickListItem(window, "listex", 0));
    driver.OnNextModal([&question](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
      if (toolkit::CControlUI* text = d.Find(dialog, "waring_messgae"))
        question = text->GetText();
      EXPECT_TRUE(d.Click(dialog, "btn_ok"));
    });
    EXPECT_TRUE(driver.Click(window, "DeleteMacroButton"));
  });
  EXPECT_NE(question.find("\"M1\""), std::string::npos) << question;
  EXPECT_NE(question.find(before.default_name + " (profile 1)"), std::string::npos) << question;
  const config::KeyboardKeyRecord& now = Store().key_maps[0][KeyName(0x11)];
  EXPECT_EQ(now.current_code, before.default_code);
  EXPECT_EQ(now.display_name, before.default_name);
  EXPECT_EQ(File(0)->name, "M2");
  Write();
  EXPECT_EQ(Record(0)[0x11], before.default_code);
  // The other key keeps its macro, wherever the keyboard now holds it.
  const int other = Record(0)[0x12];
  ASSERT_GE(other, 192);
  EXPECT_EQ(DeviceMacro(other - 192)["name"], "M2");
}

// Unplugging the keyboard ends a recording in the manager: what was typed before is kept,
// nothing typed afterwards is observed, and the record button is off until it returns.
TEST_F(KeyboardMacroManager, RecordingEndsWhenTheKeyboardIsUnplugged) {
  std::vector<uint8_t> at_unplug;
  bool observed_after = true;
  bool button_enabled = true;
  InManager([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
    ASSERT_TRUE(driver.PickListItem(window, "listex", 0));
    ASSERT_TRUE(driver.Click(window, "recordButton"));
    driver.PumpUntilIdle();
    ASSERT_TRUE(app_.Input().Started());
    driver.Hover(window, "listex1");
    Press(kVkA, 100);
    ASSERT_TRUE(app_.Unplug("k58"));
    app_.SendDeviceRemoval();
    ASSERT_TRUE(app_.WaitForTransfers());
    app_.Pump();
    at_unplug = File(0)->data;
    observed_after = app_.Input().Started();
    button_enabled = driver.Find(window, "recordButton")->IsEnabledInTree();
    Press(kVkB, 200);
    ASSERT_TRUE(app_.Plug("k58"));
    app_.SendDeviceArrival();
    ASSERT_TRUE(app_.WaitForTransfers());
    app_.Pump();
    EXPECT_TRUE(driver.Find(window, "recordButton")->IsEnabledInTree());
  });
  EXPECT_FALSE(observed_after);
  EXPECT_FALSE(button_enabled);
  EXPECT_NE(at_unplug, (std::vector<uint8_t>{1, 1}));  // the A was kept
  EXPECT_EQ(File(0)->data, at_unplug);                   // the B was never recorded
}

// OK while recording closes the window; the recording ends and is kept as a stop keeps it.
TEST_F(KeyboardMacroManager, ClosingTheWindowWhileRecordingKeepsTheRecording) {
  InManager([this](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
    ASSERT_TRUE(driver.PickListItem(window, "listex", 0));
    ASSERT_TRUE(driver.Click(window, "recordButton"));
    driver.PumpUntilIdle();
    driver.Hover(window, "listex1");
    Press(kVkA, 100);
  });
  EXPECT_FALSE(app_.Input().Started());
  EXPECT_NE(File(0)->data, (std::vector<uint8_t>{1, 1}));
}

}  // namespace
}  // namespace korvane::testing
