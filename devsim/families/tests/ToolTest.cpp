// The korvane-devsim executable on the 27Q, 27Q Driver and K58 families: plug, show,
// press, fault, corrupt, reset and unplug, as a person or a script would use them.
#include <stdio.h>
#include <sys/wait.h>

#include <string>

#include "devsim/families/tests/Fixture27QK58.h"

namespace korvane::devsim::testing {
namespace {

// exit_code stays -1 when popen fails or the tool ends without exiting normally, for example by a
// signal; output holds stdout and stderr together.
struct ToolRun {
  int exit_code = -1;
  std::string output;
};

// Runs the tool from the bin folder; the simulator folder comes from the environment.
ToolRun RunTool(const std::string& arguments) {
  ToolRun run;
  // The command goes through the shell, so arguments are split on spaces, and 2>&1 puts the tool's
  // error messages into output where the assertions can search them.
  const std::string command = (BinFolder() / "korvane-devsim").string() + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // A tool ended by a signal reports -1, which no expected exit code matches.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

nlohmann::json ShowWithTool(const std::string& family) {
  const ToolRun run = RunTool("show " + family);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // With exceptions off, output that is not JSON gives a discarded value instead of throwing; the
  // exit-code check above prints the raw output.
  return nlohmann::json::parse(run.output, nullptr, /*allow_exceptions=*/false);
}

TEST_F(Devsim27QK58Test, Tool_DrivesTheThreeFamilies) {
  for (const std::string family : {"k58", "27q", "27q-driver"}) {
    SCOPED_TRACE(family);
    ASSERT_EQ(RunTool("plug " + family).exit_code, 0);
    const nlohmann::json shown = ShowWithTool(family);
    EXPECT_EQ(shown["family"], family);
    EXPECT_EQ(shown["vendor_id"], kVendorId);
    EXPECT_TRUE(shown["present"].get<bool>());

    EXPECT_EQ(RunTool("press " + family + " profile 2").exit_code, 0);
    // Pressing profile 2 is expected to read back as 1: k58 reports it as profile_index, the 27Q
    // families as key_mode.
    EXPECT_EQ(ShowWithTool(family)[family == "k58" ? "profile_index" : "key_mode"], 1);
    EXPECT_EQ(RunTool("corrupt " + family).exit_code, 0);
    EXPECT_FALSE(ShowWithTool(family)["configured"].get<bool>());
    EXPECT_EQ(RunTool("reset " + family).exit_code, 0);
    const nlohmann::json reset = ShowWithTool(family);
    EXPECT_TRUE(reset["configured"].get<bool>());
    EXPECT_EQ(reset[family == "k58" ? "profile_index" : "key_mode"], 0);
    EXPECT_EQ(RunTool("unplug " + family).exit_code, 0);
    EXPECT_FALSE(ShowWithTool(family)["plugged"].get<bool>());
  }
  // Both fault forms must be accepted, one limited by --times and one with an explicit --result,
  // before show lists the k58 fault.
  EXPECT_EQ(RunTool("fault 27q-driver Device_WriteLedCPIData_27Q_Driver --times 1").exit_code, 0);
  EXPECT_EQ(RunTool("fault k58 Device_WriteMacroData --result -1").exit_code, 0);
  EXPECT_EQ(ShowWithTool("k58")["faults"][0]["result"], -1);
  const ToolRun wrong = RunTool("fault 27q Device_WriteLedCPIData_27Q_Driver");
  // Exit code 1 means the control refused an entry point that only the 27Q Driver family has; a
  // command-line error would give 2.
  EXPECT_EQ(wrong.exit_code, 1);
  EXPECT_NE(wrong.output.find("no entry point"), std::string::npos) << wrong.output;
  const ToolRun stage = RunTool("press k58 stage 1");
  // "stage 1" passes argument parsing, so exit code 1, not 2, shows the k58 simulation itself
  // refused it.
  EXPECT_EQ(stage.exit_code, 1);
}

}  // namespace
}  // namespace korvane::devsim::testing
