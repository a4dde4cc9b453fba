// Base fixture for tests that drive real toolkit windows on the SDL backend under a private
// Xvfb: starts the server (skipping the test when it cannot), points the toolkit at the
// repository's skin resources, and offers pumping the message loop and running xdotool.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/XvfbServer.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/sdl/SdlBackend.h"

namespace korvane::tools {

// A window showing the demo skin (tools/skins/demo_main.xml) with the real builder; its custom
// classes become empty containers. Tests derive from it to watch notifications.
class DemoSkinWindowBase : public toolkit::WindowImplBase {
 public:
  explicit DemoSkinWindowBase(std::string class_name) : class_name_(std::move(class_name)) {}
  std::string GetWindowClassName() const override { return class_name_; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override {
    return std::string(KORVANE_SOURCE_DIR) + "/tools/skins/demo_main.xml";
  }
  toolkit::CControlUI* CreateControl(const std::string&) override {
    return new toolkit::CContainerUI();
  }

 private:
  std::string class_name_;
};

class XvfbToolkitTest : public ::testing::Test {
 protected:
  using CPaintManagerUI = toolkit::CPaintManagerUI;

  // Call first in SetUp; when it returns with the test skipped or failed, return at once.
  void StartDisplay() {
    xvfb_ = std::make_unique<testing::XvfbServer>();
    if (!xvfb_->Running()) GTEST_SKIP() << "Xvfb cannot start here: " << xvfb_->Error();
    setenv("DISPLAY", xvfb_->Display().c_str(), 1);
    ASSERT_TRUE(backend_.Init()) << backend_.Error();
    previous_ = CPaintManagerUI::SetBackend(&backend_);
    installed_ = true;
    CPaintManagerUI::SetResourcePath(std::string(KORVANE_SOURCE_DIR) + "/res/Skin");
    CPaintManagerUI::SetAllDPI(100);
  }
  bool DisplayStarted() const { return !IsSkipped() && !HasFatalFailure(); }

  // Call in TearDown once the test's windows are destroyed: lets their last messages run and
  // gives the toolkit its previous backend back.
  void RestoreBackend() {
    if (!installed_) return;
    CPaintManagerUI::PumpUntilIdle(100);
    CPaintManagerUI::SetBackend(previous_);
    installed_ = false;
  }

  // Runs the message loop until `done` holds or the time is up; the last answer of `done`.
  template <typename Done>
  bool Pump(Done done, int timeout_ms = 15000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      CPaintManagerUI::PumpOnce(20);
      if (done()) return true;
    }
    return done();
  }
  void Wait(int ms) {
    Pump([] { return false; }, ms);
  }
  void Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_EQ(xvfb_->Run(argv), 0);
  }

  std::unique_ptr<testing::XvfbServer> xvfb_;
  toolkit::sdl::SdlBackend backend_;
  toolkit::IWindowBackend* previous_ = nullptr;

 private:
  bool installed_ = false;
};

}  // namespace korvane::tools
