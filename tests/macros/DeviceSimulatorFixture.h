// Fixture for the macro device operations against the simulated libraries: a temporary
// simulator folder and XDG runtime folder per test, the devsim control library to plug
// devices, inject faults and read their state, and a DLLFunctionManager loading the
// libraries from the bin folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "devicelib/DLLFunctionManager.h"
#include "devsim/control/DeviceControl.h"

namespace korvane::macros::testing {

namespace fs = std::filesystem;

inline fs::path BinFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

class DeviceSimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-macrodev-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    setenv("KORVANE_DEVSIM_DIR", (root_ / "devsim").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    control_ = std::make_unique<devsim::DeviceControl>(root_ / "devsim");
    dll_ = devicelib::DLLFunctionManager::CreateFromFolder(BinFolder());
  }

  void TearDown() override {
    dll_.reset();
    unsetenv("KORVANE_DEVSIM_DIR");
    unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Plug(const std::string& family) {
    const devsim::ControlResult result = control_->Plug(family);
    ASSERT_TRUE(result.ok) << result.message;
  }

  nlohmann::json Show(const std::string& family) {
    nlohmann::json state;
    const devsim::ControlResult result = control_->Show(family, &state);
    EXPECT_TRUE(result.ok) << result.message;
    return state;
  }

  void Fault(const std::string& family, const std::string& entry_point, std::int64_t after,
             std::int64_t times = 1, std::int32_t result = 1) {
    devsim::FaultOptions options;
    options.after = after;
    options.times = times;
    options.result = result;
    const devsim::ControlResult done = control_->Fault(family, entry_point, options);
    ASSERT_TRUE(done.ok) << done.message;
  }

  fs::path root_;
  std::unique_ptr<devsim::DeviceControl> control_;
  std::unique_ptr<devicelib::DLLFunctionManager> dll_;
};

}  // namespace korvane::macros::testing
