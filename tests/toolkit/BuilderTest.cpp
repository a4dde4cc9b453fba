// Skin builder: case rules, includes, default lists, fonts, the custom control factory and
// skins that are broken or missing.
#include <gtest/gtest.h>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/INotifyUI.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { CPaintManagerUI::SetResourcePath(KORVANE_TOOLKIT_FIXTURES); }
  void TearDown() override { CPaintManagerUI::SetResourcePath(""); }
  TestDriver driver_;
};

TEST_F(BuilderTest, Builder_ElementAndAttributeNamesIgnoreCase) {
  // Element and attribute names appear here in mixed case on purpose. The Size attribute is what
  // the window rect checks at the end of the test rely on.
  TestWindow window(R"(<WINDOW Size="200,100"><verticallayout NAME="Root">
      <BUTTON Name="OK_Button" TEXT="Go" Height="24"/>
      <oPtIoN name="opt" SELECTED="TRUE"/>
    </verticallayout></WINDOW>)");
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  // The lookup names ("ok_button", "OPT", "option") differ in case from the skin, so finding them
  // proves that lookup also ignores case.
  auto* button = driver_.FindAs<CButtonUI>(window, "ok_button", "Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetText(), "Go");
  EXPECT_EQ(button->GetFixedHeight(), 24);
  EXPECT_EQ(driver_.Find(window, "OK_BUTTON"), button);  // lookup by name ignores case too
  auto* option = driver_.FindAs<COptionUI>(window, "OPT", "option");
  ASSERT_NE(option, nullptr);
  EXPECT_TRUE(option->IsSelected());
  EXPECT_EQ(window.GetWindowRect().Width(), 200);
  EXPECT_EQ(window.GetWindowRect().Height(), 100);
}

TEST_F(BuilderTest, Builder_IncludesFragmentsWithFontsDefaultsAndCount) {
  TestWindow window("include_main.xml");
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  auto* root = driver_.FindAs<CVerticalLayoutUI>(window, "root", "VerticalLayout");
  ASSERT_NE(root, nullptr);
  // Two copies of the row, then the button that follows the include.
  ASSERT_EQ(root->GetCount(), 3);
  EXPECT_EQ(root->GetItemAt(2)->GetName(), "after_include");
  // Font index 3 is expected to be registered by the included fragment, not by the main skin.
  const FontInfo* font = window.GetPaintManager().GetFontInfo(3);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->face_name, "Included Face");
  EXPECT_EQ(font->size, 15);
  EXPECT_TRUE(font->bold);
  // The default list of the fragment applies to labels built after it.
  auto* label = driver_.FindAs<CLabelUI>(window, "row_label", "Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetTextColor(), 0xFF112233u);
}

// A fragment that includes itself must not recurse without end. Create still returns the
// fragment's root, named selfish. It is built on a bare manager with no window, so the test owns
// it through unique_ptr.
TEST_F(BuilderTest, Builder_SelfIncludingFragmentStops) {
  CPaintManagerUI manager;
  CDialogBuilder builder;
  std::unique_ptr<CControlUI> root(builder.Create("include_self.xml", nullptr, &manager));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "selfish");
}

TEST_F(BuilderTest, Builder_DefaultListsByClassAndByFreeName) {
  // A Default named after a class applies to every element of that class. A Default with a free
  // name is only stored in the manager. The &quot; entities come back as plain quotes, as the
  // expected string shows.
  TestWindow window(R"(<Window>
      <Default name="Button" value="textcolor=&quot;#FF00FF00&quot; height=&quot;33&quot;"/>
      <Default name="filename_folder_style" value="width=&quot;12&quot; normalimage=&quot;folder.png&quot;"/>
      <VerticalLayout>
        <Button name="plain"/>
        <Button name="own" height="10"/>
      </VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  auto* plain = driver_.FindAs<CButtonUI>(window, "plain", "Button");
  auto* own = driver_.FindAs<CButtonUI>(window, "own", "Button");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(plain->GetTextColor(), 0xFF00FF00u);
  EXPECT_EQ(plain->GetFixedHeight(), 33);
  EXPECT_EQ(own->GetFixedHeight(), 10);  // the element's own attribute wins
  EXPECT_EQ(window.GetPaintManager().GetDefaultAttributeList("FILENAME_FOLDER_STYLE"),
            R"(width="12" normalimage="folder.png")");
  // An unknown default list name gives an empty string, not a failure.
  EXPECT_EQ(window.GetPaintManager().GetDefaultAttributeList("missing"), "");
}

TEST_F(BuilderTest, Builder_UnknownClassesAskTheFactoryAndNullSkipsElement) {
  TestWindow window(R"(<Window><VerticalLayout>
      <MousePage4820 name="page"><Button name="inside_custom"/></MousePage4820>
      <NoSuchThing name="skipped"><Button name="inside_skipped"/></NoSuchThing>
      <Button name="after"/>
    </VerticalLayout></Window>)");
  std::vector<std::string> asked;
  // The factory is asked once for each unknown element name, spelled as in the skin. Returning
  // null drops that element and its whole subtree, and building goes on with the next sibling.
  window.factory = [&](const std::string& name) -> CControlUI* {
    asked.push_back(name);
    if (EqualsNoCase(name, "mousepage4820")) return new CVerticalLayoutUI();
    return nullptr;
  };
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  EXPECT_EQ(asked, (std::vector<std::string>{"MousePage4820", "NoSuchThing"}));
  EXPECT_NE(driver_.Find(window, "page"), nullptr);
  EXPECT_NE(driver_.Find(window, "inside_custom"), nullptr);
  EXPECT_EQ(driver_.Find(window, "skipped"), nullptr);
  EXPECT_EQ(driver_.Find(window, "inside_skipped"), nullptr);
  EXPECT_NE(driver_.Find(window, "after"), nullptr);
}

// The page pattern of the application: a custom container created by the window's factory
// builds its own skin when it is initialised and listens to the window's broadcasts.
class PageUI : public CVerticalLayoutUI, public INotifyUI {
 public:
  // Unregisters only while still attached to a manager, so the manager keeps no pointer to a
  // destroyed page.
  ~PageUI() override {
    if (GetManager() != nullptr) GetManager()->RemoveNotifier(this);
  }
  void DoInit() override {
    // The page registers as a notifier before building its content. It builds a second skin into
    // the window's own manager, which is why its page_style default is later visible through the
    // window.
    GetManager()->AddNotifier(this);
    CDialogBuilder builder;
    CControlUI* content = builder.Create(
        R"(<Window><Default name="page_style" value="height=&quot;21&quot;"/>
           <HorizontalLayout name="page_content"><Button name="page_button"/></HorizontalLayout></Window>)",
        nullptr, GetManager());
    // Create may return null for a bad skin; the page then stays empty rather than adding null.
    if (content != nullptr) Add(content);
  }
  void Notify(TNotifyUI& msg) override { seen.push_back(msg.sType); }
  std::vector<std::string> seen;
};

TEST_F(BuilderTest, Builder_PageBuildsItsOwnSkinOnInitAndHearsBroadcasts) {
  TestWindow window(
      R"(<Window size="300,200"><TabLayout name="tab_switch"><MousePage4820/></TabLayout></Window>)");
  PageUI* page = nullptr;
  window.factory = [&](const std::string& name) -> CControlUI* {
    if (!EqualsNoCase(name, "MousePage4820")) return nullptr;
    page = new PageUI();
    return page;
  };
  ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  ASSERT_NE(page, nullptr);
  EXPECT_NE(driver_.Find(window, "page_button"), nullptr);
  EXPECT_EQ(window.GetPaintManager().GetDefaultAttributeList("page_style"), R"(height="21")");
  // Pumping before and after the broadcast lets pending messages, windowinit among them, reach the
  // page before seen is checked.
  driver_.PumpUntilIdle();
  window.GetPaintManager().SendNotify(nullptr, "READ_4820DATA", 0, 0, true);
  driver_.PumpUntilIdle();
  EXPECT_EQ(page->seen, (std::vector<std::string>{"windowinit", "READ_4820DATA"}));
  ASSERT_TRUE(driver_.Click(window, "page_button"));
  EXPECT_EQ(window.Count("click", "page_button"), 1);
  // A removed page stops hearing broadcasts (and is destroyed safely afterwards).
  auto* tab =
      static_cast<CContainerUI*>(driver_.Find(window, "tab_switch")->GetInterface("Container"));
  // After Remove the page is not touched again. Later checks go only through the window: the
  // broadcast still reaches the window once, and the page's button can no longer be found.
  ASSERT_TRUE(tab->Remove(page));
  window.GetPaintManager().SendNotify(nullptr, "Update_Profile", 0, 0, true);
  driver_.PumpUntilIdle();
  EXPECT_EQ(window.Count("Update_Profile", ""), 1);
  EXPECT_EQ(driver_.Find(window, "page_button"), nullptr);
}

TEST_F(BuilderTest, Builder_BrokenOrMissingSkinGivesEmptyWindow) {
  // The cases are bad XML, a missing file, a folder, an empty name, a truncated inline skin and a
  // window with no content. Each must still give a window with a root, one init and one
  // windowinit.
  for (const char* skin :
       {"broken.xml", "does_not_exist.xml", ".", "", "<Window><Button", "<Window/>"}) {
    SCOPED_TRACE(skin);
    TestWindow window(skin);
    ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
    ASSERT_NE(window.GetPaintManager().GetRoot(), nullptr);
    EXPECT_EQ(driver_.Find(window, "never"), nullptr);
    EXPECT_EQ(window.init_count, 1);
    driver_.PumpUntilIdle();
    EXPECT_EQ(window.Count("windowinit", ""), 1);  // the empty window still initialises
    // Closing and pumping at the end of each pass leaves no window behind for the next skin.
    window.Close();
    driver_.PumpUntilIdle();
  }
}

TEST_F(BuilderTest, Builder_BadAttributeValuesKeepDefaults) {
  // Every value is invalid: non-hex digits, a word for a width, a colour with five digits and a
  // font that is not a number. The expectations are the defaults 0, 0, 0 and -1.
  TestWindow window(R"(<Window><VerticalLayout>
      <Label name="l" textcolor="#GGHHII" width="abc" bkcolor="#12345" font="x"/>
    </VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  auto* label = driver_.FindAs<CLabelUI>(window, "l", "Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetTextColor(), 0u);
  EXPECT_EQ(label->GetFixedWidth(), 0);
  EXPECT_EQ(label->GetBkColor(), 0u);
  EXPECT_EQ(label->GetFont(), -1);
}

}  // namespace
}  // namespace korvane::toolkit
