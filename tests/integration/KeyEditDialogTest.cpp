// The key dialog driven as a user drives it: a click on a button of the 4820 page opens it,
// the user picks a category and an item (or presses keys on the desktop's keyboard, injected
// through the input hooks) and confirms; the slot reaches the simulated mouse. Stored macros
// are linked, appended and freed against the device; the 27Q dialog places macros in its
// memory.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/MouseConfig27Q.h"
#include "config/MouseConfig4820.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec.h"
#include "macros/MacroEntry.h"
#include "pages/CMouse48xxPage.h"
#include "pages/keyedit/MouseKeyEdit.h"
#include "pages/keyedit/StoredMacroLinker.h"
#include "platform/FakeInputSource.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CCheckBoxUI.h"
#include "toolkit/CResourceManager.h"

namespace korvane::testing {
namespace {

using Json = nlohmann::json;
using Bytes = std::vector<int>;
using Modal = std::function<void(toolkit::TestDriver&, toolkit::CWindowWnd&)>;

constexpr char kPage[] = "device_Mouse_4820_page";
constexpr uint32_t kVkA = 65;
constexpr uint32_t kVkB = 66;
constexpr uint32_t kVkEscape = 27;
constexpr uint32_t kVkReturn = 13;

class KeyEditDialog : public ::testing::Test {
 public:
  void SetUp() override {
    // The macros of a family live as long as the program: every test starts from its own.
    auto& macros = macros::FamilyMacros::Of(assign::DeviceFamily::k4820);
    macros.file_list.entries.clear();
    macros.file_store_loaded = true;
  }

  void Start() {
    ASSERT_TRUE(app_.Devices().Plug("4820").ok);
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.Enabled(kPage));
  }

  // Opens the dialog on button `number` (1-based) of the profile on show and runs `in_dialog`
  // inside it; `then` answers a second modal window (the warning), when given.
  void EditButton(int number, Modal in_dialog, Modal then = nullptr) {
    app_.Driver().OnNextModal(std::move(in_dialog));
    if (then) app_.Driver().OnNextModal(std::move(then));
    ASSERT_TRUE(app_.Click("profile_key_4820_" + std::to_string(number)));
    ASSERT_TRUE(app_.WaitForTransfers());
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  }

  Json DeviceKey(int profile, int number) {
    return app_.DeviceState("4820")["keys"][profile][number - 1];
  }

  // In the dialog: a category, then an item of its list, then OK.
  static Modal Pick(const std::string& option, const std::string& list, int index) {
    return [=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      ASSERT_TRUE(driver.Click(dialog, option));
      ASSERT_TRUE(driver.PickListItem(dialog, list, index));
      ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    };
  }

  void Press(uint32_t vk, uint32_t time) {
    app_.Input().InjectKeyboard({platform::kWmKeyDown, vk, 0, 0, time});
    app_.Input().InjectKeyboard({platform::kWmKeyUp, vk, 0, platform::kLlkhfUp, time + 30});
    app_.Driver().PumpUntilIdle();
  }

  std::string DialogText(toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog,
                         const std::string& name) {
    auto* control = driver.Find(dialog, name);
    return control != nullptr ? control->GetText() : "<missing>";
  }

  AppHarness app_;
};

// Each category of the 4820 dialog gives its complete code, which the device receives for the
// edited button of the profile on show.
TEST_F(KeyEditDialog, EachCategoryWritesItsCodeToTheButton) {
  Start();
  struct Case {
    std::string option;
    std::string list;
    int index;
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {"standard_mouse_keys_setting_4820",
       "result_standard_mouse_keys_value_4820",
       4,
       {1, 16, 0, 0}},
      {"special_keys_setting_4820", "result_special_keys_value_4820", 2, {9, 2, 0, 0}},
      {"special_keys_setting_4820", "result_special_keys_value_4820", 9, {7, 0x80, 0, 0}},
      {"multimedia_setting_4820", "result_multimedia_value_4820", 5, {3, 0, 0xE9, 0}},
      {"web_setting_4820", "result_web_value_4820", 6, {3, 2, 0x2A, 0}},
      {"pc_setting_4820", "result_pc_value_4820", 3, {2, 8, 7, 0}},
      {"pc_setting_4820", "result_pc_value_4820", 1, {3, 1, 0x92, 0}},
      // Presets 5 and 6 span two and three records on the mouse without the strip.
      {"fire_macro_setting_4820", "result_fire_macro_value_4820", 1, {11, 1, 1, 0}},
      {"fire_macro_setting_4820", "result_fire_macro_value_4820", 5, {11, 5, 2, 0}},
      {"fire_macro_setting_4820", "result_fire_macro_value_4820", 6, {11, 7, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list + " #" + std::to_string(c.index));
    EditButton(6, Pick(c.option, c.list, c.index));
    EXPECT_EQ(DeviceKey(0, 6), Json(c.expected));
  }
  EXPECT_EQ(app_.Text("profile_key_4820_6"),
            toolkit::CResourceManager::GetInstance().GetText("*106"));
}

TEST_F(KeyEditDialog, RapidFireItemUsesTheFireSlotOfItsText) {
  Start();
  auto& store = config::MouseConfig4820::Instance();
  store.fire_slots[1] = {4, 0x0123, 1};
  EditButton(7, Pick("special_keys_setting_4820", "result_special_keys_value_4820", 17));
  EXPECT_EQ(DeviceKey(0, 7), Json(Bytes{6, 4 | 0x10 | 0x80, 0x01, 0x23}));
}

TEST_F(KeyEditDialog, CancelAndCloseWriteNothing) {
  Start();
  const Json before = app_.DeviceState("4820")["keys"];
  for (const char* button : {"btn_cancel_4820", "btn_colse_4820"}) {
    EditButton(2, [=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      driver.Click(dialog, "special_keys_setting_4820");
      driver.PickListItem(dialog, "result_special_keys_value_4820", 0);
      driver.Click(dialog, button);
    });
  }
  EXPECT_EQ(app_.DeviceState("4820")["keys"], before);
  EXPECT_EQ(app_.BroadcastCount("Write_Mouse_4820_Data"), 0);
}

// Keys come from the desktop's keyboard while (and only while) the keyboard category is open:
// a single key, a chord within 500 ms, a third key starting over; Escape and Enter are keys
// like the others and do not close the dialog.
TEST_F(KeyEditDialog, KeyboardCategoryCapturesKeysAndChords) {
  Start();
  EditButton(6, [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_FALSE(app_.Input().Started());
    ASSERT_TRUE(driver.Click(dialog, "user_defined_setting_4820"));
    EXPECT_TRUE(app_.Input().Started());
    Press(kVkA, 1000);
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "A");
    Press(kVkB, 1400);  // within 500 ms: a chord
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "A+B");
    Press(kVkA, 1500);  // after a chord a new capture starts
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "A");
    Press(kVkEscape, 2600);
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "Esc");
    Press(kVkReturn, 3700);
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "Enter");
    EXPECT_TRUE(dialog.IsWindow());
    Press(kVkA, 5000);
    Press(kVkB, 5499);
    ASSERT_TRUE(driver.Click(dialog, "multimedia_setting_4820"));
    EXPECT_FALSE(app_.Input().Started());
    ASSERT_TRUE(driver.Click(dialog, "user_defined_setting_4820"));
    ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  EXPECT_FALSE(app_.Input().Started());
  // The chord keeps its first key in param2, the second in param3.
  EXPECT_EQ(DeviceKey(0, 6), Json(Bytes{2, 0, 4, 5}));
  EXPECT_EQ(app_.Text("profile_key_4820_6"), "A+B");
}

TEST_F(KeyEditDialog, ModifierBoxesPrefixTheTextAndSetTheBits) {
  Start();
  EditButton(6, [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    ASSERT_TRUE(driver.Click(dialog, "user_defined_setting_4820"));
    ASSERT_TRUE(driver.Click(dialog, "ctrl_check_4820"));
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "Ctrl");
    ASSERT_TRUE(driver.Click(dialog, "shift_check_4820"));
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "Shift+Ctrl");
    Press(kVkA, 1000);
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "Shift+Ctrl+A");
    ASSERT_TRUE(driver.Click(dialog, "alt_check_4820"));
    ASSERT_TRUE(driver.Click(dialog, "alt_check_4820"));  // cleared again
    EXPECT_EQ(DialogText(driver, dialog, "result_key_value_4820"), "Shift+Ctrl+A");
    ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  EXPECT_EQ(DeviceKey(0, 6), Json(Bytes{2, 3, 0, 4}));
  EXPECT_EQ(app_.Text("profile_key_4820_6"), "Ctrl+Shift+A");
}

// The only left click of the profile cannot be given away; the left-click item itself can.
TEST_F(KeyEditDialog, LeftClickRuleRefusesLosingTheLastLeftClick) {
  Start();
  std::string warning;
  EditButton(1, Pick("special_keys_setting_4820", "result_special_keys_value_4820", 0),
             [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
               warning = DialogText(driver, box, "label_display");
               driver.Click(box, "btn_ok");
             });
  EXPECT_EQ(warning, toolkit::CResourceManager::GetInstance().GetText("*183"));
  EXPECT_EQ(DeviceKey(0, 1), Json(Bytes{1, 1, 0, 0}));

  EditButton(1,
             Pick("standard_mouse_keys_setting_4820", "result_standard_mouse_keys_value_4820", 0));
  EXPECT_EQ(DeviceKey(0, 1), Json(Bytes{1, 1, 0, 0}));
  // With a second left click elsewhere the first may go.
  EditButton(2,
             Pick("standard_mouse_keys_setting_4820", "result_standard_mouse_keys_value_4820", 0));
  EditButton(1, Pick("special_keys_setting_4820", "result_special_keys_value_4820", 0));
  EXPECT_EQ(DeviceKey(0, 1), Json(Bytes{9, 0, 0, 0}));
  EXPECT_EQ(DeviceKey(0, 2), Json(Bytes{1, 1, 0, 0}));
}

// A macro of the file store is appended to the device once and linked by its id; it leaves
// the device when the last button that played it (in any profile) gets something else.
TEST_F(KeyEditDialog, StoredMacroIsAppendedLinkedAndFreed) {
  auto& macros = macros::FamilyMacros::Of(assign::DeviceFamily::k4820);
  macros.file_list.entries = {macros::MakeMacroEntry("Reload", {0x00}),
                              macros::MakeMacroEntry("Jump", {0x00})};
  Start();
  const auto device_macros = [&] {
    std::vector<std::string> names;
    const Json state = app_.DeviceState("4820");
    for (const Json& macro : state["macros"]) names.push_back(macro.value("name", ""));
    return names;
  };
  const Modal pick_reload = Pick("base_macro_setting_4820", "result_macro_file_value_4820", 0);
  const Modal pick_right =
      Pick("standard_mouse_keys_setting_4820", "result_standard_mouse_keys_value_4820", 1);

  EditButton(9, pick_reload);
  ASSERT_EQ(device_macros(), std::vector<std::string>{"Reload"});
  const int id = macros.file_list.entries[0]->id;
  ASSERT_NE(id, macros::kNotInDevice);
  EXPECT_EQ(DeviceKey(0, 9), Json(Bytes{16, (id >> 8) & 0xFF, id & 0xFF, 0}));
  EXPECT_EQ(app_.Text("profile_key_4820_9"), "Reload");

  // Already stored: linked, not stored again.
  EditButton(10, pick_reload);
  EXPECT_EQ(device_macros(), std::vector<std::string>{"Reload"});
  EXPECT_EQ(DeviceKey(0, 10), DeviceKey(0, 9));

  // Another button still plays it: kept.
  EditButton(9, pick_right);
  EXPECT_EQ(device_macros(), std::vector<std::string>{"Reload"});
  // The last one: freed.
  EditButton(10, pick_right);
  EXPECT_TRUE(device_macros().empty());
  EXPECT_EQ(DeviceKey(0, 10), Json(Bytes{1, 2, 0, 0}));
}

// The old macro is freed only for a different function: OK with nothing chosen and the same
// macro picked again leave the mouse's macros, their order and the button as they were.
TEST_F(KeyEditDialog, NoChoiceOrTheSameMacroKeepsTheButtonsMacro) {
  auto& macros = macros::FamilyMacros::Of(assign::DeviceFamily::k4820);
  macros.file_list.entries = {macros::MakeMacroEntry("Reload", {0xFD, 0x01, 0xA1, 0x21, 0xFC, 0x00}),
                              macros::MakeMacroEntry("Jump", {0xFD, 0x01, 0xA2, 0x22, 0xFC, 0x00})};
  Start();
  EditButton(9, Pick("base_macro_setting_4820", "result_macro_file_value_4820", 0));
  EditButton(10, Pick("base_macro_setting_4820", "result_macro_file_value_4820", 1));
  const Json macros_before = app_.DeviceState("4820")["macros"];
  ASSERT_EQ(macros_before.size(), 2u);
  const Json key_before = DeviceKey(0, 9);
  ASSERT_EQ(key_before[0], 16);

  struct Case {
    const char* what;
    Modal in_dialog;
  };
  const std::vector<Case> cases = {
      {"special with nothing selected",
       [](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
         ASSERT_TRUE(driver.Click(dialog, "special_keys_setting_4820"));
         ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
       }},
      {"stored macro with nothing selected",
       [](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
         ASSERT_TRUE(driver.Click(dialog, "base_macro_setting_4820"));
         ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
       }},
      {"the same macro again", Pick("base_macro_setting_4820", "result_macro_file_value_4820", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditButton(9, c.in_dialog);
    EXPECT_EQ(app_.DeviceState("4820")["macros"], macros_before);
    EXPECT_EQ(DeviceKey(0, 9), key_before);
    EXPECT_EQ(app_.Text("profile_key_4820_9"), "Reload");
  }
}

// The mouse read again while the dialog is open (unplugged and plugged in): the buttons the
// dialog was opened on may be others, so its choice is dropped and the user is told.
TEST_F(KeyEditDialog, AReadWhileTheDialogIsOpenDropsItsChoiceAndSaysSo) {
  Start();
  const Json before = DeviceKey(0, 6);
  std::string warning;
  EditButton(
      6,
      [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
        ASSERT_TRUE(app_.Unplug("4820"));
        app_.SendDeviceRemoval();
        ASSERT_TRUE(app_.WaitForTransfers());
        ASSERT_TRUE(app_.Plug("4820"));
        app_.SendDeviceArrival();
        ASSERT_TRUE(app_.WaitForTransfers());
        ASSERT_TRUE(app_.WaitUntil([&] { return app_.Enabled(kPage); }));
        ASSERT_TRUE(driver.Click(dialog, "special_keys_setting_4820"));
        ASSERT_TRUE(driver.PickListItem(dialog, "result_special_keys_value_4820", 2));
        ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
      },
      [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
        warning = DialogText(driver, box, "label_display");
        driver.Click(box, "btn_ok");
      });
  EXPECT_EQ(warning, toolkit::CResourceManager::GetInstance().GetText("*600"));
  EXPECT_NE(warning, "*600");
  EXPECT_EQ(DeviceKey(0, 6), before);
}

TEST_F(KeyEditDialog, RefusedAppendLeavesTheSlotAndSaysWhy) {
  auto& macros = macros::FamilyMacros::Of(assign::DeviceFamily::k4820);
  macros.file_list.entries = {macros::MakeMacroEntry("Reload", {0x00})};
  Start();
  devsim::FaultOptions fault;
  ASSERT_TRUE(app_.Devices().Fault("4820", "Device_Set_Macro_Data_4820", fault).ok);
  const Json before = DeviceKey(0, 9);
  std::string warning;
  EditButton(9, Pick("base_macro_setting_4820", "result_macro_file_value_4820", 0),
             [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
               warning = DialogText(driver, box, "label_display");
               driver.Click(box, "btn_ok");
             });
  EXPECT_EQ(warning, toolkit::CResourceManager::GetInstance().GetText("*080"));
  EXPECT_EQ(DeviceKey(0, 9), before);
  EXPECT_EQ(macros.file_list.entries[0]->id, macros::kNotInDevice);
}

// The 27Q dialog places a macro into the device's memory by address; one that does not fit is
// refused with "*080" and changes nothing.
TEST_F(KeyEditDialog, Dialog27QPlacesMacrosAndRefusesWhenMemoryIsFull) {
  ASSERT_TRUE(app_.Devices().Plug("27q").ok);
  ASSERT_TRUE(app_.Start());
  auto& store = config::MouseConfig27Q::Instance();
  // Sixteen buttons in profile 1, so that every macro placed below has a button of its own.
  store.key_lists[0].resize(16);
  for (int i = 0; i < 16; ++i) store.key_lists[0][i].index = i;
  store.key_lists[0][0].function = {1, 1, 0, 0};  // the left click the profile must keep
  auto& macros = macros::FamilyMacros::Of(assign::DeviceFamily::k27Q);
  // Macros in the 27Q encoding: a short one that stops at its end, and long ones of key
  // presses and releases that soon fill the 1024-byte memory.
  const auto encode = [](int presses, macros::EndMode end) {
    macros::MacroSteps steps;
    steps.end = end;
    for (int i = 0; i < presses; ++i) {
      steps.rows.push_back({macros::stepcode::kKeyPress, 4, {}});
      steps.rows.push_back({macros::stepcode::kKeyRelease, 4, {}});
    }
    return *macros::SerializeMacroSteps(assign::DeviceFamily::k27Q, steps);
  };
  macros.file_list.entries = {macros::MakeMacroEntry("Small", encode(1, macros::EndMode::kStop))};
  for (int i = 0; i < 12; ++i) {
    macros.file_list.entries.push_back(
        macros::MakeMacroEntry("Big" + std::to_string(i), encode(50, macros::EndMode::kContinue)));
  }
  macros.file_store_loaded = true;

  const auto edit = [&](int button, int macro_index, std::string* warning) {
    config::KeySlot slot = store.key_lists[0][button];
    auto linker = pages::MakeMacroLinker27Q(assign::DeviceFamily::k27Q, store);
    pages::KeyEditContext context;
    context.family = assign::DeviceFamily::k27Q;
    context.parent = &app_.Frame();
    context.button = button;
    context.key_lists = store.key_lists;
    context.linker = linker.get();
    context.warn = [warning](const std::string& text) { *warning = text; };
    app_.Driver().OnNextModal([=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      driver.Click(dialog, "base_macro_setting_27Q");
      driver.PickListItem(dialog, "result_macro_file_value_27Q", macro_index);
      driver.Click(dialog, "btn_ok_27Q");
    });
    const bool changed = pages::EditMouseKey(context, slot);
    if (changed) store.key_lists[0][button] = slot;
    return changed;
  };

  std::string warning;
  ASSERT_TRUE(edit(3, 0, &warning)) << warning;
  const assign::KeyFunction placed = assign::KeyFunction::FromSlot(store.key_lists[0][3]);
  EXPECT_EQ(placed.type, assign::type27q::kStoredMacroMode2);  // data starts with 1
  EXPECT_GE(placed.Param12(), 256);
  EXPECT_EQ(macros.file_list.entries[0]->id, placed.Param12());

  int refused_at = -1;
  for (int i = 1; i <= 12 && refused_at < 0; ++i) {
    warning.clear();
    // Each on a button of its own, so that no placed macro is freed again.
    const config::KeySlot before = store.key_lists[0][3 + i];
    if (!edit(3 + i, i, &warning)) {
      refused_at = i;
      EXPECT_EQ(warning, "*080");
      EXPECT_EQ(store.key_lists[0][3 + i], before);
    }
  }
  EXPECT_GT(refused_at, 0) << "the memory never filled up";
}

}  // namespace
}  // namespace korvane::testing
