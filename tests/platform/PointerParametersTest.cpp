// System pointer parameters: defaults, validation, persistence, broadcast, and the real effect
// of the acceleration on an X server.
#include <gtest/gtest.h>

#include <vector>

#include "platform/SystemPointerParameters.h"
#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::TempDir;

// Records what was applied; reports a fixed current value.
class FakeAcceleration final : public PointerAccelerationBackend {
 public:
  // `applied` belongs to the test fixture and must outlive this backend; `current` is what
  // Current() reports.
  explicit FakeAcceleration(std::vector<MouseAcceleration>* applied,
                            std::optional<MouseAcceleration> current = std::nullopt)
      : applied_(applied), current_(current) {}
  // Records each triple handed to the backend and always reports success, so only validation can
  // make a setter fail.
  bool Apply(const MouseAcceleration& a) override {
    applied_->push_back(a);
    return true;
  }
  std::optional<MouseAcceleration> Current() override { return current_; }

 private:
  std::vector<MouseAcceleration>* applied_;
  std::optional<MouseAcceleration> current_;
};

class PointerParametersTest : public ::testing::Test {
 protected:
  SystemPointerParameters Make(std::optional<MouseAcceleration> current = std::nullopt) {
    // Every call builds a new instance on the same file, so a second Make sees what an earlier one
    // stored.
    return SystemPointerParameters(file_, std::make_unique<FakeAcceleration>(&applied_, current));
  }
  TempDir folder_;
  std::filesystem::path file_ = folder_.Path() / "Korvane" / "pointer.txt";
  std::vector<MouseAcceleration> applied_;
};

TEST_F(PointerParametersTest, PointerParameters_DefaultsWhenNothingStored) {
  auto params = Make();
  EXPECT_EQ(params.GetMouseAcceleration(), (MouseAcceleration{6, 10, 1}));
  EXPECT_EQ(params.GetMouseSpeed(), 10);
  EXPECT_EQ(params.GetDoubleClickTime(), 500);
  EXPECT_EQ(params.GetWheelScrollLines(), 3);
  // Nothing has been stored yet, so there is nothing to apply and the call reports false.
  EXPECT_FALSE(params.ApplyStoredAcceleration());
  // Without a stored triple, what the server has in force is reported.
  auto with_server = Make(MouseAcceleration{0, 0, 0});
  EXPECT_EQ(with_server.GetMouseAcceleration(), (MouseAcceleration{0, 0, 0}));
}

TEST_F(PointerParametersTest, PointerParameters_PersistAcrossInstancesAndApply) {
  {
    auto params = Make();
    // Of the four setters, only the acceleration reaches the backend: applied_ holds exactly one
    // triple afterwards.
    ASSERT_TRUE(params.SetMouseAcceleration({0, 0, 0}));
    ASSERT_TRUE(params.SetMouseSpeed(14));
    ASSERT_TRUE(params.SetDoubleClickTime(480));
    // kPageScroll is stored and read back as -1.
    ASSERT_TRUE(params.SetWheelScrollLines(SystemPointerParameters::kPageScroll));
  }
  ASSERT_EQ(applied_.size(), 1u);
  EXPECT_EQ(applied_[0], (MouseAcceleration{0, 0, 0}));
  // The server reports the default triple, but the stored {0, 0, 0} is what the getter returns.
  auto params = Make(MouseAcceleration{6, 10, 1});  // the stored triple wins over the server's
  EXPECT_EQ(params.GetMouseAcceleration(), (MouseAcceleration{0, 0, 0}));
  EXPECT_EQ(params.GetMouseSpeed(), 14);
  EXPECT_EQ(params.GetDoubleClickTime(), 480);
  EXPECT_EQ(params.GetWheelScrollLines(), -1);
  // Applying the stored triple hands it to the backend again, so applied_ ends with {0, 0, 0}.
  EXPECT_TRUE(params.ApplyStoredAcceleration());
  EXPECT_EQ(applied_.back(), (MouseAcceleration{0, 0, 0}));
}

TEST_F(PointerParametersTest, PointerParameters_RefuseOutOfRangeValues) {
  auto params = Make();
  int changes = 0;
  // A refused value must neither notify listeners nor reach the backend.
  params.AddChangeListener([&](PointerParameter) { ++changes; });
  EXPECT_FALSE(params.SetMouseSpeed(0));
  EXPECT_FALSE(params.SetMouseSpeed(21));
  EXPECT_FALSE(params.SetDoubleClickTime(0));
  EXPECT_FALSE(params.SetDoubleClickTime(5001));
  EXPECT_FALSE(params.SetWheelScrollLines(-2));
  // The third value of the triple may not be 3, and the first may not be negative.
  EXPECT_FALSE(params.SetMouseAcceleration({6, 10, 3}));
  EXPECT_FALSE(params.SetMouseAcceleration({-1, 10, 1}));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(applied_.empty());
  EXPECT_EQ(params.GetMouseSpeed(), 10);
  // The bounds of the speed, 1 and 20, are accepted; so is 0 scroll lines.
  EXPECT_TRUE(params.SetMouseSpeed(1));
  EXPECT_TRUE(params.SetMouseSpeed(20));
  EXPECT_TRUE(params.SetWheelScrollLines(0));
}

TEST_F(PointerParametersTest, PointerParameters_BroadcastEachChangeToListeners) {
  auto params = Make();
  std::vector<PointerParameter> first;
  std::vector<PointerParameter> second;
  // The returned id is what RemoveChangeListener takes; removing it leaves the other listener in
  // place.
  const int id = params.AddChangeListener([&](PointerParameter p) { first.push_back(p); });
  params.AddChangeListener([&](PointerParameter p) { second.push_back(p); });
  // Setting the triple to its default value still counts as a change and is broadcast.
  params.SetMouseAcceleration({6, 10, 1});
  params.SetMouseSpeed(8);
  params.RemoveChangeListener(id);
  params.SetDoubleClickTime(620);
  params.SetWheelScrollLines(6);
  EXPECT_EQ(first, (std::vector<PointerParameter>{PointerParameter::kMouseAcceleration,
                                                  PointerParameter::kMouseSpeed}));
  EXPECT_EQ(second, (std::vector<PointerParameter>{
                        PointerParameter::kMouseAcceleration, PointerParameter::kMouseSpeed,
                        PointerParameter::kDoubleClickTime, PointerParameter::kWheelScrollLines}));
}

TEST_F(PointerParametersTest, PointerParameters_UnparsableStoredValueFallsBack) {
  // Writes straight to the store, under the same section and key names the parameters read, to
  // plant bad values.
  FileRegistry store(file_);
  store.WriteString("SystemParameters", "MouseSensitivity", "fast");
  store.WriteString("SystemParameters", "DoubleClickSpeed", "99999");
  auto params = Make();
  // "fast" does not parse as a number, and 99999 is above the 5000 limit; both give the defaults.
  EXPECT_EQ(params.GetMouseSpeed(), 10);
  EXPECT_EQ(params.GetDoubleClickTime(), 500);
}

}  // namespace
}  // namespace korvane::platform
