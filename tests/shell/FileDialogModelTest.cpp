// The rules of the file dialogs, on a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "shell/FileDialogModel.h"

namespace korvane::shell {
namespace {

namespace fs = std::filesystem;
using Kind = FileDialogDecision::Kind;

// Fixture: every test gets a new folder from mkdtemp holding one sub-folder and four one-byte
// files. Listings and decisions are then checked against names known in advance.
class FileDialogModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable buffer;
    // that is why it is a std::string passed through data().
    std::string pattern = (fs::temp_directory_path() / "korvane-filedlg-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "sub");
    // The files cover case (A.BIN beside b.bin), a second extension (.hex) and a dot file. The
    // listing test expects the dot file never to appear.
    std::ofstream(root_ / "b.bin") << "x";
    std::ofstream(root_ / "A.BIN") << "x";
    std::ofstream(root_ / "macro.hex") << "x";
    std::ofstream(root_ / ".hidden.bin") << "x";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failing cleanup from throwing out of TearDown.
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(FileDialogModelTest, EntriesListFoldersFirstThenMatchingFiles) {
  // With no filters the listing holds only .bin files: macro.hex and .hidden.bin are left out. The
  // folder comes first, then files sorted without regard to case, so A.BIN comes before b.bin.
  FileDialogModel model(FileDialogMode::kOpen, {}, root_);
  const auto entries = model.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "sub");
  EXPECT_TRUE(entries[0].is_folder);
  EXPECT_EQ(entries[1].name, "A.BIN");
  EXPECT_EQ(entries[2].name, "b.bin");

  FileDialogModel hex(FileDialogMode::kOpen, {{"Bin File", "*.bin"}, {"Macro", "*.hex"}}, root_);
  // Index 1 is the second filter, "*.hex". The list is then the folder followed by macro.hex.
  hex.SetFilterIndex(1);
  ASSERT_EQ(hex.Entries().size(), 2u);
  EXPECT_EQ(hex.Entries()[1].name, "macro.hex");
}

TEST_F(FileDialogModelTest, DecisionsFollowTheDialogRules) {
  struct Case {
    FileDialogMode mode;
    std::string typed;
    Kind kind;
    std::string path;  // relative to the root; empty when refused
  };
  // In Save, a name without an extension gets .bin ("b" becomes b.bin, which exists, so overwrite
  // is asked). A name with its own extension is kept. A missing parent folder or an empty name is
  // refused. In Open the file must exist exactly as typed, so "b" is refused although b.bin
  // exists.
  const std::vector<Case> cases = {
      {FileDialogMode::kSave, "new", Kind::kAccept, "new.bin"},
      {FileDialogMode::kSave, "new.cfg", Kind::kAccept, "new.cfg"},
      {FileDialogMode::kSave, "b.bin", Kind::kAskOverwrite, "b.bin"},
      {FileDialogMode::kSave, "b", Kind::kAskOverwrite, "b.bin"},
      {FileDialogMode::kSave, "missing/x.bin", Kind::kRefuse, ""},
      {FileDialogMode::kSave, "", Kind::kRefuse, ""},
      {FileDialogMode::kSave, "sub", Kind::kShowFolder, "sub"},
      {FileDialogMode::kOpen, "b.bin", Kind::kAccept, "b.bin"},
      {FileDialogMode::kOpen, "b", Kind::kRefuse, ""},
      {FileDialogMode::kOpen, "nothere.bin", Kind::kRefuse, ""},
      {FileDialogMode::kOpen, "sub", Kind::kShowFolder, "sub"},
  };
  for (const auto& c : cases) {
    FileDialogModel model(c.mode, {}, root_);
    const FileDialogDecision decision = model.Decide(c.typed);
    EXPECT_EQ(decision.kind, c.kind) << c.typed;
    // A refusal must carry a reason and its path is not compared. Every other kind must give the
    // root joined with the relative path from the table.
    if (c.kind == Kind::kRefuse) {
      EXPECT_FALSE(decision.reason.empty()) << c.typed;
    } else {
      EXPECT_EQ(decision.path, root_ / c.path) << c.typed;
    }
  }
}

// A save through the macro files' filter appends the extension the open dialog lists.
TEST_F(FileDialogModelTest, SaveAppendsTheExtensionOfTheChosenFilter) {
  FileDialogModel hex(FileDialogMode::kSave, {{"Hex File", "*.hex"}}, root_);
  // A typed extension, even one outside the filter, is kept as it is.
  EXPECT_EQ(hex.Decide("macros").path, root_ / "macros.hex");
  EXPECT_EQ(hex.Decide("macros.txt").path, root_ / "macros.txt");
  FileDialogModel two(FileDialogMode::kSave, {{"Bin File", "*.bin"}, {"Hex File", "*.hex"}}, root_);
  // With two filters, the extension appended is the one of the selected filter, here the second.
  two.SetFilterIndex(1);
  EXPECT_EQ(two.Decide("x").path, root_ / "x.hex");
  // "*.*" names no concrete extension, so the save falls back to .bin, as with no filters at all.
  FileDialogModel any(FileDialogMode::kSave, {{"All", "*.*"}}, root_);
  EXPECT_EQ(any.Decide("x").path, root_ / "x.bin");
}

TEST_F(FileDialogModelTest, NavigationStaysOnReadableFolders) {
  FileDialogModel model(FileDialogMode::kOpen, {}, root_ / "sub");
  // Folder() is compared with the canonical path, so the model is expected to hold the resolved
  // form of the folder it was given.
  EXPECT_EQ(model.Folder(), fs::canonical(root_ / "sub"));
  // Showing a file fails and leaves the current folder unchanged, so the next check still starts
  // from sub.
  EXPECT_FALSE(model.ShowFolder(root_ / "b.bin"));
  EXPECT_TRUE(model.ShowParent());
  EXPECT_EQ(model.Folder(), fs::canonical(root_));
  FileDialogModel missing(FileDialogMode::kOpen, {}, root_ / "nowhere");
  // A start folder that does not exist must still leave the model in some folder, never an empty
  // path.
  EXPECT_FALSE(missing.Folder().empty());
}

// Rules of Matches: case is ignored; a pattern list is split on ';' and the space after it is
// ignored; "*.*" also matches a name with no dot; '?' stands for one character; the whole name
// must match, so a.bin.txt fails; an empty pattern matches nothing.
TEST(FileDialogModel_Match, WildcardsIgnoreCaseAndSplitOnSemicolons) {
  EXPECT_TRUE(FileDialogModel::Matches("a.BIN", "*.bin"));
  EXPECT_TRUE(FileDialogModel::Matches("a.hex", "*.bin; *.hex"));
  EXPECT_TRUE(FileDialogModel::Matches("noext", "*.*"));
  EXPECT_TRUE(FileDialogModel::Matches("ab1.bin", "ab?.bin"));
  EXPECT_FALSE(FileDialogModel::Matches("a.bin.txt", "*.bin"));
  EXPECT_FALSE(FileDialogModel::Matches("a.bin", ""));
}

}  // namespace
}  // namespace korvane::shell
