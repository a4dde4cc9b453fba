// The process-wide text table: language files, merge rules and lookup fallbacks.
#include <gtest/gtest.h>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/IQueryControlText.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

// Joins the fixtures folder, fixed at build time, with a file name. Fixture("") yields the folder
// path with a trailing slash, which names no language file.
std::string Fixture(const char* name) {
  return std::string(KORVANE_TOOLKIT_FIXTURES) + "/" + name;
}

// Answers only "*500". For any other id it returns the empty string, and the lookup then falls
// back to the id itself, as the test of "*501" shows.
class AnsweringQuery : public IQueryControlText {
 public:
  std::string QueryControlText(const std::string& id, const std::string&) override {
    return id == "*500" ? "from window" : "";
  }
};

class TextTableTest : public ::testing::Test {
 protected:
  // The text table is one instance for the whole process, so it is emptied before and after each
  // test and no test sees texts left by another.
  void SetUp() override { CResourceManager::GetInstance().ResetTextMap(); }
  void TearDown() override { CResourceManager::GetInstance().ResetTextMap(); }
  CResourceManager& texts_ = CResourceManager::GetInstance();
};

TEST_F(TextTableTest, TextTable_LoadsTextElementsWithoutRegardToCase) {
  ASSERT_TRUE(texts_.LoadLanguage(Fixture("lang_en.xml")));
  EXPECT_EQ(texts_.GetText("*088"), "Korvane");
  EXPECT_EQ(texts_.GetText("*015"), "Control");
  EXPECT_EQ(texts_.GetText("*017"), "Shift");
  EXPECT_FALSE(texts_.HasText("*016"));  // no value attribute
  EXPECT_FALSE(texts_.HasText("*099"));  // not a Text element
}

// Loading a second file merges by id. Ids in both files take the later value, and ids only in the
// first file stay.
TEST_F(TextTableTest, TextTable_LaterLanguageMergesIntoTable) {
  ASSERT_TRUE(texts_.LoadLanguage(Fixture("lang_en.xml")));
  ASSERT_TRUE(texts_.LoadLanguage(Fixture("lang_de.xml")));
  EXPECT_EQ(texts_.GetText("*015"), "Strg");     // replaced
  EXPECT_EQ(texts_.GetText("*088"), "Korvane");  // kept from the first language
}

// A failed load returns false and keeps every text loaded earlier.
TEST_F(TextTableTest, TextTable_MissingOrBrokenFileLeavesTableUnchanged) {
  ASSERT_TRUE(texts_.LoadLanguage(Fixture("lang_en.xml")));
  EXPECT_FALSE(texts_.LoadLanguage(Fixture("lang_broken.xml")));
  EXPECT_FALSE(texts_.LoadLanguage(Fixture("no_such_language.xml")));
  EXPECT_FALSE(texts_.LoadLanguage(Fixture("")));
  EXPECT_EQ(texts_.GetText("*015"), "Control");
}

// The lookup order is the table, then the window's query object, then the id itself.
TEST_F(TextTableTest, TextTable_LookupFallsBackToWindowThenToId) {
  AnsweringQuery query;
  texts_.SetText("*500", "from table");
  EXPECT_EQ(texts_.GetText("*500", &query), "from table");
  texts_.ResetTextMap();
  EXPECT_EQ(texts_.GetText("*500", &query), "from window");
  EXPECT_EQ(texts_.GetText("*501", &query), "*501");
  EXPECT_EQ(texts_.GetText("*501"), "*501");
}

// With resourcetext set, the label's text is looked up each time it is read. Loading a language
// after the window is built therefore changes what GetText returns, while the raw text keeps the
// id.
TEST_F(TextTableTest, TextTable_ResourceTextIsLookedUpWhenShown) {
  TestDriver driver;
  TestWindow window(R"(<Window size="100,50"><VerticalLayout>
      <Label name="title" text="*088" resourcetext="true"/>
      <Label name="raw" text="*088"/></VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  CControlUI* title = driver.Find(window, "title");
  EXPECT_EQ(title->GetText(), "*088");
  ASSERT_TRUE(texts_.LoadLanguage(Fixture("lang_en.xml")));
  EXPECT_EQ(title->GetText(), "Korvane");
  EXPECT_EQ(title->GetRawText(), "*088");
  EXPECT_EQ(driver.Find(window, "raw")->GetText(), "*088");
}

}  // namespace
}  // namespace korvane::toolkit
