// Fixture for tests that drive the simulated libraries through the application's
// binding: a temporary simulator folder (and XDG runtime folder) per test, the tool's
// operations on it, and the process-wide DLLFunctionManager loading the libraries from
// the build tree.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "devicelib/DLLFunctionManager.h"
#include "devsim/control/DeviceControl.h"

namespace korvane::devsim::testing {

namespace fs = std::filesystem;

inline constexpr int32_t kVendorId = 0x2E4D;
inline constexpr int32_t kUnexpectedResult = static_cast<int32_t>(0x8000FFFFu);

inline fs::path BinFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

class SimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-devsim-test-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    folder_ = root_ / "devsim";
    setenv("KORVANE_DEVSIM_DIR", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    control_ = std::make_unique<DeviceControl>(folder_);
    devices_ = devicelib::DLLFunctionManager::GetInstance();
  }

  void TearDown() override {
    // The libraries outlive the test: take our callbacks back before our objects go.
    devices_->Device_SetCallBack_4820(nullptr, nullptr);
    devices_->Device_SetCallBack_4870(nullptr, nullptr);
    devices_->Device_SetCallBack_4890(nullptr, nullptr);
    devices_->Device_SetResetCallBack_4820(nullptr, nullptr);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Plug(const std::string& family, bool strip_model = false) {
    PlugOptions options;
    options.strip_model = strip_model;
    const ControlResult result = control_->Plug(family, options);
    ASSERT_TRUE(result.ok) << result.message;
  }

  nlohmann::json Show(const std::string& family) {
    nlohmann::json state;
    const ControlResult result = control_->Show(family, &state);
    EXPECT_TRUE(result.ok) << result.message;
    return state;
  }

  int32_t Init(const std::string& family) {
    if (family == "4820") return devices_->InitMCUDevice_4820(kVendorId, 0x4820, 1);
    if (family == "4870") return devices_->InitMCUDevice_4870(kVendorId, 0x4870, 1);
    return devices_->InitMCUDevice_4890(kVendorId, 0x4890, 1);
  }

  // Polls `done` until it holds or about five seconds pass.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  fs::path root_;
  fs::path folder_;
  std::unique_ptr<DeviceControl> control_;
  devicelib::DLLFunctionManager* devices_ = nullptr;
};

}  // namespace korvane::devsim::testing
