// Callbacks raised by the 48xx libraries on their own thread: the 4820 reset callback
// after a write that resets the device, and the change callbacks after a device
// button press (through the tool's library and through the tool itself).
#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "devsim/core/SimulatorFolder.h"
#include "devsim/core/StateFile.h"
#include "tests/devsim/SimulatorFixture.h"

// The process environment is passed unchanged to the spawned tool in the last test but one.
extern char** environ;

namespace korvane::devsim::testing {
namespace {

// Collects callback invocations from the library thread.
struct Recorder {
  // The mutex guards values and threads, which the library thread appends to while the test thread
  // waits and reads.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<int32_t, int32_t>> values;
  std::vector<std::thread::id> threads;

  // Records the pair and the calling thread, then wakes any waiter; context is the Recorder
  // registered with the callback.
  static void OnChange(int32_t* key_mode, int32_t* stage, void* context) {
    auto* self = static_cast<Recorder*>(context);
    std::lock_guard lock(self->mutex);
    self->values.emplace_back(*key_mode, *stage);
    self->threads.push_back(std::this_thread::get_id());
    self->changed.notify_all();
  }
  // The reset status fills both halves of the pair, so values[i].first holds the status.
  static void OnReset(int32_t* status, void* context) { OnChange(status, status, context); }
  bool WaitForCount(size_t count) {
    std::unique_lock lock(mutex);
    // The predicate also covers callbacks that arrived before the wait began. It returns false if
    // fewer than count calls come within 5 seconds.
    return changed.wait_for(lock, std::chrono::seconds(5), [&] { return values.size() >= count; });
  }
};

using Callbacks = SimulatorTest;

TEST_F(Callbacks, ReportRateWriteMakesTheDeviceLeaveReturnAndCallTheResetCallback) {
  Plug("4820");
  ASSERT_EQ(Init("4820"), 0);
  Recorder recorder;
  // Report rate 1 makes the device reset; the callback registered afterwards still receives the
  // completion.
  ASSERT_EQ(devices_->Devcie_Set_Report_Rate_4820(1), 0);
  // The page registers the reset callback only after the write.
  ASSERT_EQ(devices_->Device_SetResetCallBack_4820(&Recorder::OnReset, &recorder), 0);
  EXPECT_NE(Init("4820"), 0) << "the device is away while it resets";
  EXPECT_FALSE(Show("4820")["present"].get<bool>());

  ASSERT_TRUE(recorder.WaitForCount(1));
  {
    std::lock_guard lock(recorder.mutex);
    EXPECT_EQ(recorder.values[0].first, 0) << "status 0: back";
    EXPECT_NE(recorder.threads[0], std::this_thread::get_id());
  }
  // Once status 0 arrives the device answers again, and the rate written before the reset is kept.
  ASSERT_EQ(Init("4820"), 0);
  int32_t rate = -1;
  ASSERT_EQ(devices_->Devcie_Get_Report_Rate_4820(&rate), 0);
  EXPECT_EQ(rate, 1);
}

TEST_F(Callbacks, ImageImportResetsTheDeviceToo) {
  Plug("4870");
  ASSERT_EQ(Init("4870"), 0);
  std::vector<uint8_t> image(2048);
  // A 2048-byte image is saved from the device and written back; writing the image also resets the
  // device.
  ASSERT_EQ(devices_->EEPROM_Save_Configuration_4870(image.data()), 0);
  ASSERT_EQ(devices_->EEPROM_Write_Configuration_4870(image.data(), 0), 0);
  EXPECT_FALSE(Show("4870")["present"].get<bool>());
  // WaitFor polls until the device is present again.
  EXPECT_TRUE(WaitFor([&] { return Show("4870")["present"].get<bool>(); }));
}

TEST_F(Callbacks, DeviceButtonPressReachesTheChangeCallbackOnALibraryThread) {
  Plug("4820");
  ASSERT_EQ(Init("4820"), 0);
  Recorder recorder;
  ASSERT_EQ(devices_->Device_SetCallBack_4820(&Recorder::OnChange, &recorder), 0);

  ASSERT_TRUE(control_->Press("4820", "profile", 3).ok);
  ASSERT_TRUE(recorder.WaitForCount(1));
  ASSERT_TRUE(control_->Press("4820", "stage", 4).ok);
  ASSERT_TRUE(recorder.WaitForCount(2));
  // Held while reading, because the library thread may still be appending.
  std::lock_guard lock(recorder.mutex);
  EXPECT_EQ(recorder.values[0], (std::pair<int32_t, int32_t>(2, 2))) << "profile 3 = key mode 2";
  // The stage press keeps key mode 2 from the earlier profile press and reports stage 4.
  EXPECT_EQ(recorder.values[1], (std::pair<int32_t, int32_t>(2, 4)));
  EXPECT_NE(recorder.threads[0], std::this_thread::get_id());
}

TEST_F(Callbacks, WritesOfTheApplicationDoNotRaiseTheChangeCallback) {
  Plug("4890");
  ASSERT_EQ(Init("4890"), 0);
  Recorder recorder;
  ASSERT_EQ(devices_->Device_SetCallBack_4890(&Recorder::OnChange, &recorder), 0);
  ASSERT_EQ(devices_->Devcie_Set_Key_Mode_4890(1), 0);
  ASSERT_TRUE(control_->Press("4890", "stage", 3).ok);
  ASSERT_TRUE(recorder.WaitForCount(1));
  std::lock_guard lock(recorder.mutex);
  // The application's key mode write raises nothing, so exactly one call arrives. It carries key
  // mode 1 from that write together with stage 3 from the press.
  ASSERT_EQ(recorder.values.size(), 1u);
  EXPECT_EQ(recorder.values[0], (std::pair<int32_t, int32_t>(1, 3)));
}

TEST_F(Callbacks, PressWithTheToolBinaryReachesTheChangeCallback) {
  Plug("4870");
  ASSERT_EQ(Init("4870"), 0);
  Recorder recorder;
  ASSERT_EQ(devices_->Device_SetCallBack_4870(&Recorder::OnChange, &recorder), 0);
  const std::string tool = (BinFolder() / "korvane-devsim").string();
  const char* argv[] = {tool.c_str(), "press", "4870", "stage", "3", nullptr};
  pid_t pid = 0;
  // The tool runs as a separate process; the callback must still reach this process's library
  // thread.
  ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ),
            0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The tool must exit normally with status 0 before the callback is awaited.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(recorder.WaitForCount(1));
  std::lock_guard lock(recorder.mutex);
  EXPECT_EQ(recorder.values[0].second, 3);
}

TEST_F(Callbacks, ToolAndApplicationChangingTheDeviceAtOnceLoseNothing) {
  Plug("4820");
  ASSERT_EQ(Init("4820"), 0);
  constexpr int kPresses = 60;
  constexpr int kWrites = 120;
  std::thread tool([&] {
    // The thread uses its own DeviceControl on the same folder, so both sides change the one
    // device state at once.
    DeviceControl control(folder_);
    for (int i = 0; i < kPresses; ++i) control.Press("4820", "profile", 1 + i % 3);
  });
  for (int i = 0; i < kWrites; ++i) {
    // Write i sets stage i % 7 to i. The last value per stage is therefore the largest i below 120
    // with that remainder: 119 for stage 0 and 113 for stage 1.
    ASSERT_EQ(devices_->Device_Set_CPI_Value_4820(i % 7, i), 0);
  }
  tool.join();
  const nlohmann::json state = Show("4820");
  // Every press and every write survived the other side's writes.
  nlohmann::json document;
  // The state file is read directly to count button_events, which must equal all 60 presses.
  StateFile(DeviceStatePath(folder_, "4820"), DeviceLockPath(folder_, "4820")).Load(&document);
  EXPECT_EQ(document["button_events"], kPresses);
  for (int stage = 0; stage < 7; ++stage) {
    int last = 0;
    for (int i = 0; i < kWrites; ++i) {
      if (i % 7 == stage) last = i;
    }
    EXPECT_EQ(state["stages"][stage]["step"], last) << stage;
  }
}

}  // namespace
}  // namespace korvane::devsim::testing
