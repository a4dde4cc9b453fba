// The fonts of the first frame kept for the next start: the list file and opening the fonts
// on a helper thread.
#include "toolkit/sdl/FontPreloadList.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/SdlTestSupport.h"
#include "toolkit/sdl/SdlFontCache.h"

namespace korvane::toolkit::sdl {
namespace {

namespace fs = std::filesystem;

FontInfo Font(const std::string& face, int size, bool bold = false, bool italic = false,
              bool underline = false) {
  FontInfo font;
  font.face_name = face;
  font.size = size;
  font.bold = bold;
  font.italic = italic;
  font.underline = underline;
  return font;
}

void WriteFile(const std::string& path, const std::string& content) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

TEST(FontPreloadList_File, RoundTripKeepsOrderAndStyles) {
  testing::TempDir dir;
  const FontPreloadList list(dir.File("Korvane/first-frame-fonts"));
  EXPECT_TRUE(list.Load().empty());  // no file yet
  const std::vector<FontInfo> fonts = {Font("DejaVu Sans", 14, true), Font("", 12),
                                       Font("微软雅黑", 9, false, true, true)};
  ASSERT_TRUE(list.Save(fonts));
  EXPECT_EQ(list.Load(), fonts);
}

TEST(FontPreloadList_File, SaveKeepsAtMostTheLimitAndSkipsWhatCannotBeStored) {
  testing::TempDir dir;
  const FontPreloadList list(dir.File("first-frame-fonts"));
  std::vector<FontInfo> fonts = {Font("Bad\tFace", 12), Font("Bad\nFace", 12),
                                 Font("Tiny", SdlFontCache::kMinSize - 1)};
  for (int i = 0; i < 20; ++i) fonts.push_back(Font("Face", 10 + i));
  ASSERT_TRUE(list.Save(fonts));
  const std::vector<FontInfo> loaded = list.Load();
  ASSERT_EQ(loaded.size(), FontPreloadList::kMaxFonts);
  EXPECT_EQ(loaded.front(), Font("Face", 10));
  // A file stands where the folder would have to be.
  EXPECT_FALSE(FontPreloadList(dir.File("first-frame-fonts/inside")).Save(fonts));
}

TEST(FontPreloadList_File, DamagedFilesGiveNoFonts) {
  testing::TempDir dir;
  const std::string file = dir.File("first-frame-fonts");
  const std::string head = "korvane-first-frame-fonts 1\n";
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"other header", "korvane-first-frame-fonts 2\nfont\tA\t12\t0\t0\t0\n"},
      {"cut-off line", head + "font\tA\t12\t0\t0"},
      {"size not a number", head + "font\tA\tbig\t0\t0\t0\n"},
      {"size too large", head + "font\tA\t100000\t0\t0\t0\n"},
      {"flag not 0 or 1", head + "font\tA\t12\t0\t7\t0\n"},
      {"missing field", head + "font\tA\t12\t0\t0\n"},
      {"unknown record", head + "face\tA\t12\t0\t0\t0\n"},
      {"too many fonts", head +
                             [] {
                               std::string many;
                               for (size_t i = 0; i <= FontPreloadList::kMaxFonts; ++i)
                                 many += "font\tA\t12\t0\t0\t0\n";
                               return many;
                             }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(file, c.content);
    EXPECT_TRUE(FontPreloadList(file).Load().empty());
  }
  WriteFile(file, head + "font\tA\t12\t0\t0\t0\n");
  EXPECT_EQ(FontPreloadList(file).Load().size(), 1u);  // the well-formed variant is read
}

TEST(SdlFontCache_Preload, OpensFontsAheadAndCountsOnlyFontsInUse) {
  testing::RuntimeGuard runtime;
  ASSERT_TRUE(runtime.ok());
  SdlFontCache cache;
  const FontInfo regular = Font("DejaVu Sans", 13);
  const FontInfo bold = Font("DejaVu Sans", 14, true);
  cache.StartPreload({regular, bold});
  cache.FinishPreload();
  EXPECT_TRUE(cache.UsedFonts().empty());  // preloaded is not used
  // Both requests were looked up by the helper thread.
  EXPECT_EQ(cache.Resolver().FontConfigLookups(), 2);
  TTF_Font* bold_font = cache.Get(bold);
  ASSERT_NE(bold_font, nullptr);
  EXPECT_NE(cache.Get(regular), nullptr);
  EXPECT_EQ(cache.Get(bold), bold_font);
  EXPECT_EQ(cache.Resolver().FontConfigLookups(), 2);  // nothing opened twice
  EXPECT_EQ(cache.UsedFonts(), (std::vector<FontInfo>{bold, regular}));
  // Sizes are kept as clamped, as the next start would ask for them.
  cache.Get(Font("DejaVu Sans", 1000));
  EXPECT_EQ(cache.UsedFonts().back().size, SdlFontCache::kMaxSize);
  EXPECT_GT(cache.MeasureText("Preloaded", regular).cx, 0);
}

TEST(SdlFontCache_Preload, FirstUseStopsTheHelperAndStillGetsItsFont) {
  testing::RuntimeGuard runtime;
  ASSERT_TRUE(runtime.ok());
  SdlFontCache cache;
  std::vector<FontInfo> many;
  for (int size = 8; size < 8 + 12; ++size) many.push_back(Font("DejaVu Sans", size));
  cache.StartPreload(many);
  // Asked for at once: whatever the helper managed, the answer is a usable font, and a
  // font the helper did not reach is opened now.
  const FontInfo last = many.back();
  TTF_Font* font = cache.Get(last);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(TTF_FontHeight(font), TTF_FontHeight(cache.Get(last)));
  EXPECT_EQ(cache.UsedFonts(), (std::vector<FontInfo>{last}));
  cache.Clear();  // closes what either thread opened
  EXPECT_TRUE(cache.UsedFonts().empty());
}

// An open font keeps its file open. A program the process starts (xdg-open for the web
// button) must not inherit those descriptors: each is close-on-exec.
TEST(SdlFontCache_Files, FontFilesAreClosedOnExec) {
  testing::RuntimeGuard runtime;
  ASSERT_TRUE(runtime.ok());
  SdlFontCache cache;
  ASSERT_NE(cache.Get(Font("DejaVu Sans", 13)), nullptr);
  ASSERT_NE(cache.Get(Font("DejaVu Sans", 13, true)), nullptr);
  int font_files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    if (ec || !(target.ends_with(".ttf") || target.ends_with(".otf") ||
                target.ends_with(".ttc"))) {
      continue;
    }
    ++font_files;
    const int fd = std::stoi(entry.path().filename().string());
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
  }
  EXPECT_GE(font_files, 1);
  cache.Clear();
}

}  // namespace
}  // namespace korvane::toolkit::sdl
