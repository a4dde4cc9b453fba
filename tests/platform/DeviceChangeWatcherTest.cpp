// Device-change notification: the fake udev source, the simulator folder watched with inotify,
// coalescing of bursts, and presence rules of a device state file.
#include "platform/DeviceChangeWatcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "platform/AtomicFile.h"
#include "platform/DeviceChangeMessages.h"
#include "platform/DevsimFolderSource.h"
#include "platform/FakeDeviceEventSource.h"
#include "platform/UdevHidSource.h"
#include "tests/platform/MessageQueue.h"
#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using namespace std::chrono_literals;
using testing::MessageQueue;
using testing::PostedMessage;
using testing::ScopedEnv;
using testing::TempDir;

const PostedMessage kArrival{kWmDeviceChange, kDbtDeviceArrival, kDbtDevTypDeviceInterface};
const PostedMessage kRemoval{kWmDeviceChange, kDbtDeviceRemoveComplete, kDbtDevTypDeviceInterface};

// Quiet period after which no further message is expected (well above the coalescing window).
constexpr auto kQuiet = 300ms;

TEST(DeviceChange_Messages, CarryTheSystemNumbers) {
  EXPECT_EQ(kWmDeviceChange, 537u);
  EXPECT_EQ(kDbtDeviceArrival, 0x8000u);
  EXPECT_EQ(kDbtDeviceRemoveComplete, 0x8004u);
}

class FakeSourceWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeDeviceEventSource>();
    fake_ = fake.get();
    std::vector<std::unique_ptr<DeviceEventSource>> sources;
    sources.push_back(std::move(fake));
    watcher_ = std::make_unique<DeviceChangeWatcher>(queue_.Poster(), std::move(sources));
  }
  MessageQueue queue_;
  FakeDeviceEventSource* fake_ = nullptr;
  std::unique_ptr<DeviceChangeWatcher> watcher_;
};

TEST_F(FakeSourceWatcherTest, DeviceChange_ArrivalAndRemovalPosted) {
  ASSERT_TRUE(watcher_->Start());
  fake_->Push(DeviceEvent::kArrival);
  EXPECT_EQ(queue_.Next(), kArrival);
  fake_->Push(DeviceEvent::kRemoval);
  EXPECT_EQ(queue_.Next(), kRemoval);
  EXPECT_EQ(queue_.Next(kQuiet), std::nullopt);
}

TEST_F(FakeSourceWatcherTest, DeviceChange_BurstCoalescesToOneMessagePerKind) {
  // The events wait before the watcher starts, so they form one burst however slow the machine.
  for (int i = 0; i < 5; ++i) fake_->Push(DeviceEvent::kArrival);
  ASSERT_TRUE(watcher_->Start());
  EXPECT_EQ(queue_.Next(), kArrival);
  EXPECT_EQ(queue_.Next(kQuiet), std::nullopt);
  watcher_->Stop();

  // A re-plug inside one window: the removal is posted before the arrival.
  fake_->Push(DeviceEvent::kArrival);
  fake_->Push(DeviceEvent::kRemoval);
  fake_->Push(DeviceEvent::kArrival);
  ASSERT_TRUE(watcher_->Start());
  EXPECT_EQ(queue_.Next(), kRemoval);
  EXPECT_EQ(queue_.Next(), kArrival);
  EXPECT_EQ(queue_.Next(kQuiet), std::nullopt);
}

TEST_F(FakeSourceWatcherTest, DeviceChange_NothingPostedAfterStop) {
  ASSERT_TRUE(watcher_->Start());
  watcher_->Stop();
  fake_->Push(DeviceEvent::kArrival);
  EXPECT_EQ(queue_.Next(kQuiet), std::nullopt);
  watcher_->Stop();  // twice is fine
}

// A source without timed work that counts how often the watcher thread runs its loop.
class CountingSource : public DeviceEventSource {
 public:
  explicit CountingSource(std::atomic<int>* ticks) : ticks_(ticks) {}
  int Fd() const override { return -1; }
  void Drain(std::vector<DeviceEvent>& /*events*/) override {}
  void Tick(std::vector<DeviceEvent>& /*events*/) override { ++*ticks_; }

 private:
  std::atomic<int>* ticks_;
};

TEST(DeviceChange_Idle, WatcherSleepsUntilSomethingHappens) {
  // An idle program must not wake up on a timer: nothing to watch means no loop turns at all.
  std::atomic<int> ticks{0};
  MessageQueue queue;
  std::vector<std::unique_ptr<DeviceEventSource>> sources;
  sources.push_back(std::make_unique<CountingSource>(&ticks));
  DeviceChangeWatcher watcher(queue.Poster(), std::move(sources));
  ASSERT_TRUE(watcher.Start());
  std::this_thread::sleep_for(1200ms);
  EXPECT_EQ(ticks.load(), 0);
  watcher.Stop();
}

TEST(DeviceChange_Udev, MonitorWithoutDaemonIsQuiet) {
  // On these machines the monitor may open while no udev daemon sends anything.
  UdevHidSource source;
  std::vector<DeviceEvent> events;
  source.Drain(events);
  EXPECT_TRUE(events.empty());
  MessageQueue queue;
  std::vector<std::unique_ptr<DeviceEventSource>> sources;
  sources.push_back(std::make_unique<UdevHidSource>());
  DeviceChangeWatcher watcher(queue.Poster(), std::move(sources));
  ASSERT_TRUE(watcher.Start());
  EXPECT_EQ(queue.Next(kQuiet), std::nullopt);
}

int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A state file as the simulated libraries write it: temporary file beside, then rename.
void WriteDevice(const std::filesystem::path& folder, const std::string& family, bool plugged,
                 int setting, int64_t reset_until_ms = 0, int enumerations = 1) {
  const std::string text = "{\"format\": 1, \"family\": \"" + family +
                           "\", \"plugged\": " + (plugged ? "true" : "false") +
                           ", \"reset_until_ms\": " + std::to_string(reset_until_ms) +
                           ", \"enumerations\": " + std::to_string(enumerations) +
                           ", \"settings\": {\"dpi\": " + std::to_string(setting) + "}}\n";
  const auto target = folder / (family + ".json");
  const std::string temp = target.string() + ".Ab12Cd";
  std::ofstream(temp) << text;
  std::filesystem::rename(temp, target);
}

class FolderWatcherTest : public ::testing::Test {
 protected:
  void Start() {
    std::vector<std::unique_ptr<DeviceEventSource>> sources;
    sources.push_back(std::make_unique<DevsimFolderSource>(folder_));
    watcher_ = std::make_unique<DeviceChangeWatcher>(queue_.Poster(), std::move(sources));
    ASSERT_TRUE(watcher_->Start());
  }
  TempDir root_;
  std::filesystem::path folder_ = root_.Path() / "korvane-devsim";
  MessageQueue queue_;
  std::unique_ptr<DeviceChangeWatcher> watcher_;
};

TEST_F(FolderWatcherTest, DeviceChange_PlugUnplugAndDeleteOfStateFiles) {
  Start();
  EXPECT_TRUE(std::filesystem::is_directory(folder_));  // a missing folder is created

  WriteDevice(folder_, "4820", true, 800);
  EXPECT_EQ(queue_.Next(), kArrival);
  WriteDevice(folder_, "4820", true, 1600);  // a setting written: still the same device
  EXPECT_EQ(queue_.Next(kQuiet), std::nullopt);
  WriteDevice(folder_, "4820", false, 1600);
  EXPECT_EQ(queue_.Next(), kRemoval);
  WriteDevice(folder_, "4820", true, 1600);
  EXPECT_EQ(queue_.Next(), kArrival);
  std::filesystem::remove(folder_ / "4820.json");
  EXPECT_EQ(queue_.Next(), kRemoval);
  std::filesystem::remove(folder_ / "missing.json");
  std::ofstream(folder_ / ".4820.lock") << "";  // lock files are not devices
  EXPECT_EQ(queue_.Next(kQuiet), std::nullopt);
}

TEST_F(FolderWatcherTest, DeviceChange_ResettingDeviceLeavesAndComesBack) {
  std::filesystem::create_directories(folder_);
  WriteDevice(folder_, "4820", true, 800);
  Start();  // devices already there at start raise nothing
  EXPECT_EQ(queue_.Next(kQuiet), std::nullopt);

  // Two seconds: a loaded machine must still read the file while the reset lasts.
  WriteDevice(folder_, "4820", true, 800, WallMs() + 2000);
  EXPECT_EQ(queue_.Next(), kRemoval);
  EXPECT_EQ(queue_.Next(), kArrival);  // when the reset time has passed, without a file change
  // Re-enumeration counted by the device itself is an arrival as well.
  WriteDevice(folder_, "4820", true, 800, 0, 2);
  EXPECT_EQ(queue_.Next(), kArrival);
}

TEST_F(FolderWatcherTest, DeviceChange_FolderRemovedAndRecreated) {
  std::filesystem::create_directories(folder_);
  WriteDevice(folder_, "4870", true, 1);
  Start();
  std::filesystem::remove_all(folder_);
  EXPECT_EQ(queue_.Next(), kRemoval);
  std::filesystem::create_directories(folder_);
  // The watch is re-armed; a device plugged afterwards is seen.
  for (int i = 0; i < 100 && queue_.Next(20ms); ++i) {
  }
  WriteDevice(folder_, "4870", true, 1);
  EXPECT_EQ(queue_.Next(), kArrival);
}

TEST(DeviceChange_Folder, DefaultFolderFollowsEnvironment) {
  {
    ScopedEnv dir("KORVANE_DEVSIM_DIR", "/x/sim");
    EXPECT_EQ(DevsimFolderSource::DefaultFolder(), "/x/sim");
  }
  ScopedEnv dir("KORVANE_DEVSIM_DIR", std::nullopt);
  {
    ScopedEnv run("XDG_RUNTIME_DIR", "/run/user/7");
    EXPECT_EQ(DevsimFolderSource::DefaultFolder(), "/run/user/7/korvane-devsim");
  }
  ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  TempDir tmp;
  ScopedEnv tmpdir("TMPDIR", tmp.Path().string());
  const auto fallback = tmp.Path() / ("korvane-devsim-" + std::to_string(getuid()));
  EXPECT_EQ(DevsimFolderSource::DefaultFolder(), fallback);
  struct stat info {};
  ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);  // made private, as the libraries make it
}

// The fallback lies in the shared temp folder: another user could make it first and fill it
// with device files. Such a folder (or one open to others) is not watched.
TEST(DeviceChange_Folder, PlantedFallbackFolderIsRefused) {
  ScopedEnv dir("KORVANE_DEVSIM_DIR", std::nullopt);
  ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  TempDir tmp;
  ScopedEnv tmpdir("TMPDIR", tmp.Path().string());
  const auto fallback = tmp.Path() / ("korvane-devsim-" + std::to_string(getuid()));
  ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
  ASSERT_EQ(chmod(fallback.c_str(), 0777), 0);
  EXPECT_EQ(DevsimFolderSource::DefaultFolder(), std::filesystem::path());
  if (geteuid() == 0) {  // only root can give it to another user for real
    ASSERT_EQ(chmod(fallback.c_str(), 0700), 0);
    ASSERT_EQ(chown(fallback.c_str(), 65534, 65534), 0);
    EXPECT_EQ(DevsimFolderSource::DefaultFolder(), std::filesystem::path());
  }
}

// Anyone who can write the folder can put a FIFO or a link to /dev/zero under a device file's
// name. The source is made on the UI thread before the window shows: it must neither wait for a
// writer nor read for ever, and the devices beside them still count.
TEST_F(FolderWatcherTest, DeviceChange_FifoAndEndlessFileAreNoDevices) {
  std::filesystem::create_directories(folder_);
  const auto fifo = folder_ / "evil.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder_ / "zero.json").c_str()), 0);
  auto made = std::async(std::launch::async, [&] { Start(); });
  if (made.wait_for(60s) != std::future_status::ready) {
    // Free the waiting open, so the test ends and reports instead of hanging.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    made.wait();
    FAIL() << "the folder source waited on a FIFO";
  }
  made.get();
  WriteDevice(folder_, "4820", true, 1);
  EXPECT_EQ(queue_.Next(), kArrival);
}

TEST(DeviceChange_Folder, PresenceOfStateFileContent) {
  const int64_t now = 1'000'000;
  struct Case {
    const char* content;
    bool present;
    int64_t back_at;
  } cases[] = {
      {R"({"plugged": true, "reset_until_ms": 0})", true, 0},
      {R"({"plugged": false})", false, 0},
      {R"({"plugged": true, "reset_until_ms": 1000500})", false, 1000500},
      {R"({"plugged": true, "reset_until_ms": 999999})", true, 0},
      {R"({"plugged": false, "reset_until_ms": 1000500})", false, 0},  // unplugged stays away
      {R"({"family": "4820"})", true, 0},                              // no presence fields
      {"not json at all", true, 0},                                    // unknown format
      {R"({"plugged": "no"})", true, 0},                               // not a flag
  };
  for (const auto& c : cases) {
    const auto p = DevsimFolderSource::Evaluate(c.content, now);
    EXPECT_EQ(p.present, c.present) << c.content;
    EXPECT_EQ(p.back_at_ms, c.back_at) << c.content;
  }
  EXPECT_EQ(DevsimFolderSource::Evaluate(R"({"enumerations": 7})", now).enumerations, 7u);
}

}  // namespace
}  // namespace korvane::platform
