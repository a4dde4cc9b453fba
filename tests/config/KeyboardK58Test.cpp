// Tests of the K58 profile record and the keyboard's read, write and image sequences
// against a recording fake library.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "config/KeyboardK58Device.h"
#include "config/KeyboardProfileRecord.h"
#include "config/KeyboardUnreadParts.h"
#include "tests/config/FakeLibrary.h"
#include "tests/config/TestFolder.h"

namespace korvane::config {
namespace {

using testing::FakeLibrary;
using testing::Pattern;
using testing::ReadBytes;
using testing::TestFolder;
using testing::WriteBytes;

// The store gets `keys` key slots through SetKeyCount and fn names FN_0 to FN_(fn-1).
KeyboardConfigK58 StoreWithKeys(std::size_t keys, std::size_t fn) {
  KeyboardConfigK58 store;
  store.SetKeyCount(keys);
  for (std::size_t j = 0; j < fn; ++j) store.fn_names.push_back("FN_" + std::to_string(j));
  return store;
}

// The assertions give the 216-byte layout. Keys take one byte each from offset 0, so 104 keys fill
// 0 to 103, and 104 to 151 stay zero. Two-byte combinations start at 152, and FN_j sits at 184 +
// j. Key i is given i + 1, so offset 0 holds 1 and offset 103 holds 104.
TEST(KeyboardProfileRecord, Encode_KeysCombinationsAndFnAtTheirOffsets) {
  KeyboardConfigK58 store = StoreWithKeys(104, 3);
  for (std::size_t i = 0; i < 104; ++i) {
    store.key_maps[1][KeyboardKeyName(i)].current_code = static_cast<uint8_t>(i + 1);
  }
  store.combinations = {{0x11, 0x22}, {0x33, 0x44}};
  store.fn_maps[1]["FN_2"].current_code = 0xC3;

  const ProfileRecord record = EncodeProfileRecord(store, 1);
  EXPECT_EQ(record[0], 1);                                               // "KB_00"
  EXPECT_EQ(record[103], 104);                                           // "KB_67"
  for (std::size_t i = 104; i < 152; ++i) EXPECT_EQ(record[i], 0) << i;  // no key there
  EXPECT_EQ(record[152], 0x11);  // combination 0, first byte
  EXPECT_EQ(record[153], 0x22);
  EXPECT_EQ(record[155], 0x44);
  // Only two combinations are set, so the third starts at 156 and stays zero.
  EXPECT_EQ(record[156], 0);
  EXPECT_EQ(record[184], 0);  // FN_0 has no code set
  EXPECT_EQ(record[186], 0xC3);
  EXPECT_EQ(record[215], 0);
}

// Decoding fills the whole combination table. Its 16 two-byte entries from 152 end at 183, just
// before the FN block at 184, so the table has 16 entries even though only the first is set here.
TEST(KeyboardProfileRecord, Decode_StoresCodesKindsAndTheCombinationTable) {
  KeyboardConfigK58 store = StoreWithKeys(6, 2);
  ProfileRecord record{};
  record[0] = 4;     // a key
  record[1] = 0xA2;  // multimedia
  record[2] = 0xC5;  // macro 5
  record[3] = 0xE1;  // combination
  record[152] = 7;
  record[153] = 8;
  record[185] = 0xC0;

  DecodeProfileRecord(record, 0, &store);
  const auto& keys = store.key_maps[0];
  EXPECT_EQ(keys.at("KB_00").kind, KeyboardKeyKind::kKey);
  EXPECT_EQ(keys.at("KB_01").kind, KeyboardKeyKind::kMultimedia);
  EXPECT_EQ(keys.at("KB_02").kind, KeyboardKeyKind::kMacro);
  EXPECT_EQ(keys.at("KB_02").macro_slot, 5);
  EXPECT_EQ(keys.at("KB_03").kind, KeyboardKeyKind::kCombination);
  EXPECT_EQ(keys.at("KB_03").current_code, 0xE1);
  EXPECT_EQ(store.fn_maps[0].at("FN_1").current_code, 0xC0);
  EXPECT_EQ(store.combinations.size(), 16u);
  // The round trip below holds only if every nonzero byte, including FN_1 at 185, is kept when
  // decoded.
  EXPECT_EQ(store.combinations[0], (KeyboardCombination{7, 8}));

  // Round trip: the same record comes back.
  EXPECT_EQ(EncodeProfileRecord(store, 0), record);
}

// Key i's default comes from image byte 80 + i, so KB_03 takes byte 83 in both profiles. Taking
// defaults does not mark a key as changed.
TEST(KeyboardProfileRecord, DefaultCodes_ComeFromOffsetEighty) {
  KeyboardConfigK58 store = StoreWithKeys(4, 0);
  auto image = Pattern(2048, 0);
  EXPECT_TRUE(ApplyDefaultCodes(image, &store));
  for (int profile = 0; profile < 2; ++profile) {
    const auto& key = store.key_maps[profile].at("KB_03");
    EXPECT_EQ(key.default_code, image[83]);
    EXPECT_FALSE(key.IsChanged());
  }
  // An 83-byte image ends just before byte 83, which the fourth key needs, so it is refused.
  EXPECT_FALSE(ApplyDefaultCodes(std::vector<uint8_t>(83), &store));
}

class KeyboardK58Test : public ::testing::Test {
 protected:
  // Bind points every dll_ entry point at FakeEntry functions, and these look up
  // FakeLibrary::Current() at call time. The fake that answers is therefore whichever one is alive
  // and newest when a call is made.
  KeyboardK58Test() : store_(StoreWithKeys(10, 2)) { FakeLibrary::Bind(dll_); }

  SequenceOptions Options() {
    SequenceOptions options;
    // Sleeps are recorded instead of waited out, so tests run at once and can check durations.
    options.sleep = [this](std::chrono::milliseconds ms) { sleeps_.push_back(ms.count()); };
    // The macro upload is logged into fake_.calls under a marker name, so its place in the order
    // shows in Names(). Its result comes from upload_result_.
    options.hooks.upload_macros = [this] {
      fake_.calls.push_back({"(macro upload)", {}});
      return upload_result_;
    };
    return options;
  }

  TestFolder folder_;
  FakeLibrary fake_;
  devicelib::EntryPointsK58 dll_;
  KeyboardConfigK58 store_;
  std::vector<int64_t> sleeps_;
  bool upload_result_ = true;
};

TEST_F(KeyboardK58Test, Read_ProfilesLightingAndIndexInOrder) {
  // A fixed output of 1 makes the keyboard report profile 1 as current.
  fake_.fixed["Device_GetProFileIndex"] = {1};
  KeyboardK58Device device(dll_, store_, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  EXPECT_EQ(fake_.Names(),
            (std::vector<std::string>{"InitMCUDevice", "Device_GetProFileData",
                                      "Device_GetProFileData", "Device_GetLedData",
                                      "Device_GetLedData", "Device_GetProFileIndex"}));
  EXPECT_EQ(store_.current_profile, 1);
  // Profile reads pass the profile as their integer argument, so profile 1's KB_09 is output 9 of
  // the call with {1}. FN_1 is output 185 (184 + 1) of profile 0's record, and the LED sync field
  // is output 3.
  EXPECT_EQ(store_.key_maps[1].at("KB_09").current_code,
            static_cast<uint8_t>(fake_.Output("Device_GetProFileData", {1}, 9)));
  EXPECT_EQ(store_.fn_maps[0].at("FN_1").current_code,
            static_cast<uint8_t>(fake_.Output("Device_GetProFileData", {0}, 185)));
  EXPECT_EQ(store_.leds[1].sync, static_cast<uint8_t>(fake_.Output("Device_GetLedData", {1}, 3)));
}

TEST_F(KeyboardK58Test, Read_FailedProfileStillConnectsButReportsPartial) {
  // With after 1, times 1 and result 5, the first profile read (profile 0) succeeds and the second
  // (profile 1) fails. Profile 1's keys stay empty while profile 0's ten are filled.
  fake_.faults["Device_GetProFileData"] = {1, 1, 5};
  KeyboardK58Device device(dll_, store_, Options());
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kPartial);
  EXPECT_TRUE(IsConnected(ReadOutcome::kPartial));
  EXPECT_TRUE(store_.key_maps[1].empty());
  EXPECT_EQ(store_.key_maps[0].size(), 10u);

  // With InitMCUDevice failing from its first call, the whole read reports not connected.
  fake_.faults["InitMCUDevice"] = {0, -1, 5};
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kNotConnected);
}

TEST_F(KeyboardK58Test, Write_RefusedMacroUploadIsReportedAfterTheFullSequence) {
  // The refused upload makes the status kDeviceFailed, but the sequence still runs both LED writes
  // and ends with the reload.
  upload_result_ = false;
  KeyboardK58Device device(dll_, store_, Options());
  EXPECT_EQ(device.WriteDevice().status, WriteStatus::kDeviceFailed);
  // Lighting and reload still follow the refused upload.
  const auto names = fake_.Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "Device_ReloadDevice");
  EXPECT_EQ(fake_.CallsOf("Device_WriteLedData").size(), 2u);
}

// Each refused part is named, and the parts after it are still written.
TEST_F(KeyboardK58Test, Write_RefusedPartsAreNamedAndTheRestStillWritten) {
  struct Case {
    const char* entry_point;
    testing::FakeFault fault;
    unsigned parts;
  };
  // A fault of {1, -1, 1} on the profile write lets profile 0's record through and fails profile
  // 1's. The other faults fail their first call. After the faults are cleared, the same device
  // writes every part again and its failed mask returns to 0.
  const Case cases[] = {
      {"Device_WriteProFileData", {1, -1, 1}, kWriteProfile1},
      {"Device_WriteProFileIndex", {0, -1, 1}, kWriteProfileIndex},
      {"Device_WriteLedData", {0, -1, 1}, kWriteLighting},
      {"Device_ReloadDevice", {0, -1, 1}, kWriteReload},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry_point);
    fake_.faults.clear();
    fake_.faults[c.entry_point] = c.fault;
    KeyboardK58Device device(dll_, store_, Options());
    EXPECT_EQ(device.WriteDevice().status, WriteStatus::kDeviceFailed);
    EXPECT_EQ(device.FailedWriteParts(), c.parts);
    EXPECT_EQ(fake_.Names().back(), "Device_ReloadDevice");
    fake_.faults.clear();
    EXPECT_TRUE(device.WriteDevice().Ok());
    EXPECT_EQ(device.FailedWriteParts(), 0u);
  }
  // Keys are not written over macros the keyboard refused: they wait with the macros.
  upload_result_ = false;
  // With uploads refused, both profile writes are held back and reported as failed alongside the
  // macros. No profile record is sent, and the reload still ends the sequence.
  fake_.calls.clear();
  KeyboardK58Device device(dll_, store_, Options());
  device.WriteDevice();
  EXPECT_EQ(device.FailedWriteParts(), kWriteMacros | kWriteProfile0 | kWriteProfile1);
  EXPECT_TRUE(fake_.CallsOf("Device_WriteProFileData").empty());
  EXPECT_EQ(fake_.Names().back(), "Device_ReloadDevice");
}

TEST_F(KeyboardK58Test, Write_FullSequenceInOrder) {
  store_.current_profile = 1;
  store_.leds[0] = {1, 2, 3, 0};
  // The call texts show the LED write's arguments as the profile followed by the four LED fields
  // in order. For profile 1 that gives "(1,4,5,6,1)".
  store_.leds[1] = {4, 5, 6, 1};
  store_.key_maps[0]["KB_02"].current_code = 0x2C;
  KeyboardK58Device device(dll_, store_, Options());
  EXPECT_TRUE(device.WriteDevice().Ok());
  EXPECT_EQ(fake_.Names(),
            (std::vector<std::string>{"InitMCUDevice", "(macro upload)",
                                      "Device_WriteProFileData", "Device_WriteProFileData",
                                      "Device_WriteProFileIndex", "Device_WriteLedData",
                                      "Device_WriteLedData", "Device_ReloadDevice"}));
  EXPECT_EQ(fake_.CallsOf("Device_WriteProFileIndex")[0], "Device_WriteProFileIndex(1)");
  // Only the last call's input is kept per name. Its 216 bytes match the size the fake's buffer
  // table lists for this entry point.
  EXPECT_EQ(fake_.CallsOf("Device_WriteLedData")[1], "Device_WriteLedData(1,4,5,6,1)");
  // The last record written is profile 1's; profile 0's carried the changed key.
  EXPECT_EQ(fake_.inputs["Device_WriteProFileData"].size(), 216u);

  fake_.calls.clear();
  // With init failing, the write stops at InitMCUDevice and sends nothing else.
  fake_.faults["InitMCUDevice"] = {0, -1, 5};
  EXPECT_EQ(device.WriteDevice().status, WriteStatus::kNotConnected);
  EXPECT_EQ(fake_.Names(), std::vector<std::string>{"InitMCUDevice"});
}

// A part the read missed keeps the keyboard's own copy through the following writes until
// the store's copy of it changes; once written it is an ordinary part again.
TEST_F(KeyboardK58Test, Write_UnreadPartIsLeftToTheKeyboardUntilChanged) {
  struct Case {
    unsigned part;
    const char* read;  // its read, made to fail
    testing::FakeFault fault;
    const char* write;  // its write, told apart by the first argument (profile or index)
    int64_t first_arg;
    std::function<void(KeyboardConfigK58&)> change;
  };
  // A fault of {0,1,1} fails only the first call of that read name and {1,1,1} only the second,
  // which selects profile or lighting 0 or 1. For the index, the write's first argument is the
  // index value itself, and the change sets it to 1, so 1 is what is counted.
  const Case cases[] = {
      {kReadProfile0,
       "Device_GetProFileData",
       {0, 1, 1},
       "Device_WriteProFileData",
       0,
       [](KeyboardConfigK58& s) { s.key_maps[0]["KB_03"].current_code ^= 1; }},
      {kReadProfile1,
       "Device_GetProFileData",
       {1, 1, 1},
       "Device_WriteProFileData",
       1,
       [](KeyboardConfigK58& s) { s.fn_maps[1]["FN_1"].current_code ^= 1; }},
      {kReadLighting0,
       "Device_GetLedData",
       {0, 1, 1},
       "Device_WriteLedData",
       0,
       [](KeyboardConfigK58& s) { s.leds[0].brightness ^= 1; }},
      {kReadLighting1,
       "Device_GetLedData",
       {1, 1, 1},
       "Device_WriteLedData",
       1,
       [](KeyboardConfigK58& s) { s.leds[1].sync ^= 1; }},
      {kReadProfileIndex,
       "Device_GetProFileIndex",
       {0, 1, 1},
       "Device_WriteProFileIndex",
       1,
       [](KeyboardConfigK58& s) { s.current_profile = 1; }},
  };
  // Counts the calls of one name whose first integer argument equals first_arg.
  const auto writes = [](const FakeLibrary& fake, const std::string& name, int64_t first_arg) {
    return std::count_if(fake.calls.begin(), fake.calls.end(), [&](const auto& call) {
      return call.name == name && !call.args.empty() && call.args[0] == first_arg;
    });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write + std::string(" ") + std::to_string(c.first_arg));
    // This fake becomes current over fake_, so the already bound dll_ answers from it with fresh
    // calls and counts. fake_ is current again when it goes out of scope.
    FakeLibrary fake;  // counts the calls of this case alone
    KeyboardConfigK58 store = StoreWithKeys(10, 2);
    KeyboardK58Device device(dll_, store, Options());
    fake.faults = {{c.read, c.fault}};
    EXPECT_EQ(device.ReadDevice(), ReadOutcome::kPartial);
    EXPECT_EQ(device.UnreadParts(), c.part);
    fake.faults.clear();

    // Left alone, twice; everything else is written.
    for (int round = 0; round < 2; ++round) {
      fake.calls.clear();
      EXPECT_TRUE(device.WriteDevice().Ok());
      EXPECT_EQ(device.SkippedWriteParts(), c.part);
      EXPECT_EQ(writes(fake, c.write, c.first_arg), 0);
      // The five writes are two profile records, two LED writes and the index. With the unread
      // part skipped, four remain.
      EXPECT_EQ(fake.CallsOf("Device_WriteProFileData").size() +
                    fake.CallsOf("Device_WriteLedData").size() +
                    fake.CallsOf("Device_WriteProFileIndex").size(),
                4u);
      EXPECT_EQ(fake.Names().back(), "Device_ReloadDevice");
    }

    // Changed by the user: written, and from then on written like any part, even when put
    // back as it was.
    c.change(store);
    fake.calls.clear();
    EXPECT_TRUE(device.WriteDevice().Ok());
    EXPECT_EQ(device.SkippedWriteParts(), 0u);
    EXPECT_EQ(writes(fake, c.write, c.first_arg), 1);
    // One successful write of the changed part clears its unread flag, so putting the value back
    // below still writes it.
    EXPECT_EQ(device.UnreadParts(), 0u);
    c.change(store);
    fake.calls.clear();
    EXPECT_TRUE(device.WriteDevice().Ok());
    EXPECT_EQ(writes(fake, c.write, c.first_arg), 1);
  }
}

// A write the keyboard refused leaves the part unread; a later read that succeeds makes it
// an ordinary part without any change by the user.
TEST_F(KeyboardK58Test, Write_UnreadPartStaysUnreadUntilWrittenOrRead) {
  KeyboardK58Device device(dll_, store_, Options());
  // Only the second profile read, profile 1's, fails.
  fake_.faults = {{"Device_GetProFileData", {1, 1, 1}}};
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kPartial);
  store_.key_maps[1]["KB_00"].current_code ^= 1;
  // Profile 0's record is written first and succeeds, and the second write, profile 1's changed
  // record, is refused. The part therefore stays both failed and unread.
  fake_.faults = {{"Device_WriteProFileData", {1, 1, 1}}};
  EXPECT_EQ(device.WriteDevice().status, WriteStatus::kDeviceFailed);
  EXPECT_EQ(device.FailedWriteParts(), kWriteProfile1);
  EXPECT_EQ(device.UnreadParts(), kReadProfile1);

  fake_.faults.clear();
  // A clean read clears the unread flag without any user change, so the next write sends both
  // records.
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kConnected);
  EXPECT_EQ(device.UnreadParts(), 0u);
  fake_.calls.clear();
  EXPECT_TRUE(device.WriteDevice().Ok());
  EXPECT_EQ(device.SkippedWriteParts(), 0u);
  EXPECT_EQ(fake_.CallsOf("Device_WriteProFileData").size(), 2u);
}

// Both records carry the combination table: when profile 1's cannot be read, profile 2's
// gives the table its combination keys point into.
TEST_F(KeyboardK58Test, Read_CombinationTableComesFromProfile2WhenProfile1IsUnread) {
  KeyboardK58Device device(dll_, store_, Options());
  // The first profile read fails, so the table must come from profile 1's record. Entry j byte b
  // is output offset + 2j + b of the call with {1}; entry 3's second byte, for example, is offset
  // + 7.
  fake_.faults = {{"Device_GetProFileData", {0, 1, 1}}};
  EXPECT_EQ(device.ReadDevice(), ReadOutcome::kPartial);
  ASSERT_EQ(store_.combinations.size(), kKeyboardCombinationEntries);
  for (std::size_t j = 0; j < kKeyboardCombinationEntries; ++j) {
    for (std::size_t b = 0; b < 2; ++b) {
      const int at = static_cast<int>(kProfileRecordCombinationOffset + 2 * j + b);
      EXPECT_EQ(store_.combinations[j][b],
                static_cast<uint8_t>(fake_.Output("Device_GetProFileData", {1}, at)));
    }
  }
}

TEST_F(KeyboardK58Test, Image_LoadReadsAgainOnlyWhenBothTransfersSucceed) {
  WriteBytes(folder_ / "k58.bin", Pattern(2048, 4));
  KeyboardK58Device device(dll_, store_, Options());
  // The file's 2048 bytes go out through Device_WriteEEpromData, then a 100 ms sleep, then one
  // full read, shown by the single index read.
  EXPECT_EQ(device.LoadImage(folder_ / "k58.bin"), WriteStatus::kDone);
  EXPECT_EQ(fake_.inputs["Device_WriteEEpromData"], Pattern(2048, 4));
  EXPECT_EQ(sleeps_, std::vector<int64_t>{100});
  EXPECT_EQ(fake_.CallsOf("Device_GetProFileIndex").size(), 1u);  // read again

  fake_.calls.clear();
  // The reload fails, so the load reports a device failure and does not read again.
  fake_.faults["Device_ReloadDevice"] = {0, -1, 2};
  EXPECT_EQ(device.LoadImage(folder_ / "k58.bin"), WriteStatus::kDeviceFailed);  // "*083"
  EXPECT_TRUE(fake_.CallsOf("Device_GetProFileIndex").empty());

  fake_.calls.clear();
  fake_.faults["InitMCUDevice"] = {0, -1, 2};
  EXPECT_EQ(device.LoadImage(folder_ / "k58.bin"), WriteStatus::kNotConnected);  // "*081"
  // Init still fails here, yet the result is kFileMissing for an absent file.
  EXPECT_EQ(device.LoadImage(folder_ / "missing.bin"), WriteStatus::kFileMissing);
}

TEST_F(KeyboardK58Test, Image_SaveThenRestoreDefault) {
  KeyboardK58Device device(dll_, store_, Options());
  // Save reads the EEPROM through a call with no integer arguments, so saved byte 80 equals output
  // 80 of Output(name, {}, ...).
  EXPECT_EQ(device.Save(folder_ / "saved.bin"), WriteStatus::kDone);
  const auto saved = ReadBytes(folder_ / "saved.bin");
  ASSERT_EQ(saved.size(), 2048u);
  EXPECT_EQ(saved[80], static_cast<uint8_t>(fake_.Output("Device_ReadEEPromData", {}, 80)));

  device.SetDefaultImagePath(folder_ / "saved.bin");
  // RestoreDefault sends the saved file back unchanged. LoadDefaultCodes then takes KB_01's
  // default from byte 81 (80 + 1).
  EXPECT_EQ(device.RestoreDefault(), WriteStatus::kDone);
  EXPECT_EQ(fake_.inputs["Device_WriteEEpromData"], saved);
  EXPECT_TRUE(device.LoadDefaultCodes());
  EXPECT_EQ(store_.key_maps[0].at("KB_01").default_code, saved[81]);
}

}  // namespace
}  // namespace korvane::config
