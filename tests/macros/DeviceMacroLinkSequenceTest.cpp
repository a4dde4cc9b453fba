// The link between the macros of the file store and groups and the simulated 4820's macros,
// over seeded random sequences of what the program does to them: device reads (as a re-plug
// or reset does), edits and renames brought into the device, deletes, assignments that append,
// restarts that load every entry again without its id, deletes of the device's own list
// entries, and edits and assignments of which the device refuses one macro call.
// After every step: each entry with an id is in the device list and names the device macro of
// its name holding the entry's bytes; the device list is what the device lists; each button
// plays a macro the device holds, with the bytes of the linked entry of that name.
//
// KORVANE_LINK_SEQUENCES and KORVANE_LINK_STEPS run it longer (defaults 24 and 30).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "assign/KeyFunction.h"
#include "config/Mouse48xxSteps.h"
#include "config/MouseConfig4820.h"
#include "macros/DeviceMacroBuffers.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/MacroGroupMap.h"
#include "macros/MacroNameCodec.h"
#include "macros/MacroNames.h"
#include "tests/macros/DeviceSimulatorFixture.h"

namespace korvane::macros {
namespace {

using nlohmann::json;

constexpr int kKeys = 12;

std::vector<std::uint8_t> Taps(int keys, std::uint8_t code) {
  std::vector<std::uint8_t> data{0xFD, 0x01};
  for (int i = 0; i < keys; ++i) data.insert(data.end(), {0x82, code, 0x02, code});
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

int EnvOr(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

class MacroLinkSequence : public testing::DeviceSimulatorTest {
 protected:
  void SetUp() override {
    DeviceSimulatorTest::SetUp();
    if (!dll_->IsLoaded(devicelib::DeviceLibrary::k4820)) GTEST_SKIP() << "4820 library not built";
    Plug("4820");
    ASSERT_EQ(dll_->InitMCUDevice_4820(0x2E4D, 0x4820, 1), 0);
  }

  // A new run: an empty macro memory, buttons as the device holds them, fresh lists.
  void Begin() {
    while (dll_->Device_Set_Macro_Data_4820(0, nullptr, nullptr, 0) == 0) {
    }
    store_ = {};
    for (int profile = 0; profile < 3; ++profile) {
      config::steps::ReadProfileKeys(dll_->Devcie_Get_Macro_Key_4820, profile, kKeys,
                                     &store_.key_lists[profile]);
      // No button plays a macro of an earlier run.
      for (config::KeySlot& slot : store_.key_lists[profile]) {
        if (slot.function[0] != assign::type48xx::kStoredMacro) continue;
        (profile == 0 ? assign::kUnlinkedMacroKeyProfile1 : assign::kUnlinkedMacroKeyOtherProfiles)
            .StoreInto(slot);
        ASSERT_TRUE(config::steps::WriteOneKey(dll_->Devcie_Set_Macro_Key_4820, profile, slot));
      }
    }
    device_list_.Clear();
    file_list_.entries.clear();
    groups_.groups.clear();
    // Names are distinct under the one name rule: buttons follow their macro by name.
    const std::array<const char*, 4> file_names{"Alpha", "Beta", "Gamma", "Delta"};
    for (std::size_t i = 0; i < file_names.size(); ++i)
      file_list_.entries.push_back(MakeMacroEntry(file_names[i], Taps(2, 4 + i)));
    groups_.groups["Mine.hex"] = {MakeMacroEntry("Echo", Taps(1, 9)),
                                  MakeMacroEntry("Foxtrot", Taps(3, 10))};
    ops_ = std::make_unique<DeviceMacroOperations48xx>(Table(), store_, device_list_, file_list_,
                                                       &groups_);
  }

  const devicelib::EntryPoints4820& Table() const { return *dll_; }

  std::vector<MacroEntryPtr> Known() const {
    std::vector<MacroEntryPtr> known = file_list_.entries;
    for (const auto& [name, entries] : groups_.groups)
      known.insert(known.end(), entries.begin(), entries.end());
    return known;
  }

  // The page's read: the list emptied at its start, listed after the device's info.
  void Read() {
    ops_->ClearDeviceMacroList();
    ops_->ReadDeviceMacroList();
    for (int profile = 0; profile < 3; ++profile) {
      config::steps::ReadProfileKeys(dll_->Devcie_Get_Macro_Key_4820, profile, kKeys,
                                     &store_.key_lists[profile]);
    }
  }

  // The manager's edit: the entry's bytes change and go to the device; a refusal puts the
  // old bytes back (the file then keeps what the device holds).
  void Edit(const MacroEntryPtr& entry, int taps) {
    const std::vector<std::uint8_t> old = entry->data;
    entry->data = Taps(taps, entry->data[3]);
    if (entry->id != kNotInDevice && !ops_->UpdateDeviceMacro(entry)) entry->data = old;
  }

  // The key dialog's link: an entry the device holds is linked, another is appended.
  void Assign(const MacroEntryPtr& entry, int profile, int key) {
    ops_->LinkEntries();
    if (entry->id == kNotInDevice) {
      const auto before = SnapshotNames(device_list_);
      if (ops_->AppendDeviceMacro(entry) != AppendResult::kAppended) return;
      ops_->RelinkMacroButtons(before, SnapshotNames(device_list_));
    }
    config::KeySlot& slot = store_.key_lists[profile][key];
    slot.function = {16, static_cast<std::uint8_t>(entry->id >> 8),
                     static_cast<std::uint8_t>(entry->id & 0xFF), 0};
    ASSERT_TRUE(config::steps::WriteOneKey(dll_->Devcie_Set_Macro_Key_4820, profile, slot));
  }

  // A program start on the same files: every entry again, without an id.
  void Restart() {
    for (MacroEntryPtr& entry : file_list_.entries)
      entry = MakeMacroEntry(entry->name, entry->data);
    for (auto& [name, entries] : groups_.groups) {
      for (MacroEntryPtr& entry : entries) entry = MakeMacroEntry(entry->name, entry->data);
    }
    device_list_.Clear();
    Read();
  }

  // The manager's rename: a name no other entry has (a trailing "2" added or taken away).
  void Rename(const MacroEntryPtr& entry) {
    const std::string old = entry->name;
    entry->name = old.ends_with('2') ? old.substr(0, old.size() - 1) : old + "2";
    if (entry->id != kNotInDevice && !ops_->RenameDeviceMacro(entry)) entry->name = old;
  }

  // The device's first macro deleted by its device list entry, as the command line deletes
  // a macro it finds in the device (every id after it moves).
  void DeleteFirstDeviceMacro() {
    if (device_list_.entries().empty()) return;
    ops_->DeleteDeviceMacro(device_list_.entries().front());
  }

  void ExpectPromise(const std::string& steps) {
    const json state = Show("4820");
    const json& macros = state["macros"];
    std::map<std::int32_t, json> by_id;
    for (const json& macro : macros) by_id[macro["id"].get<std::int32_t>()] = macro;

    ASSERT_EQ(device_list_.entries().size(), macros.size()) << steps;
    for (std::size_t i = 0; i < macros.size(); ++i) {
      const MacroEntryPtr& held = device_list_.entries()[i];
      ASSERT_NE(held, nullptr) << steps;
      EXPECT_EQ(held->id, macros[i]["id"]) << "position " << i << steps;
      EXPECT_TRUE(SameMacroName(held->name, macros[i]["name"].get<std::string>()))
          << "position " << i << steps;
    }
    for (const MacroEntryPtr& entry : Known()) {
      if (entry->id == kNotInDevice) continue;
      const auto it = by_id.find(entry->id);
      ASSERT_NE(it, by_id.end()) << entry->name << " names id " << entry->id << steps;
      EXPECT_TRUE(SameMacroName(entry->name, it->second["name"].get<std::string>()))
          << entry->name << " is linked to " << it->second["name"] << steps;
      EXPECT_EQ(Hex(entry->data), it->second["data"]) << entry->name << steps;
      bool in_list = false;
      for (const MacroEntryPtr& held : device_list_.entries()) in_list |= held == entry;
      EXPECT_TRUE(in_list) << entry->name << " is linked but not in the device list" << steps;
    }
    for (int profile = 0; profile < 3; ++profile) {
      for (int key = 0; key < kKeys; ++key) {
        const auto& f = store_.key_lists[profile][key].function;
        EXPECT_EQ(json({f[0], f[1], f[2], f[3]}), state["keys"][profile][key]) << steps;
        if (f[0] != assign::type48xx::kStoredMacro || f[3] == 255) continue;
        const auto it = by_id.find(f[1] * 256 + f[2]);
        ASSERT_NE(it, by_id.end()) << "profile " << profile << " key " << key
                                   << " plays no macro" << steps;
        for (const MacroEntryPtr& entry : Known()) {
          if (entry->id == kNotInDevice ||
              !SameMacroName(entry->name, it->second["name"].get<std::string>()))
            continue;
          EXPECT_EQ(Hex(entry->data), it->second["data"])
              << "profile " << profile << " key " << key << " plays " << it->second["name"]
              << steps;
        }
      }
    }
  }

  config::MouseConfig4820 store_;
  DeviceMacroList device_list_;
  FileMacroList file_list_;
  MacroGroupMap groups_;
  std::unique_ptr<DeviceMacroOperations48xx> ops_;
};

// The fault this guards against, as a user met it: A and B of equal length on two buttons, the
// mouse read again, a step inserted into A, then into B.
TEST_F(MacroLinkSequence, EditsAfterAReadReachTheirOwnMacro) {
  Begin();
  const MacroEntryPtr a = file_list_.entries[0];
  const MacroEntryPtr b = file_list_.entries[1];
  Assign(a, 0, 3);
  Assign(b, 0, 4);
  Read();
  Edit(a, 3);
  Edit(b, 3);
  ExpectPromise(" (assign A, assign B, read, edit A, edit B)");
  const json macros = Show("4820")["macros"];
  ASSERT_EQ(macros.size(), 2u);
  EXPECT_EQ(macros[0]["name"], "Alpha");
  EXPECT_EQ(macros[1]["name"], "Beta");
}

// After a restart the entries carry no id; the read links them to the device's copies of the
// same name and bytes, so an edit reaches the device.
TEST_F(MacroLinkSequence, EntriesLoadedAfterARestartAreLinkedByName) {
  Begin();
  Assign(file_list_.entries[2], 0, 5);
  Restart();
  ASSERT_NE(file_list_.entries[2]->id, kNotInDevice);
  Edit(file_list_.entries[2], 4);
  ExpectPromise(" (assign Gamma, restart, edit Gamma)");
  EXPECT_EQ(Show("4820")["macros"][0]["data"], Hex(Taps(4, 6)));
}

// The device's copy of a name that differs only in case is the same macro.
TEST_F(MacroLinkSequence, TheReadLinksNamesIgnoringCase) {
  Begin();
  const auto field = EncodeNameField("GAMMA", 16);
  const auto data = Taps(2, 6);
  const auto buffer = DataBuffer(data, 224);
  ASSERT_EQ(dll_->Device_Set_Macro_Data_4820(-1, field.data(), buffer.data(),
                                             static_cast<std::int32_t>(data.size())),
            0);
  Read();
  EXPECT_NE(file_list_.entries[2]->id, kNotInDevice);
  EXPECT_EQ(device_list_.entries().at(0), file_list_.entries[2]);
  // Different bytes: another macro of that name, not linked.
  file_list_.entries[2]->data = Taps(1, 6);
  Read();
  EXPECT_EQ(file_list_.entries[2]->id, kNotInDevice);
  ExpectPromise(" (GAMMA in the device, read)");
}

TEST_F(MacroLinkSequence, RandomSequencesKeepThePromise) {
  const int sequences = EnvOr("KORVANE_LINK_SEQUENCES", 24);
  const int steps_per_sequence = EnvOr("KORVANE_LINK_STEPS", 30);
  for (int seed = 1; seed <= sequences; ++seed) {
    Begin();
    std::mt19937 random(static_cast<unsigned>(seed));
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::ostringstream steps;
    steps << "\nseed " << seed << ":";
    for (int step = 0; step < steps_per_sequence; ++step) {
      const std::vector<MacroEntryPtr> known = Known();
      const MacroEntryPtr entry = known[static_cast<std::size_t>(pick(static_cast<int>(known.size())))];
      switch (pick(8)) {
        case 0:
          steps << " read";
          Read();
          break;
        case 1: {
          const int taps = 1 + pick(4);
          steps << " edit(" << entry->name << "," << taps << ")";
          Edit(entry, taps);
          break;
        }
        case 2:
          steps << " delete(" << entry->name << ")";
          ops_->DeleteDeviceMacro(entry);
          break;
        case 3: {
          const int profile = pick(3);
          const int key = 2 + pick(kKeys - 2);
          steps << " assign(" << entry->name << "," << profile << "," << key << ")";
          Assign(entry, profile, key);
          break;
        }
        case 4:
          steps << " restart";
          Restart();
          break;
        case 5:
          steps << " rename(" << entry->name << ")";
          Rename(entry);
          break;
        case 6: {
          // The device refuses one macro call of an edit or an assignment.
          static constexpr std::array<const char*, 2> kRefusing{
              "Device_Set_Macro_Data_4820", "Device_Check_Change_Macro_Length_4820"};
          const char* refusing = kRefusing[static_cast<std::size_t>(pick(2))];
          const int after = pick(2);
          Fault("4820", refusing, after);
          if (pick(2) == 0) {
            steps << " refused(" << refusing << "," << after << ")+edit(" << entry->name << ")";
            Edit(entry, 1 + pick(4));
          } else {
            steps << " refused(" << refusing << "," << after << ")+assign(" << entry->name << ")";
            Assign(entry, 0, 2 + pick(kKeys - 2));
          }
          ASSERT_TRUE(control_->ClearFaults("4820").ok);
          break;
        }
        default:
          steps << " delete-first-in-device";
          DeleteFirstDeviceMacro();
          break;
      }
      ExpectPromise(steps.str());
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace korvane::macros
