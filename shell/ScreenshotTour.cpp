// The screenshot tour of the running program.
#include "shell/ScreenshotTour.h"

#include <array>
#include <chrono>
#include <functional>
#include <system_error>

#include "assign/ColorPicker.h"
#include "config/KeyboardUnreadParts.h"
#include "config/MouseConfig4820.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec.h"
#include "pages/CDialogKeySetting.h"
#include "pages/CMouse27QPage.h"
#include "pages/CMouse48xxPage.h"
#include "pages/ControlNames.h"
#include "pages/keyboard/KeyboardPartNotices.h"
#include "pages/keyedit/KeyEdit.h"
#include "pages/keyedit/KeyEditTable.h"
#include "pages/macro/MacroManger.h"
#include "pages/macro/MacroMangerFile.h"
#include "pages/macro/MacroMangerFolder.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::shell {

namespace {
constexpr int kPumpWaitMs = 20;
}  // namespace

// Waits until at least one transfer-finished message has been handled and no transfer is running.
// It gives up when the main window is gone or kReadAllTimeoutMs has passed. A final drain of the
// queue lets anything posted by the finish reach the pages before the first picture.
bool ScreenshotTour::WaitForReadAll() {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadAllTimeoutMs);
  // Checking FinishedTransfers as well keeps a read-all that has not started yet from passing as
  // finished.
  while (frame_.FinishedTransfers() == 0 || frame_.TransferRunning()) {
    if (!frame_.IsWindow() || std::chrono::steady_clock::now() > deadline) return false;
    toolkit::CPaintManagerUI::PumpOnce(kPumpWaitMs);
  }
  toolkit::CPaintManagerUI::PumpUntilIdle();
  return true;
}

// Returns the absolute paths of every picture saved, in order. On an early stop, error_ says why
// and the list holds what was saved up to then. The two keyboard windows are taken last; their
// return values do not change what Run returns, but an error they set stays in error_.
std::vector<std::string> ScreenshotTour::Run() {
  std::vector<std::string> saved;
  std::error_code ec;
  // A failure here is absorbed by ec. A missing folder shows up later as the first "could not
  // save" error.
  std::filesystem::create_directories(folder_, ec);
  if (!WaitForReadAll()) {
    error_ = "the first read of the devices did not finish";
    return saved;
  }
  const auto [combo, tab] = frame_.FindPageSwitch();
  if (combo == nullptr || tab == nullptr) {
    error_ = "the main skin has no \"device_combo\" or \"tab_switch\"";
    return saved;
  }
  // Each tab item is shown in turn. Selecting the combo entry lets the main window switch the page
  // through its own handler. The tab is selected directly only when that did not happen, for
  // example when the combo has fewer items than the tab.
  for (int i = 0; i < tab->GetCount(); ++i) {
    if (i < combo->GetCount()) combo->SelectItem(i);  // the window follows as for a user
    if (tab->GetCurSel() != i) tab->SelectItem(i);
    toolkit::CPaintManagerUI::PumpUntilIdle();
    frame_.GetPaintManager().Paint();
    // The 1-based page number, plus the page's identity code when the item is a device page. For
    // example, the second page with code "abc" gives "page_2_abc.png".
    std::string code = std::to_string(i + 1);
    if (auto* page =
            static_cast<pages::CDevicePage*>(tab->GetItemAt(i)->GetInterface("DevicePage"))) {
      code += "_" + std::string(page->Identity().code);
    }
    const std::filesystem::path file = folder_ / ("page_" + code + ".png");
    if (!backend_.SaveWindowPng(frame_.GetHWND(), file.string())) {
      error_ = "could not save " + file.string();
      return saved;
    }
    // With ec set by absolute, a path that cannot be resolved is pushed as an empty string.
    saved.push_back(std::filesystem::absolute(file, ec).string());
    if (!SaveSections(tab->GetItemAt(i), code, saved)) return saved;
  }
  SaveKeyboardKeyDialog(saved);
  SaveKeyboardMacroManager(saved);
  return saved;
}

// Picks the extra pictures by the interface the tab item offers: keyboard page, 27Q page, 48xx
// page, or nothing more for any other item. It returns false only when a save failed, which ends
// the tour.
bool ScreenshotTour::SaveSections(toolkit::CControlUI* item, const std::string& code,
                                  std::vector<std::string>& saved) {
  if (auto* keyboard = static_cast<pages::CDialogKeySetting*>(item->GetInterface("KeyboardPage")))
    return SaveKeyboardPage(*keyboard, code, saved);
  if (auto* page27 = static_cast<pages::CMouse27QPage*>(item->GetInterface("Mouse27QPage"))) {
    // The sections the skin has after the first (the Driver has no fire keys).
    for (int section = 1; section < page27->SectionCount(); ++section) {
      page27->OpenSection(static_cast<pages::Page27QSection>(section));
      if (!SaveShot("page_" + code + "_section_" + std::to_string(section), saved)) return false;
    }
    // The macro section must be open for the recorded-macro picture. The page is then left on
    // kButtons.
    page27->OpenSection(pages::Page27QSection::kMacros);
    if (!SaveRecordedMacro(page27->Identity(), saved)) return false;
    page27->OpenSection(pages::Page27QSection::kButtons);
    return true;
  }
  auto* page = static_cast<pages::CMouse48xxPage*>(item->GetInterface("Mouse48xxPage"));
  if (page == nullptr) return true;
  // Every section after the first, which the page shot above already shows.
  for (int section = 1; section < pages::kPageSectionCount; ++section) {
    // Every value from 1 up to kPageSectionCount is cast to a section, so the enum must be dense
    // over that range.
    page->OpenSection(static_cast<pages::PageSection>(section));
    if (!SaveShot("page_" + code + "_section_" + std::to_string(section), saved)) return false;
  }
  // The fire and strip pictures each open their own section. The macros section is opened again
  // after them for the macro pictures.
  if (!SaveFirePresets(*page, code, saved) || !SaveStripEffects(*page, code, saved)) return false;
  page->OpenSection(pages::PageSection::kMacros);
  if (!SaveRecordedMacro(page->Identity(), saved) || !SaveFolderPanel(*page, saved) ||
      !SaveMacroMenus(std::string(page->Identity().code), saved))
    return false;
  page->OpenSection(pages::PageSection::kButtons);
  return SaveColourPicker(code, saved) && SaveKeyDialog(*page, code, saved);
}

// The modal hook runs while OpenKeyDialog shows the dialog. For each category row whose option
// control exists and is visible, it activates the option, repaints, and saves
// "key_dialog_<code>_<category number>.png". It then cancels the dialog so that OpenKeyDialog
// returns.
bool ScreenshotTour::SaveKeyDialog(pages::CMouse48xxPage& page, const std::string& code,
                                   std::vector<std::string>& saved) {
  // The key dialog on the second button, once per category the skin offers.
  const std::string suffix(page.Identity().code);
  std::error_code ec;
  bool failed = false;
  // The hook captures locals by reference, so it is cleared before this function returns. Clearing
  // it also keeps later modal windows from running it.
  toolkit::CWindowWnd::SetModalHook([&](toolkit::CWindowWnd& window) {
    auto* manager = toolkit::CPaintManagerUI::FromWindow(window.GetHWND());
    for (const pages::KeyCategoryRow& row : pages::kKeyCategoryRows) {
      auto* option = manager != nullptr
                         ? manager->FindControl(pages::ControlName(row.option, suffix))
                         : nullptr;
      // Without a paint manager every option is null, so the dialog closes with nothing saved and
      // the method still returns true.
      if (option == nullptr || !option->IsVisible()) continue;
      option->Activate();
      toolkit::CPaintManagerUI::PumpUntilIdle();
      manager->Paint();
      const std::filesystem::path file =
          folder_ /
          ("key_dialog_" + code + "_" + std::to_string(static_cast<int>(row.category)) + ".png");
      if (!backend_.SaveWindowPng(window.GetHWND(), file.string())) {
        error_ = "could not save " + file.string();
        failed = true;
        // The first failed save ends the loop, but the dialog is still cancelled below so the
        // modal loop ends.
        break;
      }
      saved.push_back(std::filesystem::absolute(file, ec).string());
    }
    window.Close(toolkit::kIdCancel);
  });
  page.OpenKeyDialog(1);
  toolkit::CWindowWnd::SetModalHook(nullptr);
  return !failed;
}

// Writes the sample key records into the shared KeyboardConfigK58 store. It then shows and saves
// each profile in turn, followed by two modal windows.
bool ScreenshotTour::SaveKeyboardPage(pages::CDialogKeySetting& page, const std::string& code,
                                      std::vector<std::string>& saved) {
  // Some keys with other functions (shown only; nothing is written): Esc is Mute and Caps
  // Lock is Ctrl in profile 1, W/A/S/D are arrows in profile 2, and Space is Enter there.
  struct Sample {
    int profile;
    std::size_t key;
    std::uint8_t code;
    const char* name;
  };
  static constexpr Sample kSamples[] = {{0, 0x00, 164, "Mute"}, {0, 0x3A, 129, "Left Ctrl"},
                                        {1, 0x27, 82, "Up"},    {1, 0x3B, 80, "Left"},
                                        {1, 0x3C, 81, "Down"},  {1, 0x3D, 79, "Right"},
                                        {1, 0x5E, 40, "Enter"}};
  auto& store = config::KeyboardConfigK58::Instance();
  for (const Sample& sample : kSamples) {
    // Samples whose key index is past the store's key list are skipped, so a smaller layout takes
    // only the samples it has.
    if (sample.key >= store.key_names.size()) continue;
    // operator[] creates the record when this key name has none yet in that profile.
    config::KeyboardKeyRecord& record = store.key_maps[sample.profile][store.key_names[sample.key]];
    record.current_code = sample.code;
    record.display_name = sample.name;
  }
  // The shown profile is remembered and put back after the loop, so the page ends on the profile
  // it showed before.
  const int shown = store.current_profile;
  for (int profile = 0; profile < static_cast<int>(config::kKeyboardProfileCount); ++profile) {
    store.current_profile = profile;
    page.ShowProfile();
    if (!SaveShot("page_" + code + "_profile" + std::to_string(profile + 1), saved)) return false;
  }
  store.current_profile = shown;
  page.ShowProfile();
  // The key dialog on the FN layer, and the longest notice of the page (a read that missed
  // every part), each saved as `open` shows it.
  std::error_code ec;
  bool failed = false;
  // Installs a hook that saves the next modal window as "<name>.png" and cancels it, runs `open`,
  // then clears the hook. When `open` shows no modal, nothing is saved and `failed` stays false.
  const auto save_modal = [&](const std::string& name, const std::function<void()>& open) {
    toolkit::CWindowWnd::SetModalHook([&](toolkit::CWindowWnd& window) {
      auto* manager = toolkit::CPaintManagerUI::FromWindow(window.GetHWND());
      toolkit::CPaintManagerUI::PumpUntilIdle();
      if (manager != nullptr) manager->Paint();
      const std::filesystem::path file = folder_ / (name + ".png");
      if (backend_.SaveWindowPng(window.GetHWND(), file.string())) {
        saved.push_back(std::filesystem::absolute(file, ec).string());
      } else {
        error_ = "could not save " + file.string();
        failed = true;
      }
      window.Close(toolkit::kIdCancel);
    });
    open();
    toolkit::CWindowWnd::SetModalHook(nullptr);
  };
  save_modal("page_" + code + "_fn_dialog", [&page] {
    page.OpenKeyDialog(pages::KeyboardMap::kFn, pages::CDialogKeySetting::kFirstFnEntry);
  });
  // Every part bit set, so the notice lists each part as unread, which gives its longest text.
  constexpr unsigned kEveryPart = config::kReadProfile0 | config::kReadProfile1 |
                                  config::kReadLighting0 | config::kReadLighting1 |
                                  config::kReadProfileIndex;
  save_modal("page_" + code + "_notice_unread", [&page] {
    // With no warn service, no modal appears and the hook never runs.
    if (page.Services().warn) page.Services().warn(pages::keyboard::UnreadPartsNotice(kEveryPart));
  });
  return !failed;
}

bool ScreenshotTour::SaveShot(const std::string& name, std::vector<std::string>& saved) {
  return SaveWindow(frame_, name, saved);
}

// Returns true without pictures when the page has no fire editor. The shown array is indexed by
// segment count 1..kFireSegmentCount.
bool ScreenshotTour::SaveFirePresets(pages::CMouse48xxPage& page, const std::string& code,
                                     std::vector<std::string>& saved) {
  pages::fire::FireKeyEdit* editor = page.FireEditor();
  if (editor == nullptr) return true;
  page.OpenSection(pages::PageSection::kFire);
  // The first preset of each length, so one-, two- and three-part presets are all seen.
  std::array<bool, pages::fire::kFireSegmentCount + 1> shown{};
  for (int preset = 0; preset < pages::fire::kFirePresetCount; ++preset) {
    editor->ShowFirePreset(preset);
    const int segments = editor->ShownSegments();
    // A preset is skipped when the editor did not switch to it, its segment count is out of range,
    // or that count was already saved. For example, presets with 1, 1, 2 and 3 segments save
    // presets 0, 2 and 3.
    if (editor->ShownPreset() != preset || segments <= 0 ||
        segments > pages::fire::kFireSegmentCount || shown[segments]) {
      continue;
    }
    shown[segments] = true;
    if (!SaveShot("page_" + code + "_fire_" + std::to_string(segments) + "_segments", saved))
      return false;
  }
  // The editor is put back on preset 0 after the loop.
  editor->ShowFirePreset(0);
  return true;
}

bool ScreenshotTour::SaveStripEffects(pages::CMouse48xxPage& page, const std::string& code,
                                      std::vector<std::string>& saved) {
  pages::strip::UartLedEdit* editor = page.StripEditor();
  // Skipped when there is no strip editor or it has no effects. Sample effects past EffectCount
  // are skipped one by one.
  if (editor == nullptr || editor->EffectCount() == 0) return true;
  page.OpenSection(pages::PageSection::kStrip);
  for (const int effect : kStripSampleEffects) {
    if (effect >= editor->EffectCount()) continue;
    editor->ShowEffect(effect);
    if (!SaveShot("page_" + code + "_strip_effect_" + std::to_string(effect), saved)) return false;
  }
  // ShowStore runs after the samples, so the editor does not stay on the last sample effect.
  editor->ShowStore();
  return true;
}

// `written` stays false when the picker never reaches the hook. That is reported the same way as a
// failed save.
bool ScreenshotTour::SaveColourPicker(const std::string& code, std::vector<std::string>& saved) {
  // The picker is modal: the hook takes its picture once it is shown, then closes it.
  const std::filesystem::path file = folder_ / ("colour_picker_" + code + ".png");
  bool written = false;
  toolkit::CWindowWnd::SetModalHook([&](toolkit::CWindowWnd& window) {
    toolkit::CPaintManagerUI::PumpUntilIdle();
    if (auto* manager = toolkit::CPaintManagerUI::FromWindow(window.GetHWND())) manager->Paint();
    written = backend_.SaveWindowPng(window.GetHWND(), file.string());
    window.Close(toolkit::kIdCancel);
  });
  std::uint32_t colour = kPickerSample;
  assign::ColorPicker(&frame_).ShowColorPicker(colour);
  toolkit::CWindowWnd::SetModalHook(nullptr);
  if (!written) {
    error_ = "could not save " + file.string();
    return false;
  }
  std::error_code ec;
  saved.push_back(std::filesystem::absolute(file, ec).string());
  return true;
}

// The sample store holds one key and the FN entries. The context points at it, and it lives until
// this method returns, after each modal has closed.
bool ScreenshotTour::SaveKeyboardKeyDialog(std::vector<std::string>& saved) {
  // A sample store, so the tour never touches the keyboard's own records.
  config::KeyboardConfigK58 sample;
  sample.SetKeyCount(1);
  sample.SetFnCount();
  sample.key_maps[0]["KB_00"] = {4, 4, config::KeyboardKeyKind::kKey, -1, "A", "A"};
  sample.fn_maps[0]["FN_1"] = {58, 58, config::KeyboardKeyKind::kKey, -1, "F1", "F1"};
  struct Shot {
    pages::KeyboardMap map;
    const char* record;
    const char* category;  // option clicked before the picture
    const char* file;
  };
  constexpr Shot kShots[] = {
      {pages::KeyboardMap::kKeys, "KB_00", "key_setting", "key_dialog_k58.png"},
      {pages::KeyboardMap::kFn, "FN_1", "multimedia_setting", "key_dialog_k58_fn.png"},
  };
  std::error_code ec;
  for (const Shot& shot : kShots) {
    const std::filesystem::path file = folder_ / shot.file;
    bool written = false;
    toolkit::CWindowWnd::SetModalHook([&](toolkit::CWindowWnd& window) {
      auto* manager = toolkit::CPaintManagerUI::FromWindow(window.GetHWND());
      if (manager != nullptr) {
        // The option named by the shot is activated when it exists. The picture is still taken
        // without it.
        if (auto* option = manager->FindControl(shot.category)) option->Activate();
        toolkit::CPaintManagerUI::PumpUntilIdle();
        manager->Paint();
      }
      written = backend_.SaveWindowPng(window.GetHWND(), file.string());
      window.Close(toolkit::kIdCancel);
    });
    pages::KeyboardKeyEditContext context;
    context.parent = &frame_;
    context.store = &sample;
    context.map = shot.map;
    context.record = shot.record;
    pages::EditKeyboardKey(std::move(context));
    toolkit::CWindowWnd::SetModalHook(nullptr);
    if (!written) {
      error_ = "could not save " + file.string();
      return false;
    }
    saved.push_back(std::filesystem::absolute(file, ec).string());
  }
  return true;
}

// Shared by every shot of a whole window. It drains the queue, repaints through the window's own
// paint manager when it has one, saves "<name>.png", and appends the absolute path.
bool ScreenshotTour::SaveWindow(toolkit::CWindowWnd& window, const std::string& name,
                                std::vector<std::string>& saved) {
  toolkit::CPaintManagerUI::PumpUntilIdle();
  if (auto* manager = toolkit::CPaintManagerUI::FromWindow(window.GetHWND())) manager->Paint();
  const std::filesystem::path file = folder_ / (name + ".png");
  if (!backend_.SaveWindowPng(window.GetHWND(), file.string())) {
    error_ = "could not save " + file.string();
    return false;
  }
  std::error_code ec;
  saved.push_back(std::filesystem::absolute(file, ec).string());
  return true;
}

// Walks up from the family's macro list to the nearest parent that is a MacroMangerFile panel. It
// returns true with no picture when there is none, or when the sample cannot be serialized.
bool ScreenshotTour::SaveRecordedMacro(const pages::PageIdentity& identity,
                                       std::vector<std::string>& saved) {
  const std::string code(identity.code);
  // A sample macro shown beside the family's own, taken out again afterwards; nothing is saved.
  toolkit::CControlUI* control = frame_.FindControl(pages::ControlName("Macro_Info_list_%s", code));
  pages::macro::MacroMangerFile* panel = nullptr;
  for (; control != nullptr && panel == nullptr; control = control->GetParent())
    panel = static_cast<pages::macro::MacroMangerFile*>(control->GetInterface("MacroMangerFile"));
  if (panel == nullptr) return true;
  auto& entries = macros::FamilyMacros::Of(identity.family).file_list.entries;
  macros::MacroSteps steps;
  // The sample loops three times, with the rows from kSampleMacroRows.
  steps.loop = {macros::LoopMode::kCount, 3};
  for (const auto& [step, value] : kSampleMacroRows) steps.rows.emplace_back(step, value);
  const auto data = macros::SerializeMacroSteps(identity.family, steps);
  if (!data) return true;
  entries.push_back(macros::MakeMacroEntry(kSampleMacroName, *data));
  // Selects the entry just appended, whose index is the new size minus one.
  panel->Reload(static_cast<int>(entries.size()) - 1);
  const bool ok = SaveShot("macro_panel_recorded_" + code, saved);
  // The sample is removed and the panel reloaded, so the family's list is as before whether the
  // shot worked or not.
  entries.pop_back();
  panel->Reload();
  return ok;
}

bool ScreenshotTour::SaveFolderPanel(pages::CMouse48xxPage& page, std::vector<std::string>& saved) {
  // Only the 4820 family gets the folder panel picture. Every other page returns true.
  if (page.Identity().family != assign::DeviceFamily::k4820) return true;
  // The folder panel in the file panel's place with three sample groups in memory; the
  // family's groups and the page are as before afterwards, and nothing is saved.
  page.OpenSection(pages::PageSection::kMacros);
  toolkit::CControlUI* file_panel = frame_.FindControl("macro_file_panel_4820");
  auto* section = file_panel != nullptr ? toolkit::InterfaceOf<toolkit::CContainerUI>(
                                              file_panel->GetParent(), "Container")
                                        : nullptr;
  if (section == nullptr) return true;
  macros::FamilyMacros& lists = macros::FamilyMacros::Of(assign::DeviceFamily::k4820);
  // Copies of the groups and the loaded flag. They are written back at the end so the family's
  // state is unchanged.
  const macros::MacroGroupMap groups = lists.groups;
  const bool loaded = lists.folder_store_loaded;
  macros::MacroSteps steps;
  steps.loop = {macros::LoopMode::kCount, 3};
  for (const auto& [step, value] : kSampleMacroRows) steps.rows.emplace_back(step, value);
  const auto data = macros::SerializeMacroSteps(assign::DeviceFamily::k4820, steps);
  lists.groups.groups = {
      {"Arena.hex",
       {macros::MakeMacroEntry(kSampleMacroName, data.value_or(macros::kNewMacroData48xx)),
        macros::MakeMacroEntry("Jump", macros::kNewMacroData48xx)}},
      {"Office.hex", {macros::MakeMacroEntry("Mail", macros::kNewMacroData48xx)}},
      {"Racing.hex", {macros::MakeMacroEntry("Boost", macros::kNewMacroData48xx)}}};
  lists.folder_store_loaded = true;
  // The file panel is hidden and the folder panel added to the same parent container, so the
  // folder panel takes its place in the layout.
  file_panel->SetVisible(false);
  auto* panel =
      new pages::macro::MacroMangerFolder(config::MouseConfig4820::Instance(), page.Services());
  section->Add(panel);
  // The first group's first macro, as a click selects it.
  if (auto* tree = toolkit::InterfaceOf<toolkit::CListUI>(
          frame_.GetPaintManager().FindSubControlByName(panel, "Macro_Info_list_4820"), "List"))
    tree->SelectItem(1);
  const bool ok = SaveShot("macro_folder_panel_4820", saved);
  section->Remove(panel);
  file_panel->SetVisible(true);
  lists.groups = groups;
  lists.folder_store_loaded = loaded;
  return ok;
}

bool ScreenshotTour::SaveMacroMenus(const std::string& code, std::vector<std::string>& saved) {
  struct MenuShot {
    const char* list;  // control name format
    const char* file;
  };
  constexpr MenuShot kMenus[] = {
      {"Macro_Info_list_%s", "macro_name_menu_"},
      {"Macro_Content_list_%s", "macro_content_menu_"},
  };
  for (const MenuShot& shot : kMenus) {
    toolkit::CControlUI* list = frame_.FindControl(pages::ControlName(shot.list, code));
    if (list == nullptr) continue;  // a page without the file panel
    // As a right click asks for it: the panel opens the menu it offers for that list.
    frame_.GetPaintManager().SendNotify(list, toolkit::kNotifyMenu, 0, 0);
    toolkit::CMenuWndEx* menu = toolkit::CMenuWndEx::Current();
    if (menu == nullptr) continue;
    const bool ok = SaveWindow(*menu, shot.file + code, saved);
    toolkit::CMenuWndEx::CloseCurrent();
    toolkit::CPaintManagerUI::PumpUntilIdle();
    if (!ok) return false;
  }
  return true;
}

// Opens the keyboard macro manager with default page services. The hook saves it through
// SaveWindow and cancels it. Returns false when the hook never ran or the save failed.
bool ScreenshotTour::SaveKeyboardMacroManager(std::vector<std::string>& saved) {
  // The window as the keyboard page opens it; closed again without any change.
  bool written = false;
  toolkit::CWindowWnd::SetModalHook([&](toolkit::CWindowWnd& window) {
    written = SaveWindow(window, "macro_manager_k58", saved);
    window.Close(toolkit::kIdCancel);
  });
  const pages::PageServices services;
  pages::macro::OpenKeyboardMacroManager(frame_.GetHWND(), services);
  toolkit::CWindowWnd::SetModalHook(nullptr);
  return written;
}

}  // namespace korvane::shell
