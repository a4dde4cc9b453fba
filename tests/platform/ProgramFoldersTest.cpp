// The two layouts of the program's folders, and the refusal to load code from a folder or
// file that another user could change.
#include "platform/ProgramFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Folders.h"
#include "platform/LibraryLoader.h"

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

class TempTree {
 public:
  TempTree() {
    std::string pattern = (fs::temp_directory_path() / "korvane-folders-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempTree() {
    std::error_code ec;
    // A folder made unreadable or writable by a test is put right before it goes.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_directory()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path Folder(const std::string& relative, mode_t mode) const {
    const fs::path folder = path_ / relative;
    fs::create_directories(folder);
    ::chmod(folder.c_str(), mode);
    return folder;
  }

 private:
  fs::path path_;
};

TEST(ProgramFolders_Layout, InstalledWhenTheDataFolderIsBesideBin) {
  TempTree tree;
  const fs::path bin = tree.Folder("prefix/bin", 0755);
  tree.Folder("prefix/share/korvane", 0755);
  const ProgramFolders folders = ProgramFolders::ForExecutableFolder(bin);
  EXPECT_TRUE(folders.Installed());
  EXPECT_EQ(folders.DataFolder(), tree.path() / "prefix/share/korvane");
  EXPECT_EQ(folders.ResourceFolder(), tree.path() / "prefix/share/korvane/res");
  // PREFIX/lib/korvane, or PREFIX/lib/<multiarch>/korvane.
  const std::string libraries = folders.LibraryFolder().string();
  EXPECT_EQ(libraries.rfind((tree.path() / "prefix/lib/").string(), 0), 0u) << libraries;
  EXPECT_EQ(folders.LibraryFolder().filename(), "korvane");
}

TEST(ProgramFolders_Layout, BuildFolderKeepsEverythingBesideTheExecutable) {
  TempTree tree;
  const fs::path bin = tree.Folder("build/bin", 0755);
  const ProgramFolders folders = ProgramFolders::ForExecutableFolder(bin);
  EXPECT_FALSE(folders.Installed());
  EXPECT_EQ(folders.DataFolder(), bin);
  EXPECT_EQ(folders.LibraryFolder(), bin);
}

TEST(ProgramFolders_SafeFolder, OnlyFoldersNoOtherUserCanChange) {
  TempTree tree;
  struct Case {
    const char* folder;
    mode_t parent_mode;
    mode_t mode;
    bool safe;
  } cases[] = {
      {"a/libs", 0755, 0755, true},
      {"b/libs", 0755, 0700, true},
      {"c/libs", 0755, 0775, false},   // the group may write
      {"d/libs", 0755, 0757, false},   // anyone may write
      {"e/libs", 0777, 0755, false},   // anyone may rename it away and put another in place
      {"f/libs", 01777, 0755, true},   // a sticky parent (as /tmp): only we may rename it
      {"g/libs", 0755, 01777, false},  // sticky or not, anyone may add a library to it
  };
  for (const Case& c : cases) {
    const fs::path folder = tree.Folder(c.folder, c.mode);
    ::chmod(folder.parent_path().c_str(), c.parent_mode);
    std::string why;
    EXPECT_EQ(IsFolderSafeToLoadFrom(folder, &why), c.safe) << c.folder << ": " << why;
    if (!c.safe) {
      EXPECT_NE(why.find("other users"), std::string::npos) << why;
    }
  }
  EXPECT_FALSE(IsFolderSafeToLoadFrom(tree.path() / "missing"));
}

TEST(ProgramFolders_SafeFolder, TheLoaderRefusesAWritableFolderOrLibrary) {
  TempTree tree;
  const fs::path folder = tree.Folder("libs", 0755);
  const fs::path library = folder / "libPlatformTestLib.so";
  fs::copy_file(ExecutableFolder() / "libPlatformTestLib.so", library);
  ::chmod(library.c_str(), 0644);
  TrustedFolderLibraryLoader loader(folder);
  std::string error;
  EXPECT_NE(loader.Load("PlatformTestLib.dll", &error), nullptr) << error;

  struct Case {
    mode_t folder_mode;
    mode_t file_mode;
  } refused[] = {{0777, 0644}, {0755, 0666}, {0775, 0644}};
  for (const Case& c : refused) {
    ::chmod(folder.c_str(), c.folder_mode);
    ::chmod(library.c_str(), c.file_mode);
    error.clear();
    EXPECT_EQ(loader.Load("PlatformTestLib.dll", &error), nullptr)
        << std::oct << c.folder_mode << " " << c.file_mode;
    EXPECT_NE(error.find("refusing"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace korvane::platform
