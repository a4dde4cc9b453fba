// korvane-devsim as a user runs it: messages and exit codes for bad input, and the
// JSON of `show`.
#include <string>
#include <vector>

#include "tests/devsim/SimulatorFixture.h"
#include "tests/support/ToolRun.h"

namespace korvane::devsim::testing {
namespace {

using ToolRun = korvane::testing::ToolRun;

// Runs the korvane-devsim executable from the folder of the test binary with `args`, passing the
// test's temporary root_ to RunTool.
class Tool : public SimulatorTest {
 protected:
  ToolRun Run(const std::vector<std::string>& args) {
    return korvane::testing::RunTool(BinFolder() / "korvane-devsim", args, root_);
  }
};

// 4820 is plugged first so that the closing Show of 4820 can succeed and confirm that none of the
// refused commands left a fault behind.
TEST_F(Tool, BadInputGivesAMessageAndANonZeroExit) {
  Plug("4820");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  // In this table, exit code 2 goes with a malformed command line (missing or unknown command,
  // option, button, number or value) and 1 with a well-formed request the simulator cannot meet
  // (unknown family, absent device, missing strip model, out-of-range profile, unknown entry
  // point).
  const Case cases[] = {
      {{}, 2, "no command"},
      {{"dance"}, 2, "unknown command"},
      {{"plug", "4830"}, 1, "unknown family"},
      {{"show", "27q-driver"}, 1, "no 27q-driver device"},
      {{"plug", "4870", "--strip-model"}, 1, "no strip model"},
      {{"plug", "4820", "--colour"}, 2, "unknown option"},
      {{"press", "4820", "wheel", "1"}, 2, "unknown button"},
      {{"press", "4820", "profile", "4"}, 1, "profile must be"},
      {{"press", "4820", "stage", "x"}, 2, "bad number"},
      {{"fault", "4820", "Device_Get_Combo_Key_4890"}, 1, "no entry point"},
      {{"fault", "4820", "InitMCUDevice_4820", "--after"}, 2, "needs a value"},
      {{"fault", "4820", "InitMCUDevice_4820", "--times", "0"}, 2, "bad value"},
      {{"fault", "4820", "InitMCUDevice_4820", "--result", "0"}, 2, "would not fail"},
      {{"unplug", "4890"}, 1, "no 4890 device"},
      {{"corrupt", "4820", "extra"}, 2, "takes only a FAMILY"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& arg : c.args) joined += arg + " ";
    // The joined arguments label each case in a failure message; the empty command line gives an
    // empty label.
    SCOPED_TRACE(joined);
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    // Only a substring is required, so the wording around the message in stderr may change freely.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_TRUE(Show("4820")["faults"].empty()) << "refused commands change nothing";
}

TEST_F(Tool, ShowPrintsEveryFieldOfTheDeviceAsJson) {
  ASSERT_EQ(Run({"plug", "4820", "--strip-model"}).exit_code, 0);
  // A fault with a delay and a single occurrence is set up so that `show` has a non-empty faults
  // array to print.
  ASSERT_EQ(Run({"fault", "4820", "Devcie_Get_Report_Rate_4820", "--result", "0x8000FFFF",
                 "--after", "2", "--times", "1"})
                .exit_code,
            0);
  const ToolRun run = Run({"show", "4820"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const nlohmann::json shown = nlohmann::json::parse(run.out);
  for (const char* key :
       {"family", "vendor_id", "product_id", "plugged", "profile", "keys", "stage_count",
        "current_stage", "stages", "report_rate", "fire_keys", "led", "strip_effects",
        "voice_control", "fire_macros", "macros", "strip_model"}) {
    EXPECT_TRUE(shown.contains(key)) << key;
  }
  EXPECT_EQ(shown["keys"].size(), 3u);
  EXPECT_EQ(shown["keys"][0][0], nlohmann::json({1, 1, 0, 0}));
  EXPECT_EQ(shown["stages"][0]["colour"].size(), 3u);
  EXPECT_TRUE(shown["strip_model"].get<bool>());
  // The stored result compares equal to the signed 32-bit value, the same bits as
  // kUnexpectedResult, which is negative as an int32_t.
  EXPECT_EQ(shown["faults"][0]["result"], static_cast<int32_t>(0x8000FFFFu));

  // The fields differ by family: 4890 has combo_keys and random_time but no strip_effects.
  ASSERT_EQ(Run({"plug", "4890"}).exit_code, 0);
  const nlohmann::json shown4890 = nlohmann::json::parse(Run({"show", "4890"}).out);
  EXPECT_TRUE(shown4890.contains("combo_keys"));
  EXPECT_TRUE(shown4890.contains("random_time"));
  EXPECT_FALSE(shown4890.contains("strip_effects"));

  const ToolRun list = Run({"list"});
  EXPECT_EQ(list.exit_code, 0);
  // The search string has no space after the colon, so it only matches compact JSON output from
  // `list`.
  EXPECT_NE(list.out.find("\"family\":\"4890\""), std::string::npos) << list.out;
}

// After pressing stage 4, `corrupt` clears `configured` and `reset` sets it again; current_stage
// then reads 2 rather than the pressed 4, while strip_model, set at plug time, survives.
TEST_F(Tool, ResetRestoresFactorySettingsAndKeepsTheStripModel) {
  ASSERT_EQ(Run({"plug", "4820", "--strip-model"}).exit_code, 0);
  ASSERT_EQ(Run({"press", "4820", "stage", "4"}).exit_code, 0);
  ASSERT_EQ(Run({"corrupt", "4820"}).exit_code, 0);
  EXPECT_FALSE(Show("4820")["configured"].get<bool>());
  ASSERT_EQ(Run({"reset", "4820"}).exit_code, 0);
  const nlohmann::json shown = Show("4820");
  EXPECT_TRUE(shown["configured"].get<bool>());
  EXPECT_EQ(shown["current_stage"], 2);
  EXPECT_TRUE(shown["strip_model"].get<bool>());
}

}  // namespace
}  // namespace korvane::devsim::testing
