// The 48xx device macro operations against the simulated 4820 (ids are the macros'
// places in the device's macro memory, so every delete renumbers the macros after it),
// and, with a scripted table, the clamping of what a library returns and the relinking
// rules.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "assign/KeyFunction.h"
#include "config/Mouse48xxSteps.h"
#include "config/MouseConfig4820.h"
#include "macros/DeviceMacroBuffers.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/MacroNameCodec.h"
#include "tests/macros/DeviceSimulatorFixture.h"

namespace korvane::macros {
namespace {

using nlohmann::json;

constexpr int kKeys = 12;

// A 4820 macro of `keys` key taps: FD 01, (82 04 02 04) per tap, FC 00.
std::vector<std::uint8_t> Taps(int keys) {
  std::vector<std::uint8_t> data{0xFD, 0x01};
  for (int i = 0; i < keys; ++i) data.insert(data.end(), {0x82, 0x04, 0x02, 0x04});
  data.insert(data.end(), {0xFC, 0x00});
  return data;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

std::array<std::uint8_t, 4> MacroKey(std::int32_t id) {
  return {16, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id & 0xFF), 0};
}

class DeviceMacros4820Test : public testing::DeviceSimulatorTest {
 protected:
  void SetUp() override {
    DeviceSimulatorTest::SetUp();
    if (!dll_->IsLoaded(devicelib::DeviceLibrary::k4820)) GTEST_SKIP() << "4820 library not built";
    Plug("4820");
    ASSERT_EQ(dll_->InitMCUDevice_4820(0x2E4D, 0x4820, 1), 0);
    // Start from an empty macro memory.
    while (dll_->Device_Set_Macro_Data_4820(0, nullptr, nullptr, 0) == 0) {
    }
    for (int profile = 0; profile < 3; ++profile) {
      config::steps::ReadProfileKeys(dll_->Devcie_Get_Macro_Key_4820, profile, kKeys,
                                     &store_.key_lists[profile]);
      ASSERT_EQ(store_.key_lists[profile].size(), static_cast<std::size_t>(kKeys));
    }
    ops_ = std::make_unique<DeviceMacroOperations48xx>(Table(), store_, device_list_, file_list_);
  }

  const devicelib::EntryPoints4820& Table() const { return *dll_; }

  void AppendToDevice(const std::string& name, const std::vector<std::uint8_t>& data) {
    const auto field = EncodeNameField(name, 16);
    const auto buffer = DataBuffer(data, 224);
    ASSERT_EQ(dll_->Device_Set_Macro_Data_4820(-1, field.data(), buffer.data(),
                                               static_cast<std::int32_t>(data.size())),
              0);
  }

  // Three macros in the device, listed, and the file store holding them with their ids
  // (as after they were brought into the device).
  void ThreeMacros() {
    AppendToDevice("Alpha", Taps(2));
    AppendToDevice("Beta", Taps(1));
    AppendToDevice("Gamma", Taps(3));
    ops_->ReadDeviceMacroList();
    ASSERT_EQ(device_list_.entries().size(), 3u);
    for (const MacroEntryPtr& entry : device_list_.entries()) {
      file_list_.entries.push_back(MakeMacroEntry(entry->name, entry->data, entry->id));
    }
  }

  std::int32_t IdOf(const std::string& name) {
    const json state = Show("4820");
    for (const auto& macro : state["macros"]) {
      if (macro["name"] == name) return macro["id"];
    }
    return -1;
  }

  void SetButton(int profile, int key, std::array<std::uint8_t, 4> function) {
    config::KeySlot& slot = store_.key_lists[profile][key];
    slot.function = function;
    ASSERT_TRUE(config::steps::WriteOneKey(dll_->Devcie_Set_Macro_Key_4820, profile, slot));
  }

  std::array<std::uint8_t, 4> Button(int profile, int key) const {
    return store_.key_lists[profile][key].function;
  }

  // The store, the device list and the device agree: every button as the device holds
  // it, the device list with the device's names and ids in device order.
  void ExpectConsistentWithDevice() {
    const json state = Show("4820");
    for (int profile = 0; profile < 3; ++profile) {
      for (int key = 0; key < kKeys; ++key) {
        const auto& f = store_.key_lists[profile][key].function;
        EXPECT_EQ(json({f[0], f[1], f[2], f[3]}), state["keys"][profile][key])
            << "profile " << profile << " key " << key;
      }
    }
    ASSERT_EQ(device_list_.entries().size(), state["macros"].size());
    for (std::size_t i = 0; i < device_list_.entries().size(); ++i) {
      EXPECT_EQ(device_list_.entries()[i]->name, state["macros"][i]["name"]) << i;
      EXPECT_EQ(device_list_.entries()[i]->id, state["macros"][i]["id"]) << i;
      EXPECT_EQ(Hex(device_list_.entries()[i]->data), state["macros"][i]["data"]) << i;
    }
  }

  config::MouseConfig4820 store_;
  DeviceMacroList device_list_;
  FileMacroList file_list_;
  std::unique_ptr<DeviceMacroOperations48xx> ops_;
};

TEST_F(DeviceMacros4820Test, ReadDeviceMacroList_DecodesNamesDataAndIds) {
  ThreeMacros();
  EXPECT_EQ(device_list_.entries()[0]->name, "Alpha");
  EXPECT_EQ(device_list_.entries()[1]->data, Taps(1));
  EXPECT_EQ(device_list_.entries()[2]->id, IdOf("Gamma"));
  ExpectConsistentWithDevice();

  // A listing replaces the list; an empty device gives an empty list.
  while (dll_->Device_Set_Macro_Data_4820(0, nullptr, nullptr, 0) == 0) {
  }
  ops_->ReadDeviceMacroList();
  EXPECT_TRUE(device_list_.entries().empty());
}

TEST_F(DeviceMacros4820Test, UpdateDeviceMacro_DeviceRenumbersAndButtonsFollowByName) {
  ThreeMacros();
  const std::int32_t beta_before = IdOf("Beta");
  SetButton(0, 2, MacroKey(IdOf("Beta")));
  SetButton(1, 3, MacroKey(IdOf("Gamma")));
  SetButton(2, 4, MacroKey(IdOf("Alpha")));

  MacroEntryPtr alpha = file_list_.entries[0];
  alpha->data = Taps(5);
  ASSERT_TRUE(ops_->UpdateDeviceMacro(0));

  // The device moved Alpha to the end; Beta and Gamma slid down and got new ids.
  const json macros = Show("4820")["macros"];
  ASSERT_EQ(macros.size(), 3u);
  EXPECT_EQ(macros[0]["name"], "Beta");
  EXPECT_EQ(macros[2]["name"], "Alpha");
  EXPECT_EQ(macros[2]["data"], Hex(Taps(5)));
  EXPECT_NE(IdOf("Beta"), beta_before);

  EXPECT_EQ(Button(0, 2), MacroKey(IdOf("Beta")));
  EXPECT_EQ(Button(1, 3), MacroKey(IdOf("Gamma")));
  EXPECT_EQ(Button(2, 4), MacroKey(IdOf("Alpha")));
  // The file list and the device list now share the entry, with the device's id.
  EXPECT_EQ(device_list_.entries().back(), alpha);
  EXPECT_EQ(alpha->id, IdOf("Alpha"));
  ExpectConsistentWithDevice();
}

TEST_F(DeviceMacros4820Test, UpdateDeviceMacro_LengthCheckRefusesWhatDoesNotFit) {
  // Four full macros (224 bytes + 20 each) and one of 8 bytes: 20 bytes are left.
  for (int i = 0; i < 4; ++i) {
    std::vector<std::uint8_t> full(224, 0x21);
    full.back() = 0;
    AppendToDevice("Full" + std::to_string(i), full);
  }
  AppendToDevice("Small", Taps(1));
  ops_->ReadDeviceMacroList();
  file_list_.entries.push_back(MakeMacroEntry("Small", Taps(1), IdOf("Small")));
  SetButton(1, 0, MacroKey(IdOf("Small")));
  const json before = Show("4820");

  file_list_.entries[0]->data = Taps(7);  // 32 bytes: 4 more than the device has room for
  EXPECT_FALSE(ops_->UpdateDeviceMacro(0));
  EXPECT_EQ(Show("4820")["macros"], before["macros"]);
  EXPECT_EQ(file_list_.entries[0]->id, IdOf("Small"));
  ExpectConsistentWithDevice();

  file_list_.entries[0]->data = Taps(6);  // 28 bytes: exactly the room there is
  EXPECT_TRUE(ops_->UpdateDeviceMacro(0));
  EXPECT_EQ(Show("4820")["macros"][4]["data"], Hex(Taps(6)));
  EXPECT_EQ(Button(1, 0), MacroKey(IdOf("Small")));
  ExpectConsistentWithDevice();
}

TEST_F(DeviceMacros4820Test, UpdateDeviceMacro_RefusesDataTheDeviceCannotTake) {
  ThreeMacros();
  const json before = Show("4820");
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
  };
  for (const Case& c : {Case{"no bytes (a record without terminator)", {}},
                        Case{"beyond the 224-byte field", std::vector<std::uint8_t>(225, 1)}}) {
    file_list_.entries[1]->data = c.data;
    EXPECT_FALSE(ops_->UpdateDeviceMacro(1)) << c.what;
    EXPECT_EQ(Show("4820")["macros"], before["macros"]) << c.what;
  }
  // Not in the device, or no such file entry: nothing to do.
  file_list_.entries.push_back(MakeMacroEntry("Loose", Taps(1)));
  EXPECT_FALSE(ops_->UpdateDeviceMacro(3));
  EXPECT_FALSE(ops_->UpdateDeviceMacro(7));
  EXPECT_EQ(Show("4820")["macros"], before["macros"]);
}

// A fault at each device call of an update: the operation reports false and the store,
// the device list and the device still agree.
TEST_F(DeviceMacros4820Test, UpdateDeviceMacro_FailureAtEachStepLeavesTheStoreConsistent) {
  struct Case {
    const char* entry_point;
    std::int64_t after;          // calls that pass before the failing one
    bool macro_stays_in_device;  // the failing step came before the delete took effect
  };
  const Case cases[] = {
      {"Device_Check_Change_Macro_Length_4820", 0, true},
      {"Device_Set_Macro_Data_4820", 0, true},   // the delete
      {"Device_Set_Macro_Data_4820", 1, false},  // the append after the delete
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry_point) + " after " + std::to_string(c.after));
    while (dll_->Device_Set_Macro_Data_4820(0, nullptr, nullptr, 0) == 0) {
    }
    file_list_.entries.clear();
    ThreeMacros();
    SetButton(0, 1, MacroKey(IdOf("Alpha")));
    SetButton(1, 1, MacroKey(IdOf("Alpha")));
    SetButton(2, 2, MacroKey(IdOf("Gamma")));
    const json before = Show("4820");
    MacroEntryPtr alpha = file_list_.entries[0];
    const std::int32_t alpha_id = alpha->id;
    alpha->data = Taps(4);
    Fault("4820", c.entry_point, c.after);

    EXPECT_FALSE(ops_->UpdateDeviceMacro(0));
    ASSERT_TRUE(control_->ClearFaults("4820").ok);
    if (c.macro_stays_in_device) {
      EXPECT_EQ(Show("4820")["macros"], before["macros"]);
      EXPECT_EQ(alpha->id, alpha_id);
      EXPECT_EQ(Button(0, 1), MacroKey(alpha_id));
    } else {
      // Alpha is gone: its buttons are unlinked instead of playing whatever macro slid
      // into its id, and Gamma's button follows Gamma.
      EXPECT_EQ(IdOf("Alpha"), -1);
      EXPECT_EQ(alpha->id, kNotInDevice);
      EXPECT_EQ(Button(0, 1), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
      EXPECT_EQ(Button(1, 1), (std::array<std::uint8_t, 4>{0, 1, 1, 0}));
      EXPECT_EQ(Button(2, 2), MacroKey(IdOf("Gamma")));
    }
    ExpectConsistentWithDevice();
  }
}

// The append after the delete refused: with the steps the device held, they go back under the
// macro's name and its buttons follow them, so the device and the buttons are as before the
// edit; when the device refuses those too, the buttons are reset as without them.
TEST_F(DeviceMacros4820Test, UpdateDeviceMacro_RefusedAppendPutsThePreviousStepsBack) {
  for (const std::int64_t refusals : {1, 2}) {
    SCOPED_TRACE("appends refused: " + std::to_string(refusals));
    while (dll_->Device_Set_Macro_Data_4820(0, nullptr, nullptr, 0) == 0) {
    }
    file_list_.entries.clear();
    ThreeMacros();
    SetButton(0, 1, MacroKey(IdOf("Alpha")));
    SetButton(1, 1, MacroKey(IdOf("Alpha")));
    SetButton(2, 2, MacroKey(IdOf("Gamma")));
    MacroEntryPtr alpha = file_list_.entries[0];
    const std::vector<std::uint8_t> previous = alpha->data;
    alpha->data = Taps(4);
    Fault("4820", "Device_Set_Macro_Data_4820", 1, refusals);

    EXPECT_FALSE(ops_->UpdateDeviceMacro(alpha, &previous));
    ASSERT_TRUE(control_->ClearFaults("4820").ok);
    if (refusals == 1) {
      ASSERT_NE(IdOf("Alpha"), -1);
      EXPECT_EQ(alpha->id, IdOf("Alpha"));
      EXPECT_EQ(Show("4820")["macros"].back()["data"], Hex(previous));
      EXPECT_EQ(Button(0, 1), MacroKey(IdOf("Alpha")));
      EXPECT_EQ(Button(1, 1), MacroKey(IdOf("Alpha")));
    } else {
      EXPECT_EQ(IdOf("Alpha"), -1);
      EXPECT_EQ(alpha->id, kNotInDevice);
      EXPECT_EQ(Button(0, 1), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    }
    EXPECT_EQ(Button(2, 2), MacroKey(IdOf("Gamma")));
    alpha->data = previous;  // as the panel puts the file back
    ExpectConsistentWithDevice();
  }
}

TEST_F(DeviceMacros4820Test, DeleteDeviceMacro_ResetsItsButtonsAndRelinksTheOthers) {
  ThreeMacros();
  SetButton(0, 0, MacroKey(IdOf("Beta")));
  SetButton(1, 5, MacroKey(IdOf("Beta")));
  SetButton(2, 6, MacroKey(IdOf("Gamma")));
  SetButton(1, 7, {16, 7, 16, 255});  // the built-in left-click macro
  MacroEntryPtr beta = file_list_.entries[1];

  ASSERT_TRUE(ops_->DeleteDeviceMacro(1));
  EXPECT_EQ(IdOf("Beta"), -1);
  EXPECT_EQ(beta->id, kNotInDevice);
  EXPECT_EQ(Button(0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Button(1, 5), (std::array<std::uint8_t, 4>{0, 1, 1, 0}));
  EXPECT_EQ(Button(2, 6), MacroKey(IdOf("Gamma")));
  EXPECT_EQ(Button(1, 7), (std::array<std::uint8_t, 4>{16, 7, 16, 255}));
  ExpectConsistentWithDevice();
}

TEST_F(DeviceMacros4820Test, DeleteDeviceMacro_RefusedDeleteKeepsTheMacroAndItsButtons) {
  ThreeMacros();
  SetButton(1, 2, MacroKey(IdOf("Gamma")));
  SetButton(0, 4, MacroKey(IdOf("Beta")));
  const auto keys_before = store_.key_lists;
  const json before = Show("4820");
  MacroEntryPtr gamma = file_list_.entries[2];
  const std::int32_t gamma_id = gamma->id;
  Fault("4820", "Device_Set_Macro_Data_4820", 0);

  EXPECT_FALSE(ops_->DeleteDeviceMacro(2));
  ASSERT_TRUE(control_->ClearFaults("4820").ok);
  // The device still holds the macro, so its buttons go on playing it.
  EXPECT_EQ(Show("4820")["macros"], before["macros"]);
  EXPECT_EQ(gamma->id, gamma_id);
  EXPECT_EQ(IdOf("Gamma"), gamma_id);
  EXPECT_EQ(store_.key_lists, keys_before);
  EXPECT_EQ(Button(1, 2), MacroKey(gamma_id));
  ExpectConsistentWithDevice();

  // Not in the device: nothing happens.
  file_list_.entries.push_back(MakeMacroEntry("Loose", Taps(1)));
  EXPECT_FALSE(ops_->DeleteDeviceMacro(3));
}

TEST_F(DeviceMacros4820Test, RenameDeviceMacro_NameIsCutToTheDeviceField) {
  ThreeMacros();
  MacroEntryPtr gamma = file_list_.entries[2];
  gamma->name = "GammaRay9";  // nine code units; the field holds eight
  ASSERT_TRUE(ops_->RenameDeviceMacro(2));
  EXPECT_EQ(Show("4820")["macros"][2]["name"], "GammaRay");
  EXPECT_EQ(device_list_.entries()[2]->name, "GammaRay9");

  Fault("4820", "Device_Set_Macro_Name_4820", 0);
  file_list_.entries[0]->name = "Omega";
  EXPECT_FALSE(ops_->RenameDeviceMacro(0));
  EXPECT_EQ(Show("4820")["macros"][0]["name"], "Alpha");
  EXPECT_EQ(device_list_.entries()[0]->name, "Alpha") << "the list follows the device";

  file_list_.entries.push_back(MakeMacroEntry("Loose", Taps(1)));
  EXPECT_FALSE(ops_->RenameDeviceMacro(3)) << "not in the device";
}

TEST_F(DeviceMacros4820Test, AppendDeviceMacro_TakesTheIdTheDeviceGaveAndRefusesWhatHasNoRoom) {
  ThreeMacros();
  const auto buttons_before = store_.key_lists;
  MacroEntryPtr delta = MakeMacroEntry("Delta", Taps(4));
  ASSERT_EQ(ops_->AppendDeviceMacro(delta), AppendResult::kAppended);
  EXPECT_EQ(delta->id, IdOf("Delta"));
  EXPECT_EQ(device_list_.entries().back(), delta) << "the entry joins the device list";
  EXPECT_EQ(store_.key_lists, buttons_before) << "appending renumbers nothing";
  ExpectConsistentWithDevice();

  // Macros beyond the data field, or without data, never reach the device.
  const json before = Show("4820");
  EXPECT_EQ(ops_->AppendDeviceMacro(MakeMacroEntry("Long", std::vector<std::uint8_t>(225, 1))),
            AppendResult::kDoesNotFit);
  EXPECT_EQ(ops_->AppendDeviceMacro(MakeMacroEntry("Empty", {})), AppendResult::kDoesNotFit);
  EXPECT_EQ(ops_->AppendDeviceMacro(nullptr), AppendResult::kDoesNotFit);
  EXPECT_EQ(Show("4820"), before);

  // The macro memory fills up: the device refuses the next macro and keeps what it held.
  AppendResult result = AppendResult::kAppended;
  for (int i = 0; i < 16 && result == AppendResult::kAppended; ++i) {
    result = ops_->AppendDeviceMacro(MakeMacroEntry("Big" + std::to_string(i), Taps(50)));
  }
  ASSERT_EQ(result, AppendResult::kRefused);
  const json full = Show("4820");
  MacroEntryPtr refused = MakeMacroEntry("Late", Taps(50));
  EXPECT_EQ(ops_->AppendDeviceMacro(refused), AppendResult::kRefused);
  EXPECT_EQ(refused->id, kNotInDevice);
  EXPECT_EQ(Show("4820"), full);
  ExpectConsistentWithDevice();
}

// Two macros brought into the device one after the other, then both deleted: the second
// delete must still find its own macro after the first renumbered the device.
TEST_F(DeviceMacros4820Test, AppendDeviceMacro_EarlierEntriesStaySharedWithTheirLists) {
  MacroEntryPtr first = MakeMacroEntry("First", Taps(1));
  MacroEntryPtr second = MakeMacroEntry("Second", Taps(2));
  MacroEntryPtr third = MakeMacroEntry("Third", Taps(3));
  for (const MacroEntryPtr& entry : {first, second, third})
    ASSERT_EQ(ops_->AppendDeviceMacro(entry), AppendResult::kAppended);
  EXPECT_EQ(device_list_.entries()[0], first);
  EXPECT_EQ(device_list_.entries()[1], second);

  ASSERT_TRUE(ops_->DeleteDeviceMacro(first));
  EXPECT_EQ(second->id, IdOf("Second"));
  ASSERT_TRUE(ops_->DeleteDeviceMacro(second));
  EXPECT_EQ(IdOf("Third"), third->id);
  EXPECT_EQ(IdOf("Second"), -1);
  ExpectConsistentWithDevice();
}

// ---------------------------------------------------------------------------
// Scripted library: what the listing does with what a library returns, and the relinking
// rules, call by call.
// ---------------------------------------------------------------------------

struct Script {
  std::int32_t listed = 0;  // positions that report a macro
  std::int32_t length = 0;  // the length every listed macro reports
  std::int32_t calls = 0;
  std::vector<std::array<std::int32_t, 6>> key_writes;  // profile, key, four bytes
};
Script script;

std::int32_t ScriptedGet(std::int32_t position, std::uint8_t* name, std::uint8_t* data,
                         std::int32_t* id, std::int32_t* length) {
  ++script.calls;
  if (position >= script.listed) return 1;
  const auto field = EncodeNameField("M" + std::to_string(position), 18);
  std::memcpy(name, field.data(), field.size());
  std::memset(data, 0x5A, kRead48xxDataBuffer);
  *id = 0x100 + position;
  *length = script.length;
  return 0;
}

std::int32_t ScriptedSetKey(std::int32_t profile, std::int32_t key, std::int32_t b0,
                            std::int32_t b1, std::int32_t b2, std::int32_t b3) {
  script.key_writes.push_back({profile, key, b0, b1, b2, b3});
  return 0;
}

class ScriptedOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = {};
    table_.Device_Get_Macro_Data_4820.Bind(reinterpret_cast<void*>(&ScriptedGet));
    table_.Devcie_Set_Macro_Key_4820.Bind(reinterpret_cast<void*>(&ScriptedSetKey));
    for (int profile = 0; profile < 3; ++profile) {
      for (int key = 0; key < 4; ++key) store_.key_lists[profile].push_back({{1, 1, 0, 0}, key});
    }
  }

  devicelib::EntryPoints4820 table_;
  config::MouseConfig4820 store_;
  DeviceMacroList device_list_;
  FileMacroList file_list_;
  DeviceMacroOperations48xx ops_{table_, store_, device_list_, file_list_};
};

TEST_F(ScriptedOperationsTest, ReadDeviceMacroList_ClampsReturnedLengthsToTheBuffer) {
  const struct {
    std::int32_t reported;
    std::size_t kept;
  } cases[] = {{11, 11}, {-5, 0}, {100000, kRead48xxDataBuffer}};
  for (const auto& c : cases) {
    script.listed = 2;
    script.length = c.reported;
    ops_.ReadDeviceMacroList();
    ASSERT_EQ(device_list_.entries().size(), 2u);
    EXPECT_EQ(device_list_.entries()[1]->data.size(), c.kept) << c.reported;
    EXPECT_EQ(device_list_.entries()[1]->name, "M1");
    EXPECT_EQ(device_list_.entries()[1]->id, 0x101);
  }
}

TEST_F(ScriptedOperationsTest, ReadDeviceMacroList_StopsAtALibraryThatNeverEnds) {
  script.listed = 1 << 30;
  script.length = 1;
  ops_.ReadDeviceMacroList();
  EXPECT_EQ(device_list_.entries().size(), static_cast<std::size_t>(kMaxDeviceMacroPositions));
}

TEST_F(ScriptedOperationsTest, RelinkMacroButtons_LastMacroOfTheNameWinsIgnoringCase) {
  store_.key_lists[0][0].function = {16, 0x01, 0x00, 0};    // "Alpha"
  store_.key_lists[1][1].function = {16, 0x01, 0x20, 0};    // "Beta"
  store_.key_lists[2][2].function = {16, 0x01, 0x00, 255};  // built-in: stays
  store_.key_lists[2][3].function = {16, 0x09, 0x99, 0};    // an id no macro had: stays
  const std::vector<DeviceMacroName> old_list{{"Alpha", 0x100}, {"Beta", 0x120}};
  const std::vector<DeviceMacroName> new_list{{"Beta", 0x100}, {"alpha", 0x130}, {"ALPHA", 0x140}};

  EXPECT_TRUE(ops_.RelinkMacroButtons(old_list, new_list));
  EXPECT_EQ(store_.key_lists[0][0].function, (std::array<std::uint8_t, 4>{16, 0x01, 0x40, 0}));
  EXPECT_EQ(store_.key_lists[1][1].function, (std::array<std::uint8_t, 4>{16, 0x01, 0x00, 0}));
  EXPECT_EQ(store_.key_lists[2][2].function, (std::array<std::uint8_t, 4>{16, 0x01, 0x00, 255}));
  EXPECT_EQ(store_.key_lists[2][3].function, (std::array<std::uint8_t, 4>{16, 0x09, 0x99, 0}));
  // Each moved button is written once, with 1-based profile and key numbers.
  const std::vector<std::array<std::int32_t, 6>> expected{{1, 1, 16, 0x01, 0x40, 0},
                                                          {2, 2, 16, 0x01, 0x00, 0}};
  EXPECT_EQ(script.key_writes, expected);
}

TEST_F(ScriptedOperationsTest, Operations_MissingEntryPointsFailWithoutChangingTheLists) {
  device_list_.entries().push_back(MakeMacroEntry("Alpha", Taps(1), 0x100));
  file_list_.entries.push_back(device_list_.entries()[0]);
  store_.key_lists[0][0].function = {16, 0x01, 0x00, 0};
  EXPECT_FALSE(ops_.UpdateDeviceMacro(0));
  EXPECT_FALSE(ops_.RenameDeviceMacro(0));
  EXPECT_EQ(device_list_.entries().size(), 1u);
  EXPECT_EQ(file_list_.entries[0]->id, 0x100);
  EXPECT_TRUE(script.key_writes.empty());
}

}  // namespace
}  // namespace korvane::macros
