// Control behaviour through real input: option groups, edit rules, slider events, lists,
// combos, tree expansion, and what cannot be clicked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CCheckBoxUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/CTreeViewUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

class ControlsTest : public ::testing::Test {
 protected:
  // Wraps body in a shown 400x400 window whose root is a vertical layout named root. It pumps
  // until idle and then clears the log, so each test counts only events caused by its own actions.
  void Open(const std::string& body) {
    window_ =
        std::make_unique<TestWindow>("<Window size=\"400,400\"><VerticalLayout name=\"root\">" +
                                     body + "</VerticalLayout></Window>");
    ASSERT_NE(window_->Create(kNullWindow, "t", kWindowVisible), kNullWindow);
    driver_.PumpUntilIdle();
    window_->log.clear();
  }
  TestDriver driver_;
  std::unique_ptr<TestWindow> window_;
};

// ---- Per-control event hook -------------------------------------------------------------

// OnEvent sees the mouse of one control before the control does (a press and a drag that
// leaves it, as a colour field is used) and can keep an event from it.
TEST_F(ControlsTest, OnEvent_SeesEventsFirstAndCanKeepThemFromTheControl) {
  // A 40-high button above a 100-high plain control: a point 50 px below the button still lies
  // inside the window, so the drag never leaves it.
  Open(R"(<Button name="field" height="40"/><Control height="100"/>)");
  CControlUI* field = driver_.Find(*window_, "field");
  std::vector<std::pair<UIEventType, UIPoint>> seen;
  bool keep_button_up = false;
  // Records every event the button would get. Returning false withholds that event from the
  // button; only the button-up is withheld, and only while the flag is set.
  field->OnEvent = [&](TEventUI& event) {
    seen.emplace_back(event.Type, event.ptMouse);
    return !(keep_button_up && event.Type == UIEventType::kButtonUp);
  };
  const UIPoint inside = driver_.CentreOf(field);
  const UIPoint outside{inside.x, field->GetPos().bottom + 50};
  ASSERT_TRUE(driver_.DragAt(*window_, inside, outside));
  auto press = std::find_if(seen.begin(), seen.end(),
                            [](const auto& e) { return e.first == UIEventType::kButtonDown; });
  ASSERT_NE(press, seen.end());
  // The press must be the first button-down and must carry the point inside the button.
  EXPECT_EQ(press->second, inside);
  // The moves outside still come to the pressed control, and so does the release.
  EXPECT_TRUE(std::any_of(press, seen.end(), [&](const auto& e) {
    return e.first == UIEventType::kMouseMove && e.second.y > field->GetPos().bottom;
  }));
  // The last event seen is the release at the outside point, so the pressed control keeps the
  // mouse until release.
  EXPECT_EQ(seen.back(), std::make_pair(UIEventType::kButtonUp, outside));
  // Passed on, the press and release inside make the button's click as before.
  ASSERT_TRUE(driver_.Click(*window_, "field"));
  EXPECT_EQ(window_->Count(kNotifyClick, "field"), 1);
  keep_button_up = true;
  ASSERT_TRUE(driver_.Click(*window_, "field"));
  // With the button-up withheld, the second full click raises no click, so the count stays at 1.
  EXPECT_EQ(window_->Count(kNotifyClick, "field"), 1);
}

// ---- Options ----------------------------------------------------------------------------

TEST_F(ControlsTest, Option_GroupSelectsExclusivelyAndReportsOnlyRealChanges) {
  // Three options form one group and r1 starts selected, so a click on r2 moves the selection away
  // from r1.
  Open(R"(<Option name="r1" group="rate" height="30" selected="true"/>
          <Option name="r2" group="rate" height="30"/>
          <Option name="r3" group="rate" height="30"/>)");
  auto* r1 = driver_.FindAs<COptionUI>(*window_, "r1", "Option");
  auto* r2 = driver_.FindAs<COptionUI>(*window_, "r2", "Option");
  ASSERT_TRUE(driver_.Click(*window_, "r2"));
  EXPECT_FALSE(r1->IsSelected());
  EXPECT_TRUE(r2->IsSelected());
  // The exact order of r2's notifications in one click: enter, focus, click, then the change.
  EXPECT_EQ(window_->TypesFrom("r2"),
            (std::vector<std::string>{"mouseenter", "setfocus", "click", "selectchanged"}));
  EXPECT_EQ(window_->Count(kNotifySelectChanged, "r1"), 1);  // it really changed too
  // Clicking the selected option again keeps it selected and reports no change.
  ASSERT_TRUE(driver_.Click(*window_, "r2"));
  EXPECT_TRUE(r2->IsSelected());
  EXPECT_EQ(window_->Count(kNotifySelectChanged, "r2"), 1);
  EXPECT_EQ(window_->Count(kNotifyClick, "r2"), 2);
}

TEST_F(ControlsTest, Option_SelectedFromCodeHonoursTriggerFlag) {
  Open(
      R"(<Option name="a" group="g" height="30" selected="true"/><Option name="b" group="g" height="30"/>)");
  auto* a = driver_.FindAs<COptionUI>(*window_, "a", "Option");
  auto* b = driver_.FindAs<COptionUI>(*window_, "b", "Option");
  // The second argument says whether to notify. With false the group still deselects a, but
  // nothing is logged.
  b->Selected(true, false);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(window_->log.empty());
  // With true, both the newly selected a and the deselected b report once. A repeat that changes
  // nothing reports nothing.
  a->Selected(true, true);
  EXPECT_EQ(window_->Count(kNotifySelectChanged, "a"), 1);
  EXPECT_EQ(window_->Count(kNotifySelectChanged, "b"), 1);
  a->Selected(true, true);  // no change, no event
  EXPECT_EQ(window_->Count(kNotifySelectChanged, "a"), 1);
}

TEST_F(ControlsTest, CheckBox_UngroupedTogglesOnEachClick) {
  // With no group the box toggles on each click, and each click reports a change.
  Open(R"(<CheckBox name="c" height="30"/>)");
  auto* check = driver_.FindAs<CCheckBoxUI>(*window_, "c", "CheckBox");
  ASSERT_TRUE(driver_.Click(*window_, "c"));
  EXPECT_TRUE(check->GetCheck());
  ASSERT_TRUE(driver_.Click(*window_, "c"));
  EXPECT_FALSE(check->GetCheck());
  EXPECT_EQ(window_->Count(kNotifySelectChanged, "c"), 2);
}

// ---- Edit -------------------------------------------------------------------------------

struct EditCase {
  const char* attributes;
  const char* typed;
  const char* expected;
};

// Parameterised edit tests: each case builds an edit with the given attributes, clicks it for
// focus and types the text.
class EditRulesTest : public ControlsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditRulesTest, Edit_TypingFollowsRules) {
  const EditCase& c = GetParam();
  Open(std::string("<Edit name=\"e\" height=\"30\" ") + c.attributes + "/>");
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  ASSERT_TRUE(driver_.TypeText(*window_, c.typed));
  EXPECT_EQ(driver_.Find(*window_, "e")->GetText(), c.expected);
}

// maxchar counts characters, not bytes. numberonly keeps digits and a single minus, only at the
// start ("1-2" gives "12", "--5" gives "-5"). The minus counts toward maxchar, so "-1234" with 3
// gives "-12". readonly keeps the skin's text.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditRulesTest,
    ::testing::Values(EditCase{"", "abc", "abc"}, EditCase{"maxchar=\"3\"", "abcdef", "abc"},
                      EditCase{"maxchar=\"2\"", "\xC3\xA4\xC3\xB6\xC3\xBC",
                               "\xC3\xA4\xC3\xB6"},  // characters, not bytes
                      EditCase{"numberonly=\"true\"", "12a3", "123"},
                      EditCase{"numberonly=\"true\"", "-12", "-12"},
                      EditCase{"numberonly=\"true\"", "1-2", "12"},
                      EditCase{"numberonly=\"true\"", "--5", "-5"},
                      EditCase{"numberonly=\"true\" maxchar=\"3\"", "-1234", "-12"},
                      EditCase{"readonly=\"true\" text=\"keep\"", "xyz", "keep"}));

TEST_F(ControlsTest, Edit_TextChangedForTypingAndForDifferentTextOnly) {
  Open(R"(<Edit name="e" height="30" text="start"/>)");
  auto* edit = driver_.FindAs<CEditUI>(*window_, "e", "Edit");
  EXPECT_EQ(edit->GetText(), "start");
  // Count trace for this test: skin text 0, setting the same text 0, a different text 1, each
  // typed character one more (3), Backspace 4, Delete at the start 5.
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 0);  // the skin's text is no change
  edit->SetText("start");
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 0);
  edit->SetText("other");
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 1);
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  ASSERT_TRUE(driver_.TypeText(*window_, "12"));
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 3);
  ASSERT_TRUE(driver_.PressKey(*window_, kVkBack));
  EXPECT_EQ(edit->GetText(), "other1");
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 4);
  ASSERT_TRUE(driver_.PressKey(*window_, kVkHome));
  // Home then Delete removes the first character, "o", which is the fifth change that the last
  // check counts.
  ASSERT_TRUE(driver_.PressKey(*window_, kVkDelete));
  EXPECT_EQ(edit->GetText(), "ther1");
  // Refused input changes nothing and reports nothing.
  edit->SetReadOnly(true);
  ASSERT_TRUE(driver_.TypeText(*window_, "z"));
  ASSERT_TRUE(driver_.PressKey(*window_, kVkBack));
  EXPECT_EQ(edit->GetText(), "ther1");
  // Typing and Backspace while read-only add no event, so the count is still the 5 from the
  // Delete.
  EXPECT_EQ(window_->Count(kNotifyTextChanged, "e"), 5);
}

TEST_F(ControlsTest, Edit_NumberOnlyRefusesDigitBeforeMinus) {
  Open(R"(<Edit name="e" height="30" numberonly="true"/>)");
  ASSERT_TRUE(driver_.Click(*window_, "e"));
  ASSERT_TRUE(driver_.TypeText(*window_, "-5"));
  ASSERT_TRUE(driver_.PressKey(*window_, kVkHome));
  // With the caret before "-5", the digit 7 would come before the minus and a second minus is not
  // allowed, so both keys are refused.
  ASSERT_TRUE(driver_.TypeText(*window_, "7-"));
  EXPECT_EQ(driver_.Find(*window_, "e")->GetText(), "-5");
}

// ---- Slider -----------------------------------------------------------------------------

TEST_F(ControlsTest, Slider_DragRaisesChangingWhileMovingAndOneChangedAtEnd) {
  Open(
      R"(<Slider name="s" height="20" width="210" min="0" max="100" value="0" thumbsize="10,10"/>)");
  auto* slider = driver_.FindAs<CSliderUI>(*window_, "s", "Slider");
  // Dragging to 80 must raise at least two changing events on the way and exactly one changed
  // event, which comes last.
  ASSERT_TRUE(driver_.DragSlider(*window_, "s", 80));
  EXPECT_EQ(slider->GetValue(), 80);
  const auto types = window_->TypesFrom("s");
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.back(), kNotifyValueChanged);
  EXPECT_EQ(window_->Count(kNotifyValueChanged, "s"), 1);
  EXPECT_GE(window_->Count(kNotifyValueChanging, "s"), 2);
  // Dragging to where it already is changes nothing and says nothing.
  window_->log.clear();
  ASSERT_TRUE(driver_.DragSlider(*window_, "s", 80));
  EXPECT_EQ(window_->Count(kNotifyValueChanged, "s"), 0);
  EXPECT_EQ(window_->Count(kNotifyValueChanging, "s"), 0);
}

TEST_F(ControlsTest, Slider_VerticalHasMinimumAtBottomAndCodeSetsSilently) {
  Open(
      R"(<HorizontalLayout height="210"><Slider name="v" width="20" vertical="true" min="10" max="20" thumbsize="10,10"/></HorizontalLayout>)");
  auto* slider = driver_.FindAs<CSliderUI>(*window_, "v", "Slider");
  // Setting 99 on a 10..20 slider clamps it to 20 and notifies nothing.
  slider->SetValue(99);
  EXPECT_EQ(slider->GetValue(), 20);  // clamped
  EXPECT_TRUE(window_->log.empty());
  // On a vertical slider the maximum puts the thumb at the top and the minimum at the bottom.
  EXPECT_EQ(slider->GetThumbRect().top, slider->GetPos().top);
  ASSERT_TRUE(driver_.DragSlider(*window_, "v", 10));
  EXPECT_EQ(slider->GetValue(), 10);
  EXPECT_EQ(slider->GetThumbRect().bottom, slider->GetPos().bottom);
  EXPECT_EQ(window_->Count(kNotifyValueChanged, "v"), 1);
}

// ---- Lists and combos -------------------------------------------------------------------

TEST_F(ControlsTest, List_ClickRaisesItemClickThenItemSelectWithIndexes) {
  Open(R"(<List name="l" height="200">
            <ListLabelElement name="i0" text="zero"/><ListLabelElement name="i1" text="one"/>
          </List>)");
  auto* list = driver_.FindAs<CListUI>(*window_, "l", "List");
  // A click raises itemclick on the row control (i1) and itemselect on the list; the test expects
  // wparam 1 and lparam -1 for it.
  ASSERT_TRUE(driver_.PickListItem(*window_, "l", 1));
  EXPECT_EQ(list->GetCurSel(), 1);
  ASSERT_EQ(window_->Count(kNotifyItemClick, "i1"), 1);
  ASSERT_EQ(window_->Count(kNotifyItemSelect, "l"), 1);
  for (const auto& entry : window_->log) {
    if (entry.type == kNotifyItemSelect) {
      EXPECT_EQ(entry.wparam, 1u);
      EXPECT_EQ(entry.lparam, -1);
    }
  }
  ASSERT_TRUE(driver_.PickListItem(*window_, "l", 1));  // same row: clicked, not reselected
  EXPECT_EQ(window_->Count(kNotifyItemClick, "i1"), 2);
  EXPECT_EQ(window_->Count(kNotifyItemSelect, "l"), 1);
  // The Up key moves the selection from row 1 to row 0.
  ASSERT_TRUE(driver_.PressKey(*window_, kVkUp));
  EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(ControlsTest, List_RowsBelowTheFoldScrollIntoViewAndRemovalKeepsSelectionRight) {
  std::string rows;
  for (int i = 0; i < 30; ++i)
    rows += "<ListLabelElement height=\"20\" text=\"row" + std::to_string(i) + "\"/>";
  // Thirty rows of 20 px in a list 100 px high, so row 25 lies well below the visible part.
  Open("<List name=\"l\" height=\"100\">" + rows + "</List>");
  auto* list = driver_.FindAs<CListUI>(*window_, "l", "List");
  ASSERT_TRUE(driver_.PickListItem(*window_, "l", 25));
  EXPECT_EQ(list->GetCurSel(), 25);
  EXPECT_GT(list->GetScrollPos(), 0);
  // Removing a row above the selection shifts the selection down by one (25 to 24). Removing the
  // selected row clears it to -1.
  list->RemoveAt(3);
  EXPECT_EQ(list->GetCurSel(), 24);
  list->RemoveAt(24);
  EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(ControlsTest, Combo_PickThroughDropDownSelectsAndKeepsUserData) {
  Open(R"(<Combo name="c" height="30">
            <ListLabelElement text="English" userdata="en.xml"/>
            <ListLabelElement text="Deutsch" userdata="de.xml"/>
          </Combo><Button name="other" height="30"/>)");
  auto* combo = driver_.FindAs<CComboUI>(*window_, "c", "Combo");
  // Picking through the drop-down sets the selection and the text, keeps each row's user data,
  // closes the list and raises one itemselect.
  ASSERT_TRUE(driver_.PickComboItem(*window_, "c", 1));
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(combo->GetText(), "Deutsch");
  EXPECT_EQ(combo->GetItemAt(combo->GetCurSel())->GetUserData(), "de.xml");
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(window_->Count(kNotifyItemSelect, "c"), 1);
  // Opening and clicking elsewhere closes the drop-down without a choice.
  ASSERT_TRUE(driver_.Click(*window_, "c"));
  EXPECT_TRUE(combo->IsDropped());
  // A click elsewhere while the list is open closes it, changes nothing and adds no itemselect.
  ASSERT_TRUE(driver_.Click(*window_, "other"));
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(window_->Count(kNotifyItemSelect, "c"), 1);
}

// A choice whose handler opens a modal window (a warning): the modal loop closes the
// drop-down while the choice's click is still being handled in it, which must not free the
// row under that handling (a use after free under the address sanitizer before).
TEST_F(ControlsTest, Combo_ChoiceThatOpensAModalWindowClosesTheDropDownSafely) {
  Open(R"(<Combo name="c" height="30">
            <ListLabelElement text="One"/>
            <ListLabelElement text="Two"/>
          </Combo>)");
  int modals = 0;
  // Opens a modal warning from inside the itemselect handler, so the modal loop runs while that
  // choice is still being handled.
  window_->on_notify = [&](TNotifyUI& msg) {
    if (msg.sType != kNotifyItemSelect) return;
    // The warning lives on the handler's stack and stays alive for the whole modal loop.
    TestWindow warning("<Window size=\"200,100\"><VerticalLayout/></Window>");
    warning.Create(window_->GetHWND(), "warning", kWindowPopup);
    warning.ShowModal();
    ++modals;
  };
  // Closes the next modal window with kIdOk as soon as it appears, so ShowModal returns.
  driver_.OnNextModal([](TestDriver&, CWindowWnd& modal) { modal.Close(kIdOk); });
  ASSERT_TRUE(driver_.PickComboItem(*window_, "c", 1));
  driver_.PumpUntilIdle();
  EXPECT_EQ(modals, 1);
  EXPECT_EQ(driver_.FindAs<CComboUI>(*window_, "c", "Combo")->GetCurSel(), 1);
  EXPECT_FALSE(driver_.FindAs<CComboUI>(*window_, "c", "Combo")->IsDropped());
}

// ---- Tree -------------------------------------------------------------------------------

TEST_F(ControlsTest, Tree_FolderButtonTogglesAndSendsUpdateMacroNameWithIndex) {
  Open(R"(<TreeView name="tree" height="300">
            <TreeNode text="Game"><TreeNode text="m1"/><TreeNode text="m2"/></TreeNode>
            <TreeNode text="Work"><TreeNode text="w1"/></TreeNode>
          </TreeView>)");
  auto* tree = driver_.FindAs<CTreeViewUI>(*window_, "tree", "TreeView");
  // The tree lists its nodes flat in row order: Game, m1, m2, Work, w1. That puts Work at row 3
  // and its child at row 4, on level 1.
  ASSERT_EQ(tree->GetCount(), 5);
  CTreeNodeUI* work = tree->GetNode(3);
  ASSERT_EQ(work->GetText(), "Work");
  EXPECT_EQ(tree->GetNode(4)->GetParentNode(), work);
  EXPECT_EQ(tree->GetNode(4)->GetTreeLevel(), 1);

  // ToggleTreeNode clicks the folder button. It collapses Work, hides w1 and raises one
  // UpdateMacroName on the tree with wparam 3, the row of Work.
  ASSERT_TRUE(driver_.ToggleTreeNode(*window_, "tree", 3));
  EXPECT_FALSE(work->IsExpanded());
  EXPECT_FALSE(tree->GetNode(4)->IsVisible());
  ASSERT_EQ(window_->Count(kNotifyUpdateMacroName, "tree"), 1);
  for (const auto& entry : window_->log) {
    if (entry.type == kNotifyUpdateMacroName) {
      EXPECT_EQ(entry.wparam, 3u);
    }
  }

  ASSERT_TRUE(driver_.ToggleTreeNode(*window_, "tree", 3));
  EXPECT_TRUE(tree->GetNode(4)->IsVisible());
  EXPECT_EQ(window_->Count(kNotifyUpdateMacroName, "tree"), 2);
  // Expanding from code raises nothing.
  tree->SetItemExpand(false, tree->GetNode(0));
  EXPECT_FALSE(tree->GetNode(1)->IsVisible());
  EXPECT_EQ(window_->Count(kNotifyUpdateMacroName, "tree"), 2);
}

TEST_F(ControlsTest, Tree_HandlerMayRebuildTheTreeDuringTheNotification) {
  Open(
      R"(<TreeView name="tree" height="300"><TreeNode text="Game"><TreeNode text="m1"/></TreeNode></TreeView>)");
  auto* tree = driver_.FindAs<CTreeViewUI>(*window_, "tree", "TreeView");
  // Rebuilds the whole tree inside the handler of the toggle it was raised by. The test expects
  // the toggle's own handling to survive that.
  window_->on_notify = [&](TNotifyUI& msg) {
    if (msg.sType != kNotifyUpdateMacroName) return;
    // The text is read through wParam before RemoveAll, because the node is gone once the tree is
    // emptied.
    const std::string text = tree->GetNode(static_cast<int>(msg.wParam))->GetText();
    tree->RemoveAll();
    auto* group = new CTreeNodeUI();
    group->SetText(text);
    auto* child = new CTreeNodeUI();
    child->SetText("rebuilt");
    tree->Add(group);
    group->AddChildNode(child);
    group->SetExpanded(false);
  };
  ASSERT_TRUE(driver_.ToggleTreeNode(*window_, "tree", 0));
  ASSERT_EQ(tree->GetCount(), 2);
  EXPECT_EQ(tree->GetNode(0)->GetText(), "Game");
  EXPECT_EQ(tree->GetNode(1)->GetText(), "rebuilt");
  // The new group is collapsed, so its child is in the tree but not visible.
  EXPECT_FALSE(tree->GetNode(1)->IsVisible());
}

// Rows keep their own index through inserts and removals in the middle, which RowOf trusts.
TEST_F(ControlsTest, Tree_RowOfFollowsInsertsAndRemovals) {
  Open(R"(<TreeView name="tree" height="300">
            <TreeNode text="A"><TreeNode text="a1"/></TreeNode>
            <TreeNode text="B"><TreeNode text="b1"/></TreeNode>
          </TreeView>)");
  auto* tree = driver_.FindAs<CTreeViewUI>(*window_, "tree", "TreeView");
  auto* added = new CTreeNodeUI();
  added->SetText("a2");
  // a2 is added under A, so it lands in the middle as row 2, before B. Every row after it must
  // report its new index.
  ASSERT_TRUE(tree->GetNode(0)->AddChildNode(added));
  const auto expect_rows = [&](const std::vector<std::string>& texts) {
    ASSERT_EQ(tree->GetCount(), static_cast<int>(texts.size()));
    for (int i = 0; i < tree->GetCount(); ++i) {
      EXPECT_EQ(tree->GetNode(i)->GetText(), texts[static_cast<std::size_t>(i)]);
      EXPECT_EQ(tree->RowOf(tree->GetNode(i)), i) << texts[static_cast<std::size_t>(i)];
    }
  };
  expect_rows({"A", "a1", "a2", "B", "b1"});
  // Removing row 1 shifts every later row up by one.
  ASSERT_TRUE(tree->Remove(tree->GetNode(1)));
  expect_rows({"A", "a2", "B", "b1"});
  // A node that was never added to the tree gives -1 from RowOf.
  CTreeNodeUI outside;
  EXPECT_EQ(tree->RowOf(&outside), -1);
}

TEST_F(ControlsTest, Tree_ClickOnNodeSelectsIt) {
  Open(
      R"(<TreeView name="tree" height="300"><TreeNode text="A"/><TreeNode text="B" folderattr="width=&quot;20&quot;"/></TreeView>)");
  auto* tree = driver_.FindAs<CTreeViewUI>(*window_, "tree", "TreeView");
  // folderattr is applied as an attribute list to the node's folder button.
  EXPECT_EQ(tree->GetNode(1)->GetFolderButton()->GetFixedWidth(), 20);
  ASSERT_TRUE(driver_.PickListItem(*window_, "tree", 1));
  EXPECT_EQ(tree->GetCurSel(), 1);
  EXPECT_EQ(window_->Count(kNotifyItemSelect, "tree"), 1);
  // Clicking the row itself selects it; only the folder button raises UpdateMacroName.
  EXPECT_EQ(window_->Count(kNotifyUpdateMacroName, "tree"), 0);
}

// ---- What cannot be clicked -------------------------------------------------------------

TEST_F(ControlsTest, Driver_HiddenDisabledAndCoveredControlsCannotBeClicked) {
  // Controls that cannot be hit: a hidden button, a disabled button, a button inside a disabled
  // layout, a button under a floating cover at 0,0,400,40, and the tab page that is not selected.
  Open(R"(<Button name="hidden" height="30" visible="false"/>
          <Button name="disabled" height="30" enabled="false"/>
          <VerticalLayout name="off_page" height="30" enabled="false"><Button name="in_disabled"/></VerticalLayout>
          <Container height="40"><Button name="under"/><Button name="cover" float="true" pos="0,0,400,40"/></Container>
          <TabLayout height="30" selectedid="1"><Button name="tab0"/><Button name="tab1"/></TabLayout>)");
  for (const char* name : {"hidden", "disabled", "in_disabled", "under", "tab0", "missing"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(driver_.Click(*window_, name));
  }
  // No failed click may leave any input in the log.
  EXPECT_TRUE(window_->log.empty());
  EXPECT_TRUE(driver_.Click(*window_, "cover"));
  EXPECT_TRUE(driver_.Click(*window_, "tab1"));
  // The cast relies on tab1's parent being the TabLayout from the skin.
  auto* tab = static_cast<CTabLayoutUI*>(driver_.Find(*window_, "tab1")->GetParent());
  tab->SelectItem(0);
  EXPECT_TRUE(driver_.Click(*window_, "tab0"));
  // After selecting page 0, tab0 can be clicked and tab1, now hidden, can no longer be clicked.
  EXPECT_FALSE(driver_.Click(*window_, "tab1"));
}

}  // namespace
}  // namespace korvane::toolkit
