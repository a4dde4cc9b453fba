// Start-up knowledge kept between runs, end to end: korvane-sdldemo under Xvfb with a
// private cache folder learns its fonts on the first start and reuses them afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/TestSupport.h"
#include "tests/tools/SdlTestSupport.h"
#include "tests/tools/XvfbServer.h"
#include "toolkit/sdl/FontPreloadList.h"

namespace korvane::toolkit::sdl {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

using korvane::platform::testing::ScopedEnv;

long long ModifiedNs(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

TEST(SdlDemo_CacheFolder, FirstStartLearnsFontsLaterStartsReuseThem) {
  tools::testing::XvfbServer xvfb;
  if (!xvfb.Running()) GTEST_SKIP() << "Xvfb cannot start: " << xvfb.Error();
  testing::TempDir dir;
  ScopedEnv cache("XDG_CACHE_HOME", dir.Path());
  const std::vector<std::string> demo = {
      KORVANE_SDLDEMO_BIN,
      "--skin",
      std::string(KORVANE_SOURCE_DIR) + "/tools/skins/demo_main.xml",
      "--resource-dir",
      std::string(KORVANE_SOURCE_DIR) + "/res/Skin",
      "--first-frame"};
  std::string output;
  ASSERT_EQ(xvfb.Run(demo, &output), 0) << output;
  EXPECT_NE(output.find("first-frame "), std::string::npos) << output;

  const std::string paths = dir.File("Korvane/font-paths");
  const std::string fonts = dir.File("Korvane/first-frame-fonts");
  const std::vector<FontInfo> learnt = FontPreloadList(fonts).Load();
  // The demo skin draws with DejaVu Sans in four sizes, two of them bold.
  ASSERT_EQ(learnt.size(), 4u);
  for (const FontInfo& font : learnt) EXPECT_EQ(font.face_name, "DejaVu Sans");
  EXPECT_TRUE(fs::exists(paths));

  // The next start finds the same fonts and rewrites neither file.
  const long long paths_time = ModifiedNs(paths);
  const long long fonts_time = ModifiedNs(fonts);
  ASSERT_EQ(xvfb.Run(demo, &output), 0) << output;
  EXPECT_NE(output.find("first-frame "), std::string::npos) << output;
  EXPECT_EQ(ModifiedNs(paths), paths_time);
  EXPECT_EQ(ModifiedNs(fonts), fonts_time);
  EXPECT_EQ(FontPreloadList(fonts).Load(), learnt);

  // A damaged list is not trusted; the start still works and writes a good one.
  WriteFile(fonts, "garbage");
  ASSERT_EQ(xvfb.Run(demo, &output), 0) << output;
  EXPECT_EQ(FontPreloadList(fonts).Load(), learnt);
}

}  // namespace
}  // namespace korvane::toolkit::sdl
