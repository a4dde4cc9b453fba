// korvane-macro run as a program: build and show round trip, errors with line numbers,
// nothing written on a refused input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/macros/TempFolder.h"

namespace korvane::macros {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ToolFixture : public ::testing::Test {
 protected:
  // Arguments are paths inside the temporary folder and fixed words, quoted for the
  // shell that std::system starts.
  ToolRun Tool(const std::string& args) {
    const fs::path out = temp_ / "stdout.txt";
    const fs::path err = temp_ / "stderr.txt";
    const std::string command = std::string("'") + KORVANE_MACRO_TOOL + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = temp_ / name;
    std::ofstream(path) << text;
    return path;
  }
  std::string Q(const fs::path& path) { return "'" + path.string() + "'"; }

  TempFolder temp_;
};

TEST_F(ToolFixture, BuildThenShow_GivesTheTextBack) {
  const std::string body =
      "macro \"Reload\"\n  loop 2\n  press key R\n  pause 40\n  release key R\n"
      "\nmacro \"Burst\"\n  loop stop\n  press mouse left\n  move 0 4\n  release mouse left\n";
  const fs::path in = Write("in.txt", body);
  const fs::path hex = temp_ / "out.hex";
  const ToolRun build = Tool("build --family 4890 " + Q(in) + " " + Q(hex));
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(fs::file_size(hex), 2u * 504u);
  const ToolRun show = Tool("show --family 4890 " + Q(hex));
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_EQ(show.out, "# korvane-macro, family 4890\n\n" + body);
}

// A shared ".hex" file may name a macro with a terminal escape sequence (clear the screen,
// ring the bell). show prints it escaped, and what it prints builds the same file again.
TEST_F(ToolFixture, Show_PrintsControlCharactersOfNamesEscaped) {
  const fs::path in =
      Write("evil.txt", "macro \"Ev\x1b[2J\x07\"\n  press key A\n  release key A\n");
  const fs::path hex = temp_ / "evil.hex";
  ASSERT_EQ(Tool("build --family 4820 " + Q(in) + " " + Q(hex)).status, 0);

  const ToolRun show = Tool("show --family 4820 " + Q(hex));
  ASSERT_EQ(show.status, 0) << show.err;
  EXPECT_EQ(show.out.find('\x1b'), std::string::npos) << show.out;
  EXPECT_EQ(show.out.find('\x07'), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("macro \"Ev\\x1b[2J\\x07\"\n"), std::string::npos) << show.out;

  const fs::path again_text = Write("again.txt", show.out);
  const fs::path again = temp_ / "again.hex";
  ASSERT_EQ(Tool("build --family 4820 " + Q(again_text) + " " + Q(again)).status, 0);
  EXPECT_EQ(ReadBytes(again), ReadBytes(hex));
}

TEST_F(ToolFixture, Build_ReportsLineAndWritesNothing) {
  const fs::path in = Write("bad.txt", "macro \"A\"\n  press key A\n  move 1 999\n");
  const fs::path hex = temp_ / "bad.hex";
  const ToolRun run = Tool("build --family 4820 " + Q(in) + " " + Q(hex));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("bad.txt:3: movement 999 is out of range -128 to 127"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(hex));
}

TEST_F(ToolFixture, Build_RefusedInputLeavesAnExistingFileAlone) {
  const fs::path hex = temp_ / "keep.hex";
  std::ofstream(hex) << "old";
  const fs::path in = Write("bad.txt", "macro \"A\"\n  dance\n");
  EXPECT_EQ(Tool("build --family 27Q " + Q(in) + " " + Q(hex)).status, 1);
  EXPECT_EQ(Slurp(hex), "old");
}

// A file holds no more macros than the program reads back: a 27Q Driver file 100.
TEST_F(ToolFixture, Build_RefusesMoreMacrosThanAFileIsReadBackWith) {
  std::string text;
  for (int i = 0; i < 101; ++i) text += "macro \"M" + std::to_string(i) + "\"\n  press key A\n";
  const fs::path in = Write("many.txt", text);
  const fs::path hex = temp_ / "many.hex";
  const ToolRun run = Tool("build --family 27Q_Driver " + Q(in) + " " + Q(hex));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("101 macros; a file of this family is read back with at most 100"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(hex));
}

TEST_F(ToolFixture, Show_PrintsShippedStyleFile) {
  // A 27Q record written by hand (name "Q", the worked example), one without a name,
  // then 5 stray bytes.
  std::vector<std::uint8_t> file(256, 0);
  file[1] = 'Q';
  const std::uint8_t data[] = {0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF};
  std::copy(std::begin(data), std::end(data), file.begin() + 32);
  file.resize(512, 0);  // a second record without a name
  file.resize(517, 0xEE);
  testing::WriteBytes(temp_ / "q.hex", file);
  const ToolRun run = Tool("show --family 27q " + Q(temp_ / "q.hex"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "# korvane-macro, family 27Q\n\nmacro \"Q\"\n  loop 1\n  end stop\n  press key A\n"
            "\n# 1 record without a name skipped\n"
            "\n# 5 bytes after the last whole record ignored\n");
}

TEST_F(ToolFixture, Usage_ErrorsExitNonZero) {
  EXPECT_EQ(Tool("").status, 2);
  EXPECT_EQ(Tool("show --family 9999 x.hex").status, 2);
  EXPECT_EQ(Tool("show 4820 x.hex").status, 2);
  EXPECT_EQ(Tool("show --family 4820 " + Q(temp_ / "missing.hex")).status, 1);
}

}  // namespace
}  // namespace korvane::macros
