// Fixture for the tests of the 27Q, 27Q Driver and K58 libraries: a temporary simulator
// folder (and XDG runtime folder) per test, the tool's operations on it, and the
// process-wide DLLFunctionManager loading the libraries from the bin folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "devicelib/DLLFunctionManager.h"
#include "devsim/control/DeviceControl.h"
#include "devsim/core/SimulatorFolder.h"
#include "devsim/core/StateFile.h"

namespace korvane::devsim::testing {

namespace fs = std::filesystem;

// The application's fixed ids of the three families.
inline constexpr int32_t kVendorId = 0x3A1E;
inline constexpr int32_t kProductId27Q = 0x027A;
inline constexpr int32_t kProductId27QDriver = 0x027D;
inline constexpr int32_t kProductIdK58 = 0x0058;
inline constexpr int32_t kUnexpected = static_cast<int32_t>(0x8000FFFFu);

inline fs::path BinFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

inline std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Devsim27QK58Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-devsim27qk58-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    folder_ = root_ / "devsim";
    setenv("KORVANE_DEVSIM_DIR", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    control_ = std::make_unique<DeviceControl>(folder_);
    dll_ = devicelib::DLLFunctionManager::GetInstance();
  }

  void TearDown() override {
    // The libraries outlive the test: take our callback back before our objects go.
    dll_->Device_SetCallBack_27Q(nullptr, nullptr);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void Plug(const std::string& family) {
    const ControlResult result = control_->Plug(family);
    ASSERT_TRUE(result.ok) << result.message;
  }

  nlohmann::json Show(const std::string& family) {
    nlohmann::json state;
    const ControlResult result = control_->Show(family, &state);
    EXPECT_TRUE(result.ok) << result.message;
    return state;
  }

  // Sets how long the device stays busy after an image import (a state file field).
  void SetImportBusyMs(const std::string& code, int32_t busy_ms) {
    StateFile state(DeviceStatePath(folder_, code), DeviceLockPath(folder_, code));
    ASSERT_TRUE(state.Update([&](nlohmann::json& document) {
      if (!document.is_object()) return false;
      document["settings"]["import_busy_ms"] = busy_ms;
      return true;
    }));
  }

  int32_t Init27Q() { return dll_->InitMCUDevice_27Q(kVendorId, kProductId27Q); }
  int32_t Init27QDriver(std::array<int32_t, 4> mode = {3, 1, 0, 0}) {
    return dll_->InitMCUDevice_27Q_Driver(kVendorId, kProductId27QDriver, mode[0], mode[1], mode[2],
                                          mode[3]);
  }
  int32_t InitK58() { return dll_->InitMCUDevice(kVendorId, kProductIdK58); }

  // Plugs the mouse, opens it and fills the library's mirror.
  void Connect27Q() {
    Plug("27q");
    ASSERT_EQ(Init27Q(), 0);
    ASSERT_EQ(dll_->ReadMCUDevice_27Q(), 0);
  }
  void Connect27QDriver() {
    Plug("27q-driver");
    ASSERT_EQ(Init27QDriver(), 0);
    ASSERT_EQ(dll_->ReadMCUDevice_27Q_Driver(), 0);
  }
  void ConnectK58() {
    Plug("k58");
    ASSERT_EQ(InitK58(), 0);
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
  devicelib::DLLFunctionManager* dll_ = nullptr;
};

// A 27Q macro: end mode, length, FD n, `steps`, FC, checksum (27Q Driver: two-byte
// length).
inline std::vector<uint8_t> Macro27Q(std::vector<uint8_t> steps, bool driver,
                                     uint8_t end_mode = 1) {
  const size_t length = 4 + steps.size();
  std::vector<uint8_t> data{end_mode};
  if (driver) data.push_back(static_cast<uint8_t>(length >> 8));
  data.push_back(static_cast<uint8_t>(length));
  data.push_back(0xFD);
  data.push_back(0x00);
  data.insert(data.end(), steps.begin(), steps.end());
  data.push_back(0xFC);
  unsigned sum = 0;
  for (size_t i = 1; i < data.size(); ++i) sum += data[i];
  data.push_back(static_cast<uint8_t>((sum & 0xFF) ^ 0x5A));
  return data;
}

// A zero-padded big-endian UTF-16 name field of ASCII `text`.
inline std::vector<uint8_t> NameField(const std::string& text, size_t size) {
  std::vector<uint8_t> field(size, 0);
  for (size_t i = 0; i < text.size() && 2 * i + 1 < size; ++i) field[2 * i + 1] = text[i];
  return field;
}

}  // namespace korvane::devsim::testing
