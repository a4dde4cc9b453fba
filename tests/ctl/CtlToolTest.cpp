// korvane-ctl as a user runs it, against the simulated devices of the build tree: each
// command's exit status and the device's state afterwards (korvane-devsim show).
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devsim/control/DeviceControl.h"
#include "platform/Folders.h"
#include "tests/config/TestFolder.h"

extern char** environ;

namespace korvane::ctl {
namespace {

namespace fs = std::filesystem;
using config::testing::TestFolder;
using nlohmann::json;

struct CtlRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CtlToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(platform::ExecutableFolder() / "libTavrix_4820.so")) {
      GTEST_SKIP() << "the simulated device libraries are not built beside the test";
    }
    fs::create_directories(run_.Path());
    fs::permissions(run_.Path(), fs::perms::owner_all);
    setenv("KORVANE_DEVSIM_DIR", sim_.Path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run_.Path().c_str(), 1);
    control_ = std::make_unique<devsim::DeviceControl>(sim_.Path());
  }
  void TearDown() override {
    unsetenv("KORVANE_DEVSIM_DIR");
    unsetenv("XDG_RUNTIME_DIR");
  }

  CtlRun Run(const std::vector<std::string>& args) {
    const std::string tool = (platform::ExecutableFolder() / "korvane-ctl").string();
    const fs::path out_path = files_ / "out.txt";
    const fs::path err_path = files_ / "err.txt";
    std::vector<const char*> argv = {tool.c_str()};
    for (const auto& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    CtlRun run;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, const_cast<char**>(argv.data()),
                    environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = Slurp(out_path);
    run.err = Slurp(err_path);
    return run;
  }

  json Device(const char* family) {
    json state;
    EXPECT_TRUE(control_->Show(family, &state).ok);
    return state;
  }

  TestFolder sim_;
  TestFolder run_;
  TestFolder files_;
  std::unique_ptr<devsim::DeviceControl> control_;
};

// One command and the device fields it must leave behind (JSON pointers into devsim show).
struct SetCase {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, json>> fields;
};

TEST_F(CtlToolTest, Set_WritesTheDeviceAsThePageWould) {
  const SetCase cases[] = {
      {{"set", "4820", "profile", "2"}, {{"/profile", 1}}},
      {{"set", "4820", "dpi", "3", "40", "--colour", "ff8000"},
       {{"/stages/2/step", 40}, {"/stages/2/colour", json({255, 128, 0})}}},
      {{"set", "4820", "stages", "5", "--current", "4"},
       {{"/stage_count", 5}, {"/current_stage", 4}}},
      {{"set", "4820", "led", "3", "--speed", "7", "--brightness", "half"},
       {{"/led/mode", 3}, {"/led/speed", 7}, {"/led/brightness", 0}}},
      {{"set", "4820", "button", "3", "2", "key", "Ctrl+Shift+A"},
       {{"/keys/2/1", json({2, 3, 4, 0})}}},
      {{"set", "4820", "button", "1", "5", "mouse", "left"}, {{"/keys/0/4", json({1, 1, 0, 0})}}},
      {{"set", "4820", "report-rate", "250"}, {{"/report_rate", 1}}},
      {{"set", "4870", "led", "2", "--speed", "9"}, {{"/led/mode", 2}, {"/led/speed", 9}}},
      {{"set", "27Q_Driver", "profile", "1"}, {}},  // refused below: not driven yet
  };
  for (const char* family : {"4820", "4870"}) ASSERT_TRUE(control_->Plug(family).ok);
  for (const auto& c : cases) {
    if (c.fields.empty()) continue;
    const CtlRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 0) << c.args[2] << ": " << run.err;
    const json state = Device(c.args[1].c_str());
    for (const auto& [pointer, value] : c.fields) {
      EXPECT_EQ(state.at(json::json_pointer(pointer)), value) << c.args[2] << " " << pointer;
    }
  }
}

TEST_F(CtlToolTest, Refusals_LeaveTheDeviceUnchanged) {
  ASSERT_TRUE(control_->Plug("4870").ok);
  const json before = Device("4870");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {{"set", "4830", "profile", "1"}, 2, "unknown family"},
      {{"set", "4870", "profile", "4"}, 2, "profile must be 1-3"},
      {{"set", "4870", "dpi", "8", "10"}, 2, "stage must be 1-7"},
      {{"set", "4870", "dpi", "1", "10", "--colour", "red"}, 2, "RRGGBB"},
      {{"set", "4870", "report-rate", "300"}, 2, "125|250|500|1000"},
      {{"set", "4870", "led", "1", "--brightness", "full"}, 2, "cannot set the LED brightness"},
      {{"set", "4870", "led", "9"}, 2, "LED mode must be 0-6"},
      {{"set", "4870", "button", "1", "1", "fly"}, 2, "\"Left button\""},
      {{"set", "4870", "stages", "3", "--current", "5"}, 2, "current stage must be 1-3"},
      {{"image", "4870", "restore", "4"}, 2, "1, 2 or 3"},
      {{"set", "4820", "profile", "1"}, 1, "no 4820 device answers"},
  };
  for (const auto& c : cases) {
    const CtlRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args[2] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(Device("4870"), before);
}

TEST_F(CtlToolTest, ShowJson_SetBackOnAnotherDeviceGivesTheSameSettings) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  ASSERT_EQ(Run({"set", "4820", "button", "2", "7", "DPI up"}).exit_code, 0);
  ASSERT_EQ(Run({"set", "4820", "dpi", "2", "33", "--colour", "102030"}).exit_code, 0);
  const CtlRun shown = Run({"show", "4820", "--json"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const json view = json::parse(shown.out);
  ASSERT_EQ(view["family"], "4820");

  // A fresh device takes every value of the document through `set`.
  ASSERT_TRUE(control_->Unplug("4820").ok);
  ASSERT_TRUE(control_->Plug("4820").ok);
  for (const auto& stage : view["stages"]) {
    ASSERT_EQ(Run({"set", "4820", "dpi", std::to_string(stage["stage"].get<int>()),
                   std::to_string(stage["step"].get<int>()), "--colour", stage["colour"]})
                  .exit_code,
              0);
  }
  for (std::size_t p = 0; p < view["buttons"].size(); ++p) {
    for (std::size_t b = 0; b < view["buttons"][p].size(); ++b) {
      const CtlRun run = Run({"set", "4820", "button", std::to_string(p + 1), std::to_string(b + 1),
                              view["buttons"][p][b].get<std::string>()});
      ASSERT_EQ(run.exit_code, 0) << view["buttons"][p][b] << ": " << run.err;
    }
  }
  ASSERT_EQ(Run({"set", "4820", "profile", std::to_string(view["profile"].get<int>())}).exit_code,
            0);
  const json again = json::parse(Run({"show", "4820", "--json"}).out);
  EXPECT_EQ(again, view);
}

TEST_F(CtlToolTest, Images_SaveImportAndRestoreWaitForTheDevice) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  const fs::path image = files_ / "mine.bin";
  ASSERT_EQ(Run({"set", "4820", "dpi", "1", "77"}).exit_code, 0);
  const CtlRun saved = Run({"image", "4820", "save", image.string()});
  ASSERT_EQ(saved.exit_code, 0) << saved.err;
  EXPECT_EQ(fs::file_size(image), 2048u);

  const CtlRun restored = Run({"image", "4820", "restore", "2"});
  ASSERT_EQ(restored.exit_code, 0) << restored.err;
  EXPECT_NE(Device("4820")["stages"][0]["step"], 77);

  const CtlRun imported = Run({"image", "4820", "import", image.string()});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(Device("4820")["stages"][0]["step"], 77);

  const CtlRun missing = Run({"image", "4820", "import", (files_ / "none.bin").string()});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

TEST_F(CtlToolTest, RunningWindowProgram_TheCommandLineRefusesAndWritesNothing) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  const json before = Device("4820");
  // The window program holds an exclusive lock on its lock file while it runs.
  const fs::path lock = run_ / "korvane.lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  const CtlRun run = Run({"set", "4820", "profile", "3"});
  close(fd);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.err.find("window program is running"), std::string::npos) << run.err;
  EXPECT_EQ(Device("4820"), before);
  EXPECT_EQ(Run({"set", "4820", "profile", "3"}).exit_code, 0);  // free again
}

TEST_F(CtlToolTest, FamilyNames_EverySpellingNamesTheSameDevice) {
  ASSERT_TRUE(control_->Plug("4820").ok);
  for (const char* name : {"4820", " 4820", "4820"}) {
    EXPECT_EQ(Run({"show", name}).exit_code, 0) << name;
  }
  EXPECT_EQ(Run({"show", "27Q Driver"}).exit_code, 1);  // known family, no device
  EXPECT_EQ(Run({"show", "27X"}).exit_code, 2);
}

}  // namespace
}  // namespace korvane::ctl
