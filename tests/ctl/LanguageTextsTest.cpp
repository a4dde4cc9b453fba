// korvane-ctl reads its language file as the window program does: a regular file of sane size
// only, so a FIFO or a device put in its place fails at once instead of holding the command.
#include "ctl/LanguageTexts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

namespace korvane::ctl {
namespace {

namespace fs = std::filesystem;

class LanguageTextsTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so pattern ends up naming a fresh folder unique to this
  // test.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-ctl-lang-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(LanguageTextsTest, Load_ReadsTheTextsOfARegularFile) {
  const fs::path file = root_ / "English.xml";
  std::ofstream(file) << "<Language><Text id=\"*095\" value=\"Disabled\"/></Language>";
  LanguageTexts texts;
  ASSERT_TRUE(texts.Load(file));
  EXPECT_EQ(texts.Lookup()("*095"), "Disabled");
  // An id absent from the file comes back as the id itself, so an unloaded text stays visible as
  // "*096".
  EXPECT_EQ(texts.Lookup()("*096"), "*096");
}

TEST_F(LanguageTextsTest, Load_RefusesFifoDeviceFolderAndOversizedFile) {
  const fs::path file = root_ / "English.xml";
  struct Case {
    const char* what;
    std::function<bool()> make;
  } cases[] = {
      {"fifo", [&] { return mkfifo(file.c_str(), 0600) == 0; }},
      {"/dev/zero", [&] { return symlink("/dev/zero", file.c_str()) == 0; }},
      {"folder", [&] { return fs::create_directory(file); }},
      {"oversized",
       [&] {
         std::ofstream out(file);
         out << "<Language><Text id=\"*095\" value=\"" << std::string(17u << 20, 'x')
             << "\"/></Language>";
         return out.good();
       }},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    // Removes whatever the previous case left at the path; remove_all also handles the folder
    // case.
    fs::remove_all(file, ec);
    ASSERT_TRUE(c.make()) << c.what;
    LanguageTexts texts;
    // The load runs on its own thread so that an open blocking on the FIFO cannot hang the test
    // run itself.
    auto loading = std::async(std::launch::async, [&] { return texts.Load(file); });
    if (loading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      const int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK);  // free the waiting open
      if (writer >= 0) close(writer);
      // Waiting here keeps texts and file alive until the freed load returns, since the lambda
      // holds references to both.
      loading.wait();
      ADD_FAILURE() << c.what << ": the load waited";
      continue;
    }
    EXPECT_FALSE(loading.get()) << c.what;
    // After a refused load, lookups still fall back to the id, so no text was read.
    EXPECT_EQ(texts.Lookup()("*095"), "*095") << c.what;
  }
}

}  // namespace
}  // namespace korvane::ctl
