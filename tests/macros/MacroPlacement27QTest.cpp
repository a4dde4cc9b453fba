// Layout of the 27Q families' macro memory against the simulated 27Q and 27Q Driver
// libraries: addresses, buttons that move with their macros, the dropped macro's buttons,
// overflow, and the device reader of the name cache.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "config/MouseConfig27Q.h"
#include "config/MouseConfig27QDriver.h"
#include "macros/DeviceMacroReaders.h"
#include "macros/MacroPlacement27Q.h"
#include "tests/macros/DeviceSimulatorFixture.h"

namespace korvane::macros {
namespace {

constexpr int kKeys = 16;

// A 27Q macro: end mode 1, length field, FD 00, `steps`, FC, checksum; the 27Q Driver
// has a two-byte length field and keeps a whole 2016-byte data field.
std::vector<std::uint8_t> Macro(const std::vector<std::uint8_t>& steps, bool driver = false) {
  const std::size_t length = 4 + steps.size();
  std::vector<std::uint8_t> data{1};
  if (driver) data.push_back(static_cast<std::uint8_t>(length >> 8));
  data.push_back(static_cast<std::uint8_t>(length & 0xFF));
  data.insert(data.end(), {0xFD, 0x00});
  data.insert(data.end(), steps.begin(), steps.end());
  data.push_back(0xFC);
  unsigned sum = 0;
  for (std::size_t i = 1; i < data.size(); ++i) sum += data[i];
  data.push_back(static_cast<std::uint8_t>((sum & 0xFF) ^ 0x5A));
  if (driver) data.resize(2016, 0);
  return data;
}

// `n` key taps of the key with code 4.
std::vector<std::uint8_t> Taps(int n) {
  std::vector<std::uint8_t> steps;
  for (int i = 0; i < n; ++i) steps.insert(steps.end(), {0x82, 0x04, 0x02, 0x04});
  return steps;
}

std::array<std::uint8_t, 4> MacroKey(std::uint8_t type, std::int32_t address) {
  return {type, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 0};
}

class Placement27QTest : public testing::DeviceSimulatorTest {
 protected:
  void SetUp() override {
    DeviceSimulatorTest::SetUp();
    if (!dll_->IsLoaded(devicelib::DeviceLibrary::k27Q)) GTEST_SKIP() << "27Q library not built";
    Plug("27q");
    ASSERT_EQ(dll_->InitMCUDevice_27Q(config::kVendorId27Q, config::kProductId27Q), 0);
    ASSERT_EQ(dll_->ReadMCUDevice_27Q(), 0);
    for (int table = 0; table < 2; ++table) {
      for (int key = 0; key < kKeys; ++key) {
        std::uint8_t b0 = 0, b1 = 0, b2 = 0;
        ASSERT_EQ(dll_->Device_Get_Pro_File_Data_27Q(table, key, &b0, &b1, &b2), 0);
        store_.key_lists[table].push_back({{b0, b1, b2, 0}, key});
      }
    }
    cache_.SetReader(MakeMacroReader27Q(*dll_));
    placement_ = std::make_unique<MacroPlacement27Q>(
        static_cast<const devicelib::EntryPoints27Q&>(*dll_), store_, cache_);
  }

  // The button as the library's image holds it.
  std::array<std::uint8_t, 3> DeviceButton(int table, int key) {
    std::uint8_t b0 = 0, b1 = 0, b2 = 0;
    EXPECT_EQ(dll_->Device_Get_Pro_File_Data_27Q(table, key, &b0, &b1, &b2), 0);
    return {b0, b1, b2};
  }

  // The macro the device holds at `address`, read by a cache that has never seen it.
  MacroEntryPtr DeviceMacro(std::int32_t address) {
    MacroNameCache fresh;
    fresh.SetReader(MakeMacroReader27Q(*dll_));
    return fresh.Fetch(address);
  }

  // Every macro button points at the address of a cached macro or at no macro.
  void ExpectButtonsMatchCache() {
    for (const auto& keys : store_.key_lists) {
      for (const config::KeySlot& slot : keys) {
        if (slot.function[0] != 6 && slot.function[0] != 14) continue;
        const std::int32_t address = slot.function[1] * 256 + slot.function[2];
        if (MacroEntryPtr entry = cache_.Find(address)) {
          EXPECT_EQ(entry->id, address);
        }
      }
    }
  }

  // Every macro button plays what the cache says is at its address: the cache knows the
  // address, and the device holds a macro of that name there.
  void ExpectButtonsCacheAndDeviceAgree() {
    for (const auto& keys : store_.key_lists) {
      for (const config::KeySlot& slot : keys) {
        if (slot.function[0] != 6 && slot.function[0] != 14) continue;
        const std::int32_t address = slot.function[1] * 256 + slot.function[2];
        MacroEntryPtr cached = cache_.Find(address);
        ASSERT_NE(cached, nullptr) << "address " << address;
        MacroEntryPtr held = DeviceMacro(address);
        ASSERT_NE(held, nullptr) << "address " << address;
        EXPECT_EQ(held->name, cached->name) << "address " << address;
        EXPECT_EQ(held->data, cached->data) << "address " << address;
      }
    }
  }

  config::MouseConfig27Q store_;
  MacroNameCache cache_;
  std::unique_ptr<MacroPlacement27Q> placement_;
};

TEST_F(Placement27QTest, PlaceMacro27Q_LaysMacrosOutOneAfterAnother) {
  MacroEntryPtr reload = MakeMacroEntry("Reload", Macro(Taps(2)));  // 14 bytes
  MacroEntryPtr jump = MakeMacroEntry("Jump", Macro(Taps(1)));

  PlaceResult placed = placement_->PlaceMacro27Q(reload);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed.address, 256 + 33);
  EXPECT_EQ(reload->id, 289);
  placed = placement_->PlaceMacro27Q(jump);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed.address, 256 + 14 + 32 + 33);

  // Placing a cached macro again keeps its place.
  placed = placement_->PlaceMacro27Q(reload);
  EXPECT_TRUE(placed);
  EXPECT_EQ(placed.address, 289);
  EXPECT_EQ(cache_.entries().size(), 2u);

  // The reader decodes what the device holds: name and data up to the checksum.
  MacroEntryPtr read = DeviceMacro(335);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name, "Jump");
  EXPECT_EQ(read->data, jump->data);
  EXPECT_EQ(read->id, 335);
  EXPECT_EQ(DeviceMacro(290), nullptr) << "no macro starts inside another";
}

TEST_F(Placement27QTest, ReplaceMacros27Q_MovesButtonsAndResetsThoseOfTheDroppedMacro) {
  MacroEntryPtr reload = MakeMacroEntry("Reload", Macro(Taps(2)));
  MacroEntryPtr jump = MakeMacroEntry("Jump", Macro(Taps(1)));
  ASSERT_TRUE(placement_->PlaceMacro27Q(reload));
  ASSERT_TRUE(placement_->PlaceMacro27Q(jump));
  store_.key_lists[0][1].function = MacroKey(6, jump->id);
  store_.key_lists[1][2].function = MacroKey(14, reload->id);
  store_.key_lists[0][3].function = MacroKey(6, reload->id);
  store_.key_lists[1][4].function = MacroKey(6, 240);  // the built-in macro

  cache_.Erase(289);
  ASSERT_TRUE(placement_->ReplaceMacros27Q(289));
  EXPECT_EQ(jump->id, 289);
  EXPECT_EQ(store_.key_lists[0][1].function, MacroKey(6, 289));
  EXPECT_EQ(store_.key_lists[1][2].function, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(store_.key_lists[0][3].function, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(store_.key_lists[1][4].function, MacroKey(6, 240));
  // The reset buttons and the moved one are handed to the library at once: none is left
  // on an address where no macro starts.
  EXPECT_EQ(DeviceButton(1, 2), (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(DeviceButton(0, 3), (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(DeviceButton(0, 1), (std::array<std::uint8_t, 3>{6, 289 >> 8, 289 & 0xFF}));
  MacroEntryPtr read = DeviceMacro(289);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name, "Jump");
  ExpectButtonsMatchCache();
}

TEST_F(Placement27QTest, PlaceMacro27Q_ReadsTheMacrosOfButtonsTheCacheHasNotMet) {
  MacroEntryPtr reload = MakeMacroEntry("Reload", Macro(Taps(2)));
  MacroEntryPtr jump = MakeMacroEntry("Jump", Macro(Taps(1)));
  ASSERT_TRUE(placement_->PlaceMacro27Q(reload));
  ASSERT_TRUE(placement_->PlaceMacro27Q(jump));
  store_.key_lists[1][0].function = MacroKey(14, jump->id);

  // As after a new start: an empty cache, the button read from the device.
  cache_.Clear();
  MacroEntryPtr fire = MakeMacroEntry("Fire", Macro(Taps(3)));
  ASSERT_TRUE(placement_->PlaceMacro27Q(fire));
  // Jump was read and kept (first now, as no button plays Reload); Fire follows it.
  EXPECT_EQ(store_.key_lists[1][0].function, MacroKey(14, 289));
  EXPECT_EQ(fire->id, 256 + 10 + 32 + 33);
  EXPECT_EQ(DeviceMacro(289)->name, "Jump");
  EXPECT_EQ(DeviceMacro(fire->id)->name, "Fire");
  ExpectButtonsMatchCache();
}

TEST_F(Placement27QTest, PlaceMacro27Q_OverflowChangesNothing) {
  // 224-byte macros (109 pauses): four fill the memory exactly.
  const std::vector<std::uint8_t> pauses = [] {
    std::vector<std::uint8_t> steps;
    for (int i = 0; i < 109; ++i) steps.insert(steps.end(), {0xFE, 0x01});
    return steps;
  }();
  ASSERT_EQ(Macro(pauses).size(), 224u);
  for (int i = 0; i < 4; ++i) {
    MacroEntryPtr entry = MakeMacroEntry("Full" + std::to_string(i), Macro(pauses));
    ASSERT_TRUE(placement_->PlaceMacro27Q(entry)) << i;
    store_.key_lists[0][i].function = MacroKey(6, entry->id);
  }
  EXPECT_EQ(cache_.entries().rbegin()->first, 256 + 3 * 256 + 33);
  const auto keys_before = store_.key_lists;
  const auto addresses_before = cache_.entries();

  for (const auto& data :
       {Macro(Taps(1)), std::vector<std::uint8_t>(225, 1), std::vector<std::uint8_t>{}}) {
    MacroEntryPtr extra = MakeMacroEntry("Extra", data);
    const PlaceResult result = placement_->PlaceMacro27Q(extra);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.status, PlaceStatus::kNoRoom);
    EXPECT_EQ(extra->id, kNotInDevice);
    EXPECT_EQ(store_.key_lists, keys_before);
    EXPECT_EQ(cache_.entries(), addresses_before);
  }
}

TEST_F(Placement27QTest, PlaceMacro27Q_RefusedWriteIsReportedAndButtonsStayWithTheCache) {
  MacroEntryPtr reload = MakeMacroEntry("Reload", Macro(Taps(2)));
  ASSERT_TRUE(placement_->PlaceMacro27Q(reload));
  // Jump follows Reload, so dropping Reload below has to move it.
  ASSERT_TRUE(placement_->PlaceMacro27Q(MakeMacroEntry("Jump", Macro(Taps(1)))));
  store_.key_lists[0][0].function = MacroKey(6, reload->id);
  Fault("27q", "Device_Set_Macro_Buffer_27Q", 0, /*times=*/-1);

  const PlaceResult result = placement_->PlaceMacro27Q(MakeMacroEntry("Fire", Macro(Taps(3))));
  EXPECT_FALSE(result);
  EXPECT_EQ(result.status, PlaceStatus::kWriteFailed);
  ExpectButtonsMatchCache();

  cache_.Erase(reload->id);
  EXPECT_FALSE(placement_->ReplaceMacros27Q(289)) << "the memory write still fails";
  EXPECT_EQ(store_.key_lists[0][0].function, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(DeviceButton(0, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

// A memory write refused half-way: the macros already rewritten are put back where the
// cache and the buttons expect them, so nothing plays stale bytes.
// The dropped macro stays known until its buttons are reset: a refused reset leaves the
// button playing it, the memory holding it and the cache knowing it.
TEST_F(Placement27QTest, ReplaceMacros27Q_RefusedResetKeepsTheMacroCached) {
  MacroEntryPtr reload = MakeMacroEntry("Reload", Macro(Taps(2)));
  MacroEntryPtr jump = MakeMacroEntry("Jump", Macro(Taps(1)));
  ASSERT_TRUE(placement_->PlaceMacro27Q(reload));
  ASSERT_TRUE(placement_->PlaceMacro27Q(jump));
  store_.key_lists[0][3].function = MacroKey(6, reload->id);
  store_.key_lists[0][4].function = MacroKey(6, jump->id);
  const std::int32_t jump_at = jump->id;

  Fault("27q", "Device_Set_Pro_File_Data_27Q", 0, 1);
  EXPECT_FALSE(placement_->ReplaceMacros27Q(289));
  EXPECT_EQ(cache_.Find(289), reload);
  EXPECT_EQ(store_.key_lists[0][3].function, MacroKey(6, 289));
  EXPECT_EQ(jump->id, jump_at);
  ExpectButtonsCacheAndDeviceAgree();

  // The key dialog's and the command line's sequence, once the device takes the writes.
  ASSERT_TRUE(placement_->FreeMacro27Q(289));
  EXPECT_EQ(cache_.Find(289), jump);
  EXPECT_EQ(store_.key_lists[0][3].function, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(store_.key_lists[0][4].function, MacroKey(6, 289));
  EXPECT_EQ(DeviceButton(0, 4), (std::array<std::uint8_t, 3>{6, 289 >> 8, 289 & 0xFF}));
  ExpectButtonsCacheAndDeviceAgree();
}

TEST_F(Placement27QTest, ReplaceMacros27Q_RefusedWriteHalfWayPutsTheMemoryBack) {
  MacroEntryPtr reload = MakeMacroEntry("Reload", Macro(Taps(2)));
  MacroEntryPtr jump = MakeMacroEntry("Jump", Macro(Taps(1)));
  MacroEntryPtr fire = MakeMacroEntry("Fire", Macro(Taps(3)));
  for (const MacroEntryPtr& entry : {reload, jump, fire}) {
    ASSERT_TRUE(placement_->PlaceMacro27Q(entry));
  }
  store_.key_lists[0][0].function = MacroKey(6, reload->id);
  store_.key_lists[0][1].function = MacroKey(6, jump->id);
  store_.key_lists[1][1].function = MacroKey(14, fire->id);
  const std::int32_t jump_at = jump->id;
  const std::int32_t fire_at = fire->id;

  // Jump moves down over Reload and is written; Fire's write is refused once.
  Fault("27q", "Device_Set_Macro_Buffer_27Q", /*after=*/1, /*times=*/1);
  cache_.Erase(reload->id);
  EXPECT_FALSE(placement_->ReplaceMacros27Q(reload->id));

  EXPECT_EQ(store_.key_lists[0][0].function, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(DeviceButton(0, 0), (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(store_.key_lists[0][1].function, MacroKey(6, jump_at));
  EXPECT_EQ(store_.key_lists[1][1].function, MacroKey(14, fire_at));
  EXPECT_EQ(jump->id, jump_at);
  EXPECT_EQ(fire->id, fire_at);
  ExpectButtonsCacheAndDeviceAgree();

  // Once the device takes writes again the memory is laid out as usual.
  ASSERT_TRUE(placement_->ReplaceMacros27Q(0x7FFF));
  EXPECT_EQ(jump->id, 289);
  EXPECT_EQ(store_.key_lists[0][1].function, MacroKey(6, 289));
  ExpectButtonsCacheAndDeviceAgree();
}

TEST_F(Placement27QTest, PlaceMacro27Q_RefusedWriteHalfWayChangesNothing) {
  MacroEntryPtr reload = MakeMacroEntry("Reload", Macro(Taps(2)));
  MacroEntryPtr jump = MakeMacroEntry("Jump", Macro(Taps(1)));
  ASSERT_TRUE(placement_->PlaceMacro27Q(reload));
  ASSERT_TRUE(placement_->PlaceMacro27Q(jump));
  store_.key_lists[0][2].function = MacroKey(6, jump->id);
  // As after a new start with Reload no longer played: the cache knows only Jump, which
  // the layout moves down over Reload.
  cache_.Clear();
  const auto keys_before = store_.key_lists;
  const std::int32_t jump_at = jump->id;

  Fault("27q", "Device_Set_Macro_Buffer_27Q", /*after=*/1, /*times=*/1);
  MacroEntryPtr fire = MakeMacroEntry("Fire", Macro(Taps(3)));
  const PlaceResult result = placement_->PlaceMacro27Q(fire);
  EXPECT_EQ(result.status, PlaceStatus::kWriteFailed);
  EXPECT_EQ(fire->id, kNotInDevice);
  EXPECT_EQ(store_.key_lists, keys_before);
  ASSERT_NE(cache_.Find(jump_at), nullptr);
  EXPECT_EQ(cache_.Find(jump_at)->name, "Jump");
  EXPECT_EQ(cache_.entries().size(), 1u);
  ExpectButtonsCacheAndDeviceAgree();
}

// The built-in macro (0/240) belongs to the device: its buttons and whatever the device
// reports there are never moved, read for a layout or written.
TEST_F(Placement27QTest, PlaceMacro27Q_BuiltInMacroAddressNeverMoves) {
  auto device_reader = MakeMacroReader27Q(*dll_);
  cache_.SetReader([device_reader](int address) -> std::optional<MacroEntry> {
    if (address == 240) return MacroEntry{"Builtin", Macro(Taps(1)), kNotInDevice};
    return device_reader(address);
  });
  store_.key_lists[0][4].function = MacroKey(6, 240);
  store_.key_lists[1][4].function = MacroKey(14, 240);

  MacroEntryPtr reload = MakeMacroEntry("Reload", Macro(Taps(2)));
  ASSERT_TRUE(placement_->PlaceMacro27Q(reload));
  EXPECT_EQ(reload->id, 256 + 33);
  EXPECT_EQ(store_.key_lists[0][4].function, MacroKey(6, 240));
  EXPECT_EQ(store_.key_lists[1][4].function, MacroKey(14, 240));

  // A name lookup may have cached it; the layout still leaves it alone.
  cache_.Insert(240, MakeMacroEntry("Builtin", Macro(Taps(1))));
  MacroEntryPtr jump = MakeMacroEntry("Jump", Macro(Taps(1)));
  ASSERT_TRUE(placement_->PlaceMacro27Q(jump));
  EXPECT_EQ(reload->id, 289);
  EXPECT_EQ(jump->id, 256 + 14 + 32 + 33);
  ASSERT_NE(cache_.Find(240), nullptr);
  EXPECT_EQ(cache_.Find(240)->id, 240);
  EXPECT_EQ(store_.key_lists[0][4].function, MacroKey(6, 240));
  cache_.Erase(reload->id);
  ASSERT_TRUE(placement_->ReplaceMacros27Q(289));
  EXPECT_EQ(store_.key_lists[1][4].function, MacroKey(14, 240));
  EXPECT_NE(cache_.Find(240), nullptr);
}

using Placement27QDriverTest = testing::DeviceSimulatorTest;

TEST_F(Placement27QDriverTest, PlaceMacro27Q_FixedDataFieldsAndTheirReader) {
  if (!dll_->IsLoaded(devicelib::DeviceLibrary::k27QDriver)) GTEST_SKIP() << "not built";
  Plug("27q-driver");
  ASSERT_EQ(
      dll_->InitMCUDevice_27Q_Driver(config::kVendorId27Q, config::kProductId27QDriver, 3, 1, 0, 0),
      0);
  ASSERT_EQ(dll_->ReadMCUDevice_27Q_Driver(), 0);
  config::MouseConfig27QDriver store;
  MacroNameCache cache;
  MacroPlacement27Q placement(static_cast<const devicelib::EntryPoints27QDriver&>(*dll_), store,
                              cache);
  MacroEntryPtr burst = MakeMacroEntry("Burst", Macro(Taps(2), true));
  MacroEntryPtr spray = MakeMacroEntry("Spray", Macro(Taps(5), true));
  ASSERT_TRUE(placement.PlaceMacro27Q(burst));
  ASSERT_TRUE(placement.PlaceMacro27Q(spray));
  EXPECT_EQ(burst->id, 256 + 32);
  EXPECT_EQ(spray->id, 256 + 2016 + 32 + 32);

  MacroNameCache fresh;
  fresh.SetReader(MakeMacroReader27QDriver(*dll_));
  MacroEntryPtr read = fresh.Fetch(spray->id);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name, "Spray");
  EXPECT_EQ(read->data, spray->data) << "all 2016 bytes are kept";
}

}  // namespace
}  // namespace korvane::macros
