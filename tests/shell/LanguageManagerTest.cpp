// Language file names come from the skin's user data: a name that would leave the
// language folder is refused and the text table stays as it was.
#include "shell/LanguageManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::shell {
namespace {

namespace fs = std::filesystem;

class TitleWindow : public toolkit::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "LanguageTest"; }
  std::string GetSkinFolder() override { return ""; }
  std::string GetSkinFile() override {
    return "<Window size=\"200,100\"><VerticalLayout/></Window>";
  }
};

void WriteLanguage(const fs::path& file, const std::string& title) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "<Language><Text id=\"*088\" value=\"" << title << "\"/></Language>";
}

class LanguageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-language-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    // The skin folder holds the language folder; a file beside the skin folder and one in
    // a sub-folder of the language folder are what a crafted name could reach.
    WriteLanguage(root_ / "skin" / "Languages" / "English.xml", "Korvane");
    WriteLanguage(root_ / "outside.xml", "escaped");
    WriteLanguage(root_ / "skin" / "Languages" / "sub" / "nested.xml", "nested");
    toolkit::CPaintManagerUI::SetResourcePath((root_ / "skin").string() + "/");
    toolkit::CResourceManager::GetInstance().ResetTextMap();
    window_.Create(toolkit::kNullWindow, "LanguageTest", toolkit::kWindowPopup, {0, 0, 200, 100});
  }
  void TearDown() override {
    if (window_.IsWindow()) window_.DestroyWindow();
    toolkit::CResourceManager::GetInstance().ResetTextMap();
    toolkit::CPaintManagerUI::ResetLoopState();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  toolkit::TestDriver driver_;
  TitleWindow window_;
  fs::path root_;
};

TEST_F(LanguageManagerTest, ApplyLanguage_NamesThatLeaveTheFolderAreRefused) {
  LanguageManager languages(window_);
  ASSERT_TRUE(languages.ApplyLanguage("English.xml"));
  ASSERT_EQ(window_.GetWindowText(), "Korvane");

  const std::string absolute = (root_ / "outside.xml").string();
  for (const std::string& name :
       {std::string("../../outside.xml"), std::string("..\\..\\outside.xml"), absolute,
        std::string("sub/nested.xml"), std::string("sub\\nested.xml"), std::string(".."),
        std::string("")}) {
    EXPECT_FALSE(languages.ApplyLanguage(name)) << name;
    EXPECT_EQ(toolkit::CResourceManager::GetInstance().GetText("*088"), "Korvane") << name;
    EXPECT_EQ(window_.GetWindowText(), "Korvane") << name;
  }
}

}  // namespace
}  // namespace korvane::shell
