// The file panel of a mouse family's macro manager (MacroMangerFile_4820, _4870, _4890, _27Q,
// _27Q_Driver; one implementation, the families differ by a table): every macro of the family's
// file store in one list, its steps in a MacroListUI, recording from the desktop's input,
// and the step dialog for names, steps and confirmations. Every change is saved at once to
// the family's file store ("MacroMouse4820Data.hex" in the application data folder) and,
// for a macro the device holds, brought into the device.
//
//   notification               sender                       effect
//   click                      "recordButton_%s"            start / stop recording (the macro
//                                                           list is disabled meanwhile)
//   click                      "delay_record/setting/no_%s" delay mode 0/1/2 (edit only in 1)
//   textchanged                "delay_edit_%s"              65535 or more becomes 65534
//   click                      "circle_setting/all_%s"      loop mode 0/1; loop change
//   textchanged                "circle_edit_%s"             kept in 1..254; loop change
//   click                      "AddMacroButton_%s"          new macro (name dialog)
//   click                      "DeleteMacroButton_%s"       delete macro (confirmation)
//   itemselect                 "Macro_Info_list_%s"         show the macro's steps
//   itemselect                 "macro_insert_combo_%s"      queues "inset_content_data"
//   inset_content_data         the combo                    insert step(s) after the selection
//   menu                       either list                  context menu (not while recording)
//   menu_Name_New/ChangeName/Delete, menu_Content_Edit/Delete   as the buttons / edit, delete step
//   menu_Name_Export/Import    either list                  export all / import all (replaces
//                                                           the list after a question; a
//                                                           foreign file is refused)
//   menu_Name_Export_Single/Import_Single                   export / import one macro
//   click "circle_stop_any_key_4890", "circle_stop_4890"    the 4890's other loop modes
//   click "circle_stop_%s", "circle_continue_%s" (27Q families)  end mode; the macro is written
//                                                           again (length and checksum)
//   mouseenter / mouseleave    "recordButton_%s"            the recorder ignores clicks on it
//
// The 4820 folder panel (MacroMangerFolder) derives from this class and replaces only the
// macro list: the protected hooks below.
//
// Input hooks are installed only while recording: the idle program observes nothing. Recording
// lasts only while the user can reach the record button to stop it: when its page is disabled
// (the device gone) or hidden (another section or page), when the panel or its window goes, it
// stops and keeps what was recorded, as a click on the button does. Recording without a
// selected macro is refused with a message.
//
// A change the device refuses is told; the macro then keeps (file and list) what the device
// kept. Delete questions say what goes with the macro, step or group.
// While recording the editing controls are disabled; a macro that is full keeps recording
// but takes no more events, and the panel says so.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/MouseConfig27Q.h"
#include "config/MouseConfig48xx.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroStep.h"
#include "pages/PageServices.h"
#include "pages/macro/MacroEditTable.h"
#include "pages/macro/MacroPanelDevice.h"
#include "pages/macro/MacroRecorder.h"
#include "platform/InputHooks.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/IDialogBuilderCallback.h"
#include "toolkit/INotifyUI.h"

namespace korvane::toolkit {
class CButtonUI;
class CComboUI;
class CEditUI;
class CListUI;
class CMenuWndEx;
class COptionUI;
}  // namespace korvane::toolkit

namespace korvane::pages::macro {

class MacroListUI;

class MacroMangerFile : public toolkit::CContainerUI,
                        public toolkit::INotifyUI,
                        public toolkit::IDialogBuilderCallback {
 public:
  // Combo items of "macro_insert_combo_%s".
  enum InsertItem { kKeyDown = 0, kKeyUp, kPause, kLeftClick, kRightClick, kMiddleClick, kMove };
  static constexpr int kLoopMin = 1;
  static constexpr int kClickPauseMs = 50;

  MacroMangerFile(assign::DeviceFamily family, config::MouseConfig48xx& store,
                  const PageServices& services);
  // `connected`: whether the page's mouse is there; a 27Q macro changes only while it is
  // (the library's mirror takes changes for a mouse that is gone, and the read at its return
  // replaces them).
  MacroMangerFile(assign::DeviceFamily family, config::MouseConfig27QBase& store,
                  const PageServices& services, std::function<bool()> connected = {});
  // The panel of a family on the family's own store: for the keyboard's manager window
  // (MacroManger) and for panels made outside a page skin.
  static MacroMangerFile* Create(assign::DeviceFamily family, const PageServices& services);
  // The skin class a mouse page's skin names for its family's panel: this and the code.
  static constexpr std::string_view kPageSkinClassPrefix = "MacroSettingFilePage_";
  static bool IsPageSkinClass(std::string_view class_name, assign::DeviceFamily family);
  // A mouse page's control factory: the panel of `family` on the page's store when
  // `class_name` is the family's page skin class, else null.
  template <class Store, class... Extra>
  static MacroMangerFile* ForPageSkin(std::string_view class_name, assign::DeviceFamily family,
                                      Store& store, const PageServices& services,
                                      Extra&&... extra) {
    if (!IsPageSkinClass(class_name, family)) return nullptr;
    return new MacroMangerFile(family, store, services, std::forward<Extra>(extra)...);
  }
  ~MacroMangerFile() override;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;
  void DoInit() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::CControlUI* CreateControl(const std::string& class_name) override;

  // Shows the family's list again (after the list changed outside the panel) and, when
  // `select` is a row, that macro's steps. Nothing is saved.
  void Reload(int select = -1);

  // The window that holds the panel may take recording out of the user's reach besides the
  // panel's own controls (the keyboard's manager window when its keyboard goes):
  // `in_reach` is asked with every reach check, and while it is false the record button is
  // disabled.
  void SetOwnerReach(std::function<bool()> in_reach) { owner_reach_ = std::move(in_reach); }
  // Checks now whether the record button is in reach (the owner's state changed): a
  // recording out of reach ends and keeps what it has, as a stop does.
  void CheckRecordingReach();

  // The display is gone and the process ends at once (platform::OnDisplayLoss): every
  // recording keeps what it has, as a stop keeps it (file store, device), without touching
  // the display, the controls or the input hooks.
  static void KeepRecordingsOnDisplayLoss();

  // For tests and benchmarks.
  MacroRecorder& Recorder() { return recorder_; }
  MacroListUI* StepList() const { return steps_; }
  bool Recording() const { return recorder_.Recording(); }
  std::string Name(std::string_view base) const;
  // The folders the panel stores in (the application data folder and the program's).
  static macros::MacroFolders Folders();

 protected:
  // The folder panel (MacroMangerFolder) shares everything but the macro list: it shows the
  // family's groups in a tree and overrides the hooks below that read or change the list.
  MacroMangerFile(assign::DeviceFamily family, std::unique_ptr<MacroPanelDevice> device,
                  const PageServices& services);

  // Skin of the panel.
  virtual std::string SkinFile() const;
  // Loads the panel's store when the panel is built (before FillMacroList).
  virtual void LoadStore();
  virtual void FillMacroList();
  // The macro selected in the macro list, or none.
  virtual macros::MacroEntryPtr Selected() const;
  // Saves where the selected macro lives; a failure is told to the user.
  virtual void SaveStore();
  virtual macros::RowTextContext Texts() const;
  // The name menu's "menu_Name_New_File" (new group) is offered.
  virtual bool OffersNewGroup() const { return false; }
  // A context menu just opened on the macro list (`on_macros`) or the step list.
  virtual void OnMenuOpened(toolkit::CMenuWndEx& /*menu*/, bool /*on_macros*/) {}
  virtual bool Dispatch(toolkit::TNotifyUI& msg);
  virtual void NewMacro();
  virtual void RenameMacro();
  virtual void DeleteMacro();
  // Export and import ("Hex File" dialogs); a file that cannot be used is reported.
  virtual void ExportAll();
  virtual void ImportAll();
  virtual void ExportOne();
  virtual void ImportOne();

  macros::FamilyMacros& Lists() const { return macros::FamilyMacros::Of(family_); }
  MacroPanelDevice& Device() const { return *device_; }
  assign::DeviceFamily Family() const { return family_; }
  toolkit::CListUI* MacroList() const { return macros_; }
  std::string ChooseFile(bool save) const;
  void Warn(std::string_view text) const;
  // The step dialog, with the panel's editing controls disabled while it is up.
  bool AskText(EditMode mode, std::string& text);
  // The confirmation dialog with `question` (and the title of `title_id`, else the skin's).
  bool AskQuestion(std::string_view title_id, const std::string& question);
  // The most macros one list (file store, group) takes: what its file can be read back with,
  // and the keyboard's six.
  std::size_t MaxMacros() const;
  // The question before `entry` is deleted: its name, and what goes with it in the device.
  std::string DeleteMacroQuestion(const macros::MacroEntryPtr& entry) const;
  // Shows the selected macro's steps and loop setting (none: the step list is emptied).
  void ShowMacro();
  // For the destructors: a recording still on ends and is kept, without showing anything.
  // A derived panel calls it in its own destructor, while its hooks (the selected macro,
  // where it is saved) still answer.
  void EndRecordingAsPanelGoes();

 private:
  toolkit::UIWindowHandle ParentWindow() const;

  // Operations.
  void ToggleRecording();
  void StartRecording();
  void StopRecording();
  void InstallHooks();
  void RemoveHooks();
  void SetDelayMode(DelayMode mode);
  void SetLoopMode(macros::LoopMode mode);
  void SetEndMode(macros::EndMode mode);
  void OnDelayEdit();
  void OnLoopEdit();
  void LoopChange();
  void InsertStep();
  void EditStep();
  void DeleteStep();
  void OpenMenu(toolkit::TNotifyUI& msg);
  // The list is full (the keyboard's six macros, or what the file store can be read back
  // with): true, and the user told, when no macro may be added.
  bool RefuseWhenFull() const;
  // True when a macro of the list other than `except` has `name` as buttons tell names apart.
  bool NameTaken(std::string_view name, const macros::MacroEntryPtr& except = nullptr) const;
  // Brings the changed macro into the device and saves. When the device refuses, the macro
  // takes `before` again, the user is told, and the panel shows the macro as stored.
  void StoreChange(const macros::MacroEntryPtr& entry, std::vector<std::uint8_t> before);
  void ShowLoop(const macros::LoopSetting& loop);
  // Recording lasts while the user can reach the record button to stop it.
  bool RecordButtonInReach() const;
  // Stops a recording whose button is out of reach; true when it did.
  bool EndRecordingOutOfReach();
  void QueueReachCheck();
  // Serialize the step list into the selected macro, bring it into the device, save.
  void Commit();
  void AddMacroRow(const std::string& name);
  void ShowRows(const macros::MacroSteps& steps);
  void ShowRecordButton(bool recording);
  macros::LoopSetting CurrentLoop() const;
  void SetEditingEnabled(bool enabled);
  void ShowFull(bool full);
  int LoopCount() const;
  int LoopMax() const;
  std::size_t RoomUsed() const;
  bool HasRoom(std::size_t more) const;
  // True when the macro's encoding with `rows` inserted at `at` fits the data field.
  bool FitsWith(const std::vector<macros::MacroStep>& rows, int at) const;
  // The step list, loop and end mode as the macro's steps.
  macros::MacroSteps CurrentSteps() const;
  bool AskValues(EditMode mode, std::string& text, int& number, std::string& text2);
  bool AskButton(int& index);

  assign::DeviceFamily family_;
  std::unique_ptr<MacroPanelDevice> device_;
  const PageServices& services_;
  const MacroEditTable& edit_table_;
  MacroRecorder recorder_;
  platform::HookId keyboard_hook_ = platform::kNoHook;
  platform::HookId mouse_hook_ = platform::kNoHook;
  std::function<bool()> owner_reach_;
  bool built_ = false;
  macros::LoopMode loop_mode_ = macros::LoopMode::kCount;
  macros::EndMode end_mode_ = macros::EndMode::kContinue;
  bool showing_ = false;  // ShowMacro is filling the controls: their changes are not edits
  bool reach_check_queued_ = false;
  bool closing_ = false;       // the panel is being destroyed: nothing is shown any more
  bool display_lost_ = false;  // the display is gone: nothing that talks to it is done

  toolkit::CListUI* macros_ = nullptr;
  MacroListUI* steps_ = nullptr;
  toolkit::CButtonUI* record_ = nullptr;
  toolkit::CEditUI* delay_edit_ = nullptr;
  toolkit::CEditUI* loop_edit_ = nullptr;
  toolkit::CComboUI* insert_combo_ = nullptr;
  toolkit::CControlUI* edit_layout_ = nullptr;
  toolkit::CControlUI* edit_container_ = nullptr;
  toolkit::CControlUI* add_ = nullptr;
  toolkit::CControlUI* delete_ = nullptr;
  toolkit::CControlUI* full_tip_ = nullptr;
};

}  // namespace korvane::pages::macro
