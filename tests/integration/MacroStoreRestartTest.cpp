// The 4890 macro store across a restart of the program: a macro recorded from the desktop
// until it is full is saved whole and shows every step again, and a store the program could
// not read whole is never replaced by a change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "macros/FamilyMacros.h"
#include "macros/MacroCodec.h"
#include "macros/MacroFileIo.h"
#include "pages/CDevicePage.h"
#include "pages/macro/MacroListUI.h"
#include "platform/FakeInputSource.h"
#include "platform/Folders.h"
#include "tests/integration/AppHarness.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kVkA = 0x41;
constexpr int k4890ComboItem = 5;  // the item of "device_combo" that shows the 4890 page

fs::path StorePath() {
  return platform::AppDataFolderPath() / "MacroMouse4890Data.hex";
}

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MacroStoreRestartTest : public ::testing::Test {
 protected:
  void SetUp() override { macros::FamilyMacros::Of(assign::DeviceFamily::k4890) = {}; }
  void TearDown() override { SetUp(); }

  void Start() {
    app_.Plug("4890");
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.PickComboItem("device_combo", k4890ComboItem));
    ASSERT_TRUE(app_.Click("macro_manager_4890"));
    app_.Pump();
    pages::PageServices services = app_.Page(shell::DeviceFamily::k4890)->Services();
    services.warn = [this](const std::string& text) { warnings_.push_back(text); };
    app_.Page(shell::DeviceFamily::k4890)->SetServices(services);
  }

  toolkit::TestDriver& Driver() { return app_.Driver(); }

  void NewMacro(const std::string& name) {
    Driver().OnNextModal([name](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.TypeText(dialog, name));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_4890"));
    });
    ASSERT_TRUE(app_.Click("AddMacroButton_4890"));
    SelectMacro(0);
  }
  void SelectMacro(int index) {
    ASSERT_TRUE(Driver().PickListItem(app_.Frame(), "Macro_Info_list_4890", index));
    app_.Pump();
  }

  void Key(std::uint32_t message, std::uint32_t time) {
    platform::KeyboardHookEvent event;
    event.message = message;
    event.vk_code = kVkA;
    event.time = time;
    app_.Input().InjectKeyboard(event);
  }
  void Button(std::uint32_t message, std::uint32_t time) {
    platform::MouseHookEvent event;
    event.message = message;
    event.time = time;
    app_.Input().InjectMouse(event);
  }

  int ShownSteps() {
    auto* control = app_.Control("Macro_Content_list_4890");
    auto* list = control
                     ? static_cast<pages::macro::MacroListUI*>(control->GetInterface("MacroList"))
                     : nullptr;
    return list ? list->RowCount() : -1;
  }

  AppHarness app_;
  std::vector<std::string> warnings_;
};

TEST_F(MacroStoreRestartTest, MacroRecordedUntilFullKeepsItsStepsAfterARestart) {
  Start();
  NewMacro("Long");
  ASSERT_TRUE(app_.Click("recordButton_4890"));
  ASSERT_TRUE(Driver().Hover(app_.Frame(), "Macro_Content_list_4890"));
  // Measured pauses: every event after the first adds a pause (3 bytes) and its step. A key
  // press, a right click and then key events of 5 bytes each bring the macro to 484 bytes,
  // where one more key event would make it 489 bytes, one more than its record holds.
  std::uint32_t t = 1000;
  Key(platform::kWmKeyDown, t += 10);
  Button(platform::kWmRButtonDown, t += 10);
  Button(platform::kWmRButtonUp, t += 10);
  for (int i = 0; i < 120; ++i) {
    Key(platform::kWmKeyUp, t += 10);
    Key(platform::kWmKeyDown, t += 10);
  }
  Key(platform::kWmKeyUp, t += 10);
  app_.Pump();
  EXPECT_TRUE(app_.Visible("macro_full_tip_4890"));
  ASSERT_TRUE(app_.Click("recordButton_4890"));
  app_.Pump();
  const int recorded = ShownSteps();
  ASSERT_GT(recorded, 150);
  const auto& stored = macros::FamilyMacros::Of(assign::DeviceFamily::k4890).file_list.entries;
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_LE(stored[0]->data.size(), 488u);

  // The next start reads the stores from disk again.
  macros::FamilyMacros::Of(assign::DeviceFamily::k4890) = {};
  ASSERT_TRUE(macros::EnsureFileStoreLoaded(assign::DeviceFamily::k4890));
  const auto& reloaded = macros::FamilyMacros::Of(assign::DeviceFamily::k4890).file_list.entries;
  ASSERT_EQ(reloaded.size(), 1u);
  EXPECT_EQ(reloaded[0]->name, "Long");
  EXPECT_EQ(macros::ParseMacroSteps(assign::DeviceFamily::k4890, reloaded[0]->data).rows.size(),
            static_cast<std::size_t>(recorded));
  SelectMacro(0);
  EXPECT_EQ(ShownSteps(), recorded) << "the panel shows every recorded step";
  EXPECT_TRUE(warnings_.empty());
}

// A store longer than a macro file is read (written before saves were limited): the program
// shows what it read, and a change is refused with a warning instead of erasing the rest.
TEST_F(MacroStoreRestartTest, StoreNotReadWholeIsNeverSavedOver) {
  constexpr std::size_t kRecord = 504;
  const std::size_t records = macros::kMacroFileReadLimit / kRecord + 1;
  Bytes store(records * kRecord, 0);
  for (std::size_t i = 0; i < records; ++i) {
    store[i * kRecord + 1] = 'M';
    store[i * kRecord + 16] = 0x00;  // data: terminator only
  }
  fs::create_directories(StorePath().parent_path());
  std::ofstream(StorePath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(store.data()),
             static_cast<std::streamsize>(store.size()));
  Start();
  ASSERT_EQ(macros::FamilyMacros::Of(assign::DeviceFamily::k4890).file_list.entries.size(),
            records - 1);
  SelectMacro(0);
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4890", 3));  // a left click
  app_.Pump();
  ASSERT_EQ(warnings_.size(), 1u);
  // The warning says which file was not read whole, not that the folder is at fault.
  EXPECT_NE(warnings_[0].find("MacroMouse4890Data.hex"), std::string::npos) << warnings_[0];
  EXPECT_EQ(FileBytes(StorePath()), store) << "the last macro is still in the store";
}

}  // namespace
}  // namespace korvane::testing
