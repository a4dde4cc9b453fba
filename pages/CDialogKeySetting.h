// The K58 keyboard page: the keyboard drawn as one button per key, two profiles with a key
// map and an FN map each, the lighting of each profile, the macro manager, and one write
// button that sends everything at once. Nothing reaches the keyboard before that button.
//
// Notifications:
//   type            sender                  effect
//   click           a key button "KB_%02X"  key dialog on the current profile's record;
//                                           the button's image follows
//   click           "FN_Setting"            key dialog on the current profile's FN map
//   click           "macro_manager"         the keyboard's macro manager (opener hook); when
//                                           it closes, the keys show their macros' names
//                                           (renamed, or reset by a delete)
//   click           "write_data_K58"        broadcast "WRITE_K58DATA" (0, 0, async)
//   click           "reset_data_K58"        load "DefaultData_1.bin" into the keyboard
//   click           "save_data_K58"         save dialog, keyboard image into the file
//   click           "import_data_K58"       open dialog, file into the keyboard
//   selectchanged   "profile0"/"profile1"   current profile; keys and lighting shown
//   (lighting rows: KeyboardLedPanel)
//
// The configuration images run on the user interface thread while "loading_gif" plays;
// a keyboard that does not answer is told with "*081", a refused transfer with "*083".
// After a write, the parts the keyboard refused are named to the user. Parts of the
// settings (a profile's keys, a profile's lighting, the current profile) and keyboard macros
// that a read could not bring back are named after that read, and again after each write
// that left them in the keyboard because the user had not changed them.
// Whenever the page's state changes (the keyboard gone, a transfer), an open macro manager
// checks that its recording can still be stopped.
#pragma once

#include <functional>
#include <string>

#include "pages/CDevicePage.h"
#include "pages/NotifyRouter.h"
#include "pages/keyboard/KeyboardKeyPanel.h"
#include "pages/keyboard/KeyboardLedPanel.h"
#include "pages/keyedit/KeyboardKeyEditContext.h"

namespace korvane::config {
struct KeyboardConfigK58;
enum class WriteStatus;
}  // namespace korvane::config

namespace korvane::pages {

namespace keyboard {
class KeyboardPageDevice;
}

class CDialogKeySetting : public CDevicePage {
 public:
  explicit CDialogKeySetting(const PageIdentity& identity);
  std::string GetClass() const override { return "KeyboardPage"; }
  void* GetInterface(std::string_view name) override;
  void OnPageEvent(PageEvent event) override;
  void Notify(toolkit::TNotifyUI& msg) override;

  // Opens the keyboard's macro manager window; the macro layer plugs it in.
  // Without one the "macro_manager" button stays disabled.
  void SetMacroManagerOpener(std::function<void()> open);

  // For tests, the benchmark and the screenshot tour.
  const keyboard::KeyboardKeyPanel& Keys() const { return keys_; }
  // Shows the store's current profile (one pass over the keys and the lighting).
  void ShowProfile();
  // Opens the key dialog on a record of the current profile, as a click does.
  void OpenKeyDialog(KeyboardMap map, const std::string& record);

  static constexpr char kFnSetting[] = "FN_Setting";
  static constexpr char kFirstFnEntry[] = "FN_1";

 protected:
  void OnSkinBuilt() override;
  bool HandleNotify(toolkit::TNotifyUI& msg) override;
  void ShowStore() override;

 private:
  void OnProfile(int profile, toolkit::TNotifyUI& msg);
  void OnFnSetting(int, toolkit::TNotifyUI& msg);
  void OnMacroManager(int, toolkit::TNotifyUI& msg);
  void OnWrite(int, toolkit::TNotifyUI& msg);
  void OnRestore(int, toolkit::TNotifyUI& msg);
  void OnSave(int, toolkit::TNotifyUI& msg);
  void OnImport(int, toolkit::TNotifyUI& msg);

  // Runs an image transfer with the loading animation; warns on failure.
  void RunImageTransfer(const std::function<config::WriteStatus()>& transfer, bool save);
  void ShowLoading(bool on);
  void ShowMacroManagerButton();
  // The key names' layout from the current language.
  void UpdateLayout();
  void Warn(const std::string& text);
  keyboard::KeyboardPageDevice& KeyboardDevice();

  using Rows = std::array<NotifyRow<CDialogKeySetting>, 7>;
  static const Rows kRows;

  config::KeyboardConfigK58& store_;
  NotifyRouter router_;
  keyboard::KeyboardKeyPanel keys_;
  keyboard::KeyboardLedPanel leds_;
  std::function<void()> open_macro_manager_;
};

}  // namespace korvane::pages
