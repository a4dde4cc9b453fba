// The file of font lookup answers kept between runs: hits, stale and damaged files, atomic
// writing, and the resolver answering from it without asking fontconfig.
#include "toolkit/sdl/FontPathCache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/platform/TestSupport.h"
#include "tests/tools/SdlTestSupport.h"
#include "toolkit/sdl/CacheFile.h"
#include "toolkit/sdl/FontConfigResolver.h"

namespace korvane::toolkit::sdl {
namespace {

namespace fs = std::filesystem;

// Truncates and writes in binary mode, so the bytes land exactly as given.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using korvane::platform::testing::ScopedEnv;

class FontPathCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    font_ = dir_.File("Face.ttf");  // the cache only looks at the file's size and time
    WriteFile(font_, "not really a font");
    file_ = dir_.File("cache/Korvane/font-paths");
  }
  // The index is 2 rather than 0, so the round trip shows that the index is stored.
  ResolvedFont Answer(bool synthetic_bold = false) const {
    ResolvedFont font;
    font.path = font_;
    font.index = 2;
    font.synthetic_bold = synthetic_bold;
    font.found = true;
    return font;
  }
  // A cache with one stored and saved answer for ("Face", bold).
  void SaveOne() {
    FontPathCache cache(file_, "stamp-1");
    ASSERT_TRUE(cache.Store("Face", true, false, Answer(true)));
    ASSERT_TRUE(cache.Save());
  }

  testing::TempDir dir_;
  std::string font_;
  std::string file_;
};

TEST_F(FontPathCacheTest, Hit_AnswerComesBackFromTheFile) {
  SaveOne();
  FontPathCache cache(file_, "stamp-1");
  ASSERT_TRUE(cache.Load());
  EXPECT_EQ(cache.Size(), 1u);
  const std::optional<ResolvedFont> found = cache.Find("Face", true, false);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->path, font_);
  EXPECT_EQ(found->index, 2);
  EXPECT_TRUE(found->synthetic_bold);
  EXPECT_FALSE(found->synthetic_italic);
  EXPECT_TRUE(found->found);
  // Another style of the same face is another request.
  EXPECT_FALSE(cache.Find("Face", false, false).has_value());
  EXPECT_FALSE(cache.Find("Other", true, false).has_value());
}

TEST_F(FontPathCacheTest, Stale_ChangedOrRemovedFontFileIsAMiss) {
  struct Case {
    const char* name;
    void (*change)(const std::string& font);
  };
  const Case cases[] = {
      {"other size", [](const std::string& f) { WriteFile(f, "a longer replacement font file"); }},
      {"other time",
       [](const std::string& f) {
         // The access time is left alone and only the modification time is set, so the size stays
         // the same and only the time differs.
         const timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
         utimensat(AT_FDCWD, f.c_str(), times, 0);
       }},
      {"removed", [](const std::string& f) { fs::remove(f); }},
      {"now a folder",
       [](const std::string& f) {
         fs::remove(f);
         fs::create_directory(f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all also clears the folder left by the "now a folder" case. The font is rewritten and
    // saved anew, so each case starts from an entry that matches the file.
    fs::remove_all(font_);
    WriteFile(font_, "not really a font");
    SaveOne();
    c.change(font_);
    FontPathCache cache(file_, "stamp-1");
    ASSERT_TRUE(cache.Load());
    EXPECT_FALSE(cache.Find("Face", true, false).has_value());
  }
}

// A file written under another stamp is ignored as a whole: Load fails and no entries are taken.
TEST_F(FontPathCacheTest, Stamp_OtherConfigurationIgnoresTheWholeFile) {
  SaveOne();
  FontPathCache cache(file_, "stamp-2");
  EXPECT_FALSE(cache.Load());
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_FALSE(cache.Find("Face", true, false).has_value());
}

// Each case breaks one thing in a file otherwise like head plus good_entry. Every case must fail
// to load and leave the cache empty.
TEST_F(FontPathCacheTest, Corrupt_DamagedFilesAreIgnored) {
  const std::string good_entry =
      "entry\tFace\t1\t0\t" + font_ + "\t0\t0\t0\t" + std::to_string(1) + "\t17\n";
  const std::string head = "korvane-font-paths 1\nstamp\tstamp-1\n";
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"header only", "korvane-font-paths 1\n"},
      {"other header", "korvane-font-paths 9\nstamp\tstamp-1\n" + good_entry},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
      {"cut-off last line", head + good_entry.substr(0, good_entry.size() - 4)},
      {"flag not 0 or 1", head + "entry\tFace\t2\t0\t" + font_ + "\t0\t0\t0\t1\t17\n"},
      {"index not a number", head + "entry\tFace\t1\t0\t" + font_ + "\tx\t0\t0\t1\t17\n"},
      {"negative index", head + "entry\tFace\t1\t0\t" + font_ + "\t-1\t0\t0\t1\t17\n"},
      {"relative path", head + "entry\tFace\t1\t0\tFace.ttf\t0\t0\t0\t1\t17\n"},
      {"missing field", head + "entry\tFace\t1\t0\t" + font_ + "\t0\t0\t0\t1\n"},
      {"extra field", head + "entry\tFace\t1\t0\t" + font_ + "\t0\t0\t0\t1\t17\t9\n"},
      {"unknown record", head + "font\tFace\n"},
      {"too large", head + std::string(FontPathCache::kMaxFileBytes, '#') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(fs::path(file_).parent_path());
    WriteFile(file_, c.content);
    FontPathCache cache(file_, "stamp-1");
    EXPECT_FALSE(cache.Load());
    EXPECT_EQ(cache.Size(), 0u);
  }
  // The well-formed variant of the same file is read, so the cases above fail for their fault.
  WriteFile(file_, head + good_entry);
  FontPathCache cache(file_, "stamp-1");
  EXPECT_TRUE(cache.Load());
  EXPECT_EQ(cache.Size(), 1u);
}

// Refused answers are those not found, those with a relative path, those whose font file is
// missing, face names holding a tab or a newline, and names longer than kMaxFaceBytes. The size
// check shows that nothing was stored.
TEST_F(FontPathCacheTest, Store_RefusesAnswersThatCannotBeCheckedOrWritten) {
  FontPathCache cache(file_, "stamp-1");
  ResolvedFont missing = Answer();
  missing.found = false;
  ResolvedFont relative = Answer();
  relative.path = "Face.ttf";
  ResolvedFont gone = Answer();
  gone.path = dir_.File("gone.ttf");
  EXPECT_FALSE(cache.Store("Face", false, false, missing));
  EXPECT_FALSE(cache.Store("Face", false, false, relative));
  EXPECT_FALSE(cache.Store("Face", false, false, gone));
  EXPECT_FALSE(cache.Store("Fa\tce", false, false, Answer()));
  EXPECT_FALSE(cache.Store("Face\nentry", false, false, Answer()));
  EXPECT_FALSE(
      cache.Store(std::string(FontPathCache::kMaxFaceBytes + 1, 'a'), false, false, Answer()));
  EXPECT_EQ(cache.Size(), 0u);
  // A UTF-8 face name is fine and survives the round trip.
  ASSERT_TRUE(cache.Store("微软雅黑 Ünïcode", false, true, Answer()));
  ASSERT_TRUE(cache.Save());
  FontPathCache again(file_, "stamp-1");
  ASSERT_TRUE(again.Load());
  EXPECT_TRUE(again.Find("微软雅黑 Ünïcode", false, true).has_value());
}

// The folder holds only "font-paths" after Save. The reread gives 2 entries: the one loaded from
// the file and the one stored since.
TEST_F(FontPathCacheTest, Save_ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  SaveOne();
  FontPathCache cache(file_, "stamp-1");
  ASSERT_TRUE(cache.Load());
  ASSERT_TRUE(cache.Store("Second", false, false, Answer()));
  ASSERT_TRUE(cache.Save());
  const fs::path folder = fs::path(file_).parent_path();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "font-paths") << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 1);
  FontPathCache again(file_, "stamp-1");
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Size(), 2u);
}

TEST_F(FontPathCacheTest, Save_FailureKeepsTheOldFileAndCleansUp) {
  SaveOne();
  const std::string before = ReadFile(file_);
  // The cache file's name is taken by a folder elsewhere: the rename must fail.
  const std::string blocked = dir_.File("blocked");
  fs::create_directories(blocked + "/font-paths/inside");
  FontPathCache cache(blocked + "/font-paths", "stamp-1");
  ASSERT_TRUE(cache.Store("Face", false, false, Answer()));
  EXPECT_FALSE(cache.Save());
  for (const auto& entry : fs::directory_iterator(blocked)) {
    EXPECT_EQ(entry.path().filename(), "font-paths") << "left behind: " << entry.path();
  }
  // A folder that cannot be made (a file is in the way).
  FontPathCache nowhere(font_ + "/sub/font-paths", "stamp-1");
  ASSERT_TRUE(nowhere.Store("Face", false, false, Answer()));
  EXPECT_FALSE(nowhere.Save());
  EXPECT_EQ(ReadFile(file_), before);
}

TEST(CacheFile_Locations, FolderFollowsXdgCacheHome) {
  {
    ScopedEnv cache("XDG_CACHE_HOME", "/tmp/xdg-cache");
    EXPECT_EQ(CacheFile::Folder(), "/tmp/xdg-cache/Korvane");
  }
  {
    // A relative XDG_CACHE_HOME is not used; the folder falls back to .cache under HOME.
    ScopedEnv cache("XDG_CACHE_HOME", "relative/cache");
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(CacheFile::Folder(), "/home/someone/.cache/Korvane");
  }
  {
    ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    // With neither variable set, the folder is the empty string.
    EXPECT_EQ(CacheFile::Folder(), "");
  }
}

// The stamp is the same across calls with nothing changed. It changes when a fonts folder appears
// under XDG_DATA_HOME and when FONTCONFIG_FILE is set.
TEST(FontPathCache_Locations, StampChangesWhenUserFontsOrFontconfigEnvironmentChange) {
  testing::TempDir dir;
  ScopedEnv data("XDG_DATA_HOME", dir.Path());
  ScopedEnv file("FONTCONFIG_FILE", std::nullopt);
  const std::string before = FontPathCache::ConfigurationStamp();
  EXPECT_EQ(FontPathCache::ConfigurationStamp(), before);
  fs::create_directory(dir.File("fonts"));  // the user's first own font folder
  const std::string with_fonts = FontPathCache::ConfigurationStamp();
  EXPECT_NE(with_fonts, before);
  ScopedEnv other("FONTCONFIG_FILE", "/elsewhere/fonts.conf");
  EXPECT_NE(FontPathCache::ConfigurationStamp(), with_fonts);
}

// The first resolver has no file to read and asks fontconfig for both requests. The file exists
// once that resolver is gone. The second resolver answers both requests from the file with no
// lookups, and a new style of the same face is a new key that costs one lookup.
TEST(FontConfigResolver_CacheFile, SecondRunAnswersWithoutFontconfig) {
  testing::TempDir dir;
  const std::string file = dir.File("Korvane/font-paths");
  ResolvedFont first_answer;
  {
    FontConfigResolver resolver;
    EXPECT_FALSE(resolver.UseCacheFile(file));
    EXPECT_FALSE(resolver.HasCachedAnswers());
    first_answer = resolver.Resolve("DejaVu Sans", true, false);
    ASSERT_TRUE(first_answer.found);
    resolver.Resolve("No Such Face Anywhere", false, false);  // falls back, also kept
    EXPECT_EQ(resolver.FontConfigLookups(), 2);
  }
  ASSERT_TRUE(fs::exists(file));
  FontConfigResolver resolver;
  EXPECT_TRUE(resolver.UseCacheFile(file));
  EXPECT_TRUE(resolver.HasCachedAnswers());
  const ResolvedFont again = resolver.Resolve("DejaVu Sans", true, false);
  EXPECT_EQ(again.path, first_answer.path);
  EXPECT_EQ(again.synthetic_bold, first_answer.synthetic_bold);
  EXPECT_TRUE(resolver.Resolve("No Such Face Anywhere", false, false).found);
  EXPECT_EQ(resolver.FontConfigLookups(), 0);
  // A request not seen before still goes to fontconfig.
  EXPECT_TRUE(resolver.Resolve("DejaVu Sans", false, true).found);
  EXPECT_EQ(resolver.FontConfigLookups(), 1);
}

// The entry records the size of a 1-byte file. Rewriting the file makes the entry stale, so the
// resolver asks fontconfig once, and the file already holds the new path when it is read again.
TEST(FontConfigResolver_CacheFile, StaleEntryIsAskedAgainAndRewritten) {
  testing::TempDir dir;
  const std::string file = dir.File("font-paths");
  // An entry naming a font file whose size no longer matches.
  const std::string fake = dir.File("fake.ttf");
  WriteFile(fake, "x");
  {
    FontPathCache cache(file, FontPathCache::ConfigurationStamp());
    ResolvedFont font;
    font.path = fake;
    font.found = true;
    ASSERT_TRUE(cache.Store("DejaVu Sans", false, false, font));
    ASSERT_TRUE(cache.Save());
  }
  WriteFile(fake, "changed");
  FontConfigResolver resolver;
  ASSERT_TRUE(resolver.UseCacheFile(file));
  const ResolvedFont font = resolver.Resolve("DejaVu Sans", false, false);
  EXPECT_EQ(resolver.FontConfigLookups(), 1);
  ASSERT_TRUE(font.found);
  EXPECT_NE(font.path, fake);
  FontPathCache reread(file, FontPathCache::ConfigurationStamp());
  ASSERT_TRUE(reread.Load());
  ASSERT_TRUE(reread.Find("DejaVu Sans", false, false).has_value());
  EXPECT_EQ(reread.Find("DejaVu Sans", false, false)->path, font.path);
}

}  // namespace
}  // namespace korvane::toolkit::sdl
