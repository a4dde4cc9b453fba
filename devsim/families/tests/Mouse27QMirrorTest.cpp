// The mirror of the 27Q libraries: what a read fills, what a write sends, E_UNEXPECTED for
// a device without a usable configuration, the busy period after an image import, the
// 27Q Driver's mode bytes, the change callback and argument checks.
#include <atomic>
#include <thread>
#include <vector>

#include "devsim/families/tests/Fixture27QK58.h"

namespace korvane::devsim::testing {
namespace {

// A setter changes only the mirror; ReadMCUDevice_27Q refills the mirror from the device, so the
// unwritten key mode 1 is lost and 0 comes back.
TEST_F(Devsim27QK58Test, Mirror_ReadDiscardsChangesThatWereNotWritten) {
  Connect27Q();
  ASSERT_EQ(dll_->Device_Set_Key_Mode_27Q(1), 0);
  ASSERT_EQ(dll_->ReadMCUDevice_27Q(), 0);
  int32_t mode = -1;
  ASSERT_EQ(dll_->Device_Get_Key_Mode_27Q(&mode), 0);
  EXPECT_EQ(mode, 0);
}

// After Init but before any ReadMCUDevice_27Q, the getter, the setter and the write all fail, and
// the getter leaves its output at -1.
TEST_F(Devsim27QK58Test, Mirror_CallsFailBeforeTheFirstRead) {
  Plug("27q");
  ASSERT_EQ(Init27Q(), 0);
  int32_t value = -1;
  EXPECT_NE(dll_->Device_Get_CPI_Step_27Q(&value), 0);
  EXPECT_NE(dll_->Device_Set_CPI_Step_27Q(3), 0);
  EXPECT_NE(dll_->WriteMCUDevice_27Q(), 0);
  EXPECT_EQ(value, -1);
}

// The write fails while the mouse is unplugged, so after plugging it back in the device still
// shows the factory 60.
TEST_F(Devsim27QK58Test, Mirror_WriteFailsWhileTheMouseIsUnplugged) {
  Connect27Q();
  ASSERT_EQ(dll_->Device_Set_Fire_Time_27Q(99), 0);
  ASSERT_TRUE(control_->Unplug("27q").ok);
  EXPECT_NE(dll_->WriteMCUDevice_27Q(), 0);
  ASSERT_TRUE(control_->Plug("27q").ok);
  EXPECT_EQ(Show("27q")["fire_time"], 60);
  // The mirror kept the change; the next write delivers it.
  ASSERT_EQ(dll_->WriteMCUDevice_27Q(), 0);
  EXPECT_EQ(Show("27q")["fire_time"], 99);
}

TEST_F(Devsim27QK58Test, Mirror_SetterRejectsOutOfRangeValuesAndKeepsTheMirror) {
  Connect27Q();
  struct Case {
    const char* what;
    std::function<int32_t()> call;
  };
  // Each call passes one argument just outside what the 27Q accepts. For example, stage numbers
  // start at 1, so both 0 and 8 fail, and a fire buffer must be 24 bytes, so 25 fails.
  const Case cases[] = {
      {"key mode 2", [&] { return dll_->Device_Set_Key_Mode_27Q(2); }},
      {"stage count 8", [&] { return dll_->Device_Set_CPI_Step_27Q(8); }},
      {"current stage 7", [&] { return dll_->Device_Set_Current_CPI_27Q(7); }},
      {"stage number 0", [&] { return dll_->Device_Set_CPI_RGB_27Q(1, 1, 1, 0); }},
      {"stage number 8", [&] { return dll_->Device_Set_CPI_RGB_27Q(1, 1, 1, 8); }},
      {"red 256", [&] { return dll_->Device_Set_CPI_RGB_27Q(256, 1, 1, 1); }},
      {"table 2", [&] { return dll_->Device_Set_Pro_File_Data_27Q(2, 0, 1, 1, 0); }},
      {"key 16", [&] { return dll_->Device_Set_Pro_File_Data_27Q(0, 16, 1, 1, 0); }},
      {"LED mode 0", [&] { return dll_->Device_Set_MCULED_Current_Mode_27Q(0); }},
      {"fire preset 10", [&] { return dll_->Device_Set_Fire_RGB_27Q(1, 1, 1, 10); }},
      {"fire buffer of 25",
       [&] {
         const uint8_t buffer[25] = {};
         return dll_->Device_Set_Fire_Buffer_27Q(0, buffer, 25);
       }},
  };
  // Every case must fail. A whole write afterwards then shows the factory values on the device,
  // proving that no rejected setter left a partial change in the mirror.
  for (const Case& c : cases) EXPECT_NE(c.call(), 0) << c.what;
  ASSERT_EQ(dll_->WriteMCUDevice_27Q(), 0);
  const nlohmann::json shown = Show("27q");
  EXPECT_EQ(shown["key_mode"], 0);
  EXPECT_EQ(shown["stage_count"], 4);
  EXPECT_EQ(shown["led_mode"], 1);
  EXPECT_EQ(shown["stages"][0]["rgb"], nlohmann::json({255, 0, 0}));
}

TEST_F(Devsim27QK58Test, Mirror_KeysBeyondTheKeyCountDoNotExist) {
  Connect27Q();
  // With a key count of 9, keys 0 to 8 exist and key 9 does not.
  ASSERT_EQ(dll_->Device_Set_Key_Count_27Q(9), 0);
  uint8_t b0 = 0, b1 = 0, b2 = 0;
  EXPECT_EQ(dll_->Device_Get_Pro_File_Data_27Q(0, 8, &b0, &b1, &b2), 0);
  EXPECT_NE(dll_->Device_Get_Pro_File_Data_27Q(0, 9, &b0, &b1, &b2), 0);
}

TEST_F(Devsim27QK58Test, ReadMCUDevice_ReportsExactlyEUnexpectedForACorruptDevice) {
  // Init still succeeds on a corrupt device, but the read must return kUnexpected itself, not just
  // some other failure code.
  for (const std::string family : {"27q", "27q-driver"}) {
    SCOPED_TRACE(family);
    Plug(family);
    ASSERT_TRUE(control_->Corrupt(family).ok);
    const bool driver = family == "27q-driver";
    ASSERT_EQ(driver ? Init27QDriver() : Init27Q(), 0);
    EXPECT_EQ(driver ? dll_->ReadMCUDevice_27Q_Driver() : dll_->ReadMCUDevice_27Q(), kUnexpected);
  }
}

// WriteFireData_27Q sends only the fire count and fire presets, so the key mode 1 set in the
// mirror never reaches the device, which keeps 0.
TEST_F(Devsim27QK58Test, WriteFireData_SendsOnlyTheFireSettings) {
  Connect27Q();
  ASSERT_EQ(dll_->Device_Set_Fire_Count_27Q(5), 0);
  ASSERT_EQ(dll_->Device_Set_Fire_RGB_27Q(9, 8, 7, 0), 0);
  ASSERT_EQ(dll_->Device_Set_Key_Mode_27Q(1), 0);
  ASSERT_EQ(dll_->WriteFireData_27Q(), 0);
  const nlohmann::json shown = Show("27q");
  EXPECT_EQ(shown["fire_count"], 5);
  EXPECT_EQ(shown["fire_presets"][0]["rgb"], nlohmann::json({9, 8, 7}));
  EXPECT_EQ(shown["key_mode"], 0);
}

// The application's import: send the image, then read until a read succeeds, at most 21
// times (the test waits 200 ms between attempts instead of 500).
int ReadAttemptsAfterImport(const std::function<bool()>& read) {
  // Returns the 1-based number of the attempt that succeeded, or 0 after 21 failures. A sleep
  // follows every failed attempt, including the last, so a total failure waits 4.2 s.
  for (int attempt = 1; attempt <= 21; ++attempt) {
    if (read()) return attempt;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return 0;
}

TEST_F(Devsim27QK58Test, SetDeviceData_DeviceIsBusyForAWhileThenReadsSucceed) {
  for (const std::string family : {"27q", "27q-driver"}) {
    SCOPED_TRACE(family);
    const bool driver = family == "27q-driver";
    if (driver) {
      Connect27QDriver();
    } else {
      Connect27Q();
    }
    // Long enough that a loaded machine still sees the busy phase right after the import.
    SetImportBusyMs(driver ? "27Q_Driver" : "27Q", 1500);
    const std::string file = driver ? "Driver_MRVX27qData_Cfg3.bin" : "MRVX27qData_Cfg3.bin";
    const std::vector<uint8_t> image = ReadFileBytes(BinFolder() / file);
    const int32_t size = static_cast<int32_t>(image.size());
    ASSERT_EQ(driver ? dll_->Device_Set_Device_Data_27Q_Driver(image.data(), size, 0)
                     : dll_->Device_Set_Device_Data_27Q(image.data(), size, 0),
              0);
    // Busy: the device does not even open.
    EXPECT_NE(driver ? Init27QDriver() : Init27Q(), 0);
    // Each attempt opens the device again, because Init itself fails while the device is busy.
    const int attempts = ReadAttemptsAfterImport([&] {
      if ((driver ? Init27QDriver() : Init27Q()) != 0) return false;
      return (driver ? dll_->ReadMCUDevice_27Q_Driver() : dll_->ReadMCUDevice_27Q()) == 0;
    });
    // More than one attempt proves the busy phase was seen; the ASSERT stops the test if the
    // device never answered.
    EXPECT_GT(attempts, 1);
    ASSERT_GT(attempts, 0) << "the device never came back";
    int32_t count = 0;
    ASSERT_EQ(driver ? dll_->Device_Get_CPI_Step_27Q_Driver(&count)
                     : dll_->Device_Get_CPI_Step_27Q(&count),
              0);
    // The Cfg3 image sets seven stages, which replace the factory four.
    EXPECT_EQ(count, 7);  // default 3 has seven stages
  }
}

// A damaged image is refused and leaves the device unconfigured; the intact Cfg2 image then makes
// reads work again and sets five stages.
TEST_F(Devsim27QK58Test, SetDeviceData_RestoresACorruptDeviceAndRefusesDamagedImages) {
  Plug("27q");
  SetImportBusyMs("27Q", 0);
  ASSERT_TRUE(control_->Corrupt("27q").ok);
  ASSERT_EQ(Init27Q(), 0);
  ASSERT_EQ(dll_->ReadMCUDevice_27Q(), kUnexpected);
  std::vector<uint8_t> image = ReadFileBytes(BinFolder() / "MRVX27qData_Cfg2.bin");
  ASSERT_EQ(image.size(), 2048u);
  std::vector<uint8_t> damaged = image;
  damaged[1500] ^= 0x40;
  EXPECT_NE(dll_->Device_Set_Device_Data_27Q(damaged.data(), 2048, 1), 0);
  EXPECT_FALSE(Show("27q")["configured"].get<bool>());
  ASSERT_EQ(dll_->Device_Set_Device_Data_27Q(image.data(), 2048, 1), 0);
  ASSERT_EQ(Init27Q(), 0);
  ASSERT_EQ(dll_->ReadMCUDevice_27Q(), 0);
  EXPECT_EQ(Show("27q")["stage_count"], 5);  // default 2
}

TEST_F(Devsim27QK58Test, GetDeviceData_FillsExactlyTheImageSize) {
  for (const std::string family : {"27q", "27q-driver"}) {
    SCOPED_TRACE(family);
    const bool driver = family == "27q-driver";
    if (driver) {
      Connect27QDriver();
    } else {
      Connect27Q();
    }
    // The 27Q image is 2048 bytes and the 27Q Driver image is 40960 bytes. A buffer one byte short
    // is refused, and the 16 sentinel bytes after an exact fill must keep their 0xAA.
    const size_t size = driver ? 40960 : 2048;
    std::vector<uint8_t> buffer(size + 16, 0xAA);
    const int32_t too_small = static_cast<int32_t>(size - 1);
    EXPECT_NE(driver ? dll_->Device_Get_Device_Data_27Q_Driver(buffer.data(), too_small)
                     : dll_->Device_Get_Device_Data_27Q(buffer.data(), too_small),
              0);
    ASSERT_EQ(driver ? dll_->Device_Get_Device_Data_27Q_Driver(buffer.data(), size)
                     : dll_->Device_Get_Device_Data_27Q(buffer.data(), size),
              0);
    // Both image kinds begin with the four bytes 'K', 'V', 'C', 'I'.
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 4),
              std::vector<uint8_t>({'K', 'V', 'C', 'I'}));
    for (size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAA) << "byte " << i;
  }
}

TEST_F(Devsim27QK58Test, DriverModeBytes_TravelWithInitWriteAndImages) {
  Plug("27q-driver");
  SetImportBusyMs("27Q_Driver", 0);
  // Init27QDriver takes four mode bytes and passes them to the device; a value of 256 does not fit
  // in a byte and fails.
  ASSERT_EQ(Init27QDriver({0x15, 0x0B, 7, 9}), 0);
  EXPECT_EQ(Show("27q-driver")["mode_bytes"], nlohmann::json({0x15, 0x0B, 7, 9}));
  EXPECT_NE(Init27QDriver({256, 0, 0, 0}), 0);

  ASSERT_EQ(dll_->ReadMCUDevice_27Q_Driver(), 0);
  // Device_WriteLedCPIData_27Q_Driver replaces all four mode bytes on the device at once, with no
  // separate whole write.
  ASSERT_EQ(dll_->Device_WriteLedCPIData_27Q_Driver(2, 3, 4, 5), 0);
  EXPECT_EQ(Show("27q-driver")["mode_bytes"], nlohmann::json({2, 3, 4, 5}));
  // A later whole write keeps them.
  ASSERT_EQ(dll_->WriteMCUDevice_27Q_Driver(), 0);
  EXPECT_EQ(Show("27q-driver")["mode_bytes"], nlohmann::json({2, 3, 4, 5}));

  std::vector<uint8_t> image(40960, 0);
  ASSERT_EQ(dll_->Device_Get_Device_Data_27Q_Driver(image.data(), 40960), 0);
  // Offsets 160 to 163 of the driver image hold the mode bytes.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 160, image.begin() + 164),
            std::vector<uint8_t>({2, 3, 4, 5}));
  // The application writes its own mode bytes there before saving; the image stays valid.
  image[160] = 0x16;
  // The image is still accepted after these two bytes are changed, and the device takes the edited
  // values together with the unchanged 4 and 5.
  image[161] = 0x0C;
  ASSERT_EQ(dll_->Device_Set_Device_Data_27Q_Driver(image.data(), 40960, 0), 0);
  EXPECT_EQ(Show("27q-driver")["mode_bytes"], nlohmann::json({0x16, 0x0C, 4, 5}));
}

TEST_F(Devsim27QK58Test, DeviceIds_NewProductIdAppliesAfterTheWrite) {
  Connect27Q();
  // The new product ID is read back from the mirror at once, but the device keeps kProductId27Q
  // until the write.
  ASSERT_EQ(dll_->Device_Set_DevicePID_27Q(0x0300), 0);
  int32_t pid = 0;
  ASSERT_EQ(dll_->Device_Get_DevicePID_27Q(&pid), 0);
  EXPECT_EQ(pid, 0x0300);
  EXPECT_EQ(Show("27q")["product_id"], kProductId27Q);
  ASSERT_EQ(dll_->WriteMCUDevice_27Q(), 0);
  EXPECT_EQ(Show("27q")["product_id"], 0x0300);
  // After the write, opening works only with the new ID 0x0300; the test polls with WaitFor
  // instead of calling Init once, and the old ID then fails.
  EXPECT_TRUE(WaitFor([&] { return dll_->InitMCUDevice_27Q(kVendorId, 0x0300) == 0; }));
  EXPECT_NE(Init27Q(), 0);
}

// The fields are atomic because OnChange runs on the library's thread while the test thread polls
// them.
struct CallbackLog {
  std::atomic<int> calls{0};
  std::atomic<int32_t> key_mode{-1};
  std::atomic<int32_t> stage{-1};
};

// Receives the CallbackLog passed as the context to Device_SetCallBack_27Q.
void OnChange(int32_t* key_mode, int32_t* stage, void* context) {
  auto* log = static_cast<CallbackLog*>(context);
  log->key_mode = *key_mode;
  log->stage = *stage;
  // calls is incremented last, so once a waiter sees the new count, both values are already
  // stored.
  ++log->calls;
}

TEST_F(Devsim27QK58Test, ChangeCallback_ReportsButtonsAndTheMirrorFollows) {
  Connect27Q();
  CallbackLog log;
  ASSERT_EQ(dll_->Device_SetCallBack_27Q(&OnChange, &log), 0);
  // Profile button 2 gives key mode 1, and stage button 3 gives stage 2, counted from 0.
  ASSERT_TRUE(control_->Press("27q", "profile", 2).ok);
  ASSERT_TRUE(WaitFor([&] { return log.calls >= 1; }));
  EXPECT_EQ(log.key_mode, 1);
  ASSERT_TRUE(control_->Press("27q", "stage", 3).ok);
  ASSERT_TRUE(WaitFor([&] { return log.calls >= 2; }));
  EXPECT_EQ(log.stage, 2);  // 0-based, as Device_Get_Current_CPI_27Q reports it
  EXPECT_FALSE(control_->Press("27q", "stage", 5).ok);  // four stages

  int32_t mode = -1;
  // The mirror already holds the button's key mode without a new read.
  ASSERT_EQ(dll_->Device_Get_Key_Mode_27Q(&mode), 0);
  EXPECT_EQ(mode, 1);
  // A whole write of the mirror does not undo the buttons.
  ASSERT_EQ(dll_->WriteMCUDevice_27Q(), 0);
  EXPECT_EQ(Show("27q")["key_mode"], 1);
  EXPECT_EQ(Show("27q")["current_stage"], 2);
}

// Page setters on the user interface thread, a transfer thread reading and writing, and
// the library thread reporting buttons, all at once (run under ThreadSanitizer).
TEST_F(Devsim27QK58Test, Mirror_ConcurrentCallersAndCallbacksAreSafe) {
  // The ui thread runs from start to finish of the transfer thread's 20 rounds, because stop is
  // set only after transfer.join(). The main thread presses profiles 1, 2, 1, 2, 1, 2.
  Connect27Q();
  CallbackLog log;
  ASSERT_EQ(dll_->Device_SetCallBack_27Q(&OnChange, &log), 0);
  std::atomic<bool> stop{false};
  std::thread ui([&] {
    for (int i = 0; !stop; ++i) {
      // Stage index i % 7 runs from 0 to 6 and colour stage number i % 7 + 1 from 1 to 7. The
      // results of these calls are not checked.
      dll_->Device_Set_CPI_Value_27Q(i % 100, i % 7);
      dll_->Device_Set_CPI_RGB_27Q(i % 256, 0, 0, i % 7 + 1);
    }
  });
  std::thread transfer([&] {
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(Init27Q(), 0);
      dll_->ReadMCUDevice_27Q();
      dll_->WriteMCUDevice_27Q();
    }
  });
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(control_->Press("27q", "profile", i % 2 + 1).ok);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  transfer.join();
  stop = true;
  ui.join();
  EXPECT_TRUE(WaitFor([&] { return log.calls >= 1; }));
  // The only result checked after the race is that a final read of the device succeeds.
  ASSERT_EQ(dll_->ReadMCUDevice_27Q(), 0);
}

}  // namespace
}  // namespace korvane::devsim::testing
