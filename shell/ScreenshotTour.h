// The screenshot tour of the running program (--screenshot-pages DIR): waits for the
// read-all to finish, shows every page of "tab_switch" in turn through "device_combo",
// saves a PNG of the main window for each (and of every section of a mouse settings page,
// its fire presets of one, two and three parts, two effects of its strip editor, and of the
// colour picker it opens) and closes the window.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pages/CDialogKeySetting.h"
#include "pages/CMouse48xxPage.h"
#include "shell/MainFrame.h"
#include "toolkit/sdl/SdlBackend.h"

namespace korvane::shell {

class ScreenshotTour {
 public:
  static constexpr int kReadAllTimeoutMs = 30000;

  ScreenshotTour(MainFrame& frame, toolkit::sdl::SdlBackend& backend, std::filesystem::path folder)
      : frame_(frame), backend_(backend), folder_(std::move(folder)) {}

  // The saved files, in page order; empty when the tour could not run.
  std::vector<std::string> Run();
  const std::string& Error() const { return error_; }

 private:
  bool WaitForReadAll();
  // Shots of the sections of a mouse settings page after its first one; false on an error.
  bool SaveSections(toolkit::CControlUI* item, const std::string& code,
                    std::vector<std::string>& saved);
  // The main window as "<name>.png"; false on an error.
  bool SaveShot(const std::string& name, std::vector<std::string>& saved);
  // The fire section with a one-, two- and three-part preset, as far as the mouse has them.
  bool SaveFirePresets(pages::CMouse48xxPage& page, const std::string& code,
                       std::vector<std::string>& saved);
  // The strip editor (strip model only) showing two effects with different sections.
  bool SaveStripEffects(pages::CMouse48xxPage& page, const std::string& code,
                        std::vector<std::string>& saved);
  // The colour picker over the window, opened on a sample colour.
  bool SaveColourPicker(const std::string& code, std::vector<std::string>& saved);
  // The key dialog of the page in each of its categories.
  bool SaveKeyDialog(pages::CMouse48xxPage& page, const std::string& code,
                     std::vector<std::string>& saved);
  // The keyboard page in both profiles with some keys changed, and its FN dialog.
  bool SaveKeyboardPage(pages::CDialogKeySetting& page, const std::string& code,
                        std::vector<std::string>& saved);
  // The keyboard's key dialog on a sample key record, as opened and with the Fn layer.
  bool SaveKeyboardKeyDialog(std::vector<std::string>& saved);
  // The macro panel showing a recorded sample macro (kept in memory only); the page shows
  // its macro section.
  bool SaveRecordedMacro(const pages::PageIdentity& identity, std::vector<std::string>& saved);
  // The macro panel's two context menus, and the keyboard's macro manager window.
  // The 4820 folder panel with sample groups, in the file panel's place for the shot.
  bool SaveFolderPanel(pages::CMouse48xxPage& page, std::vector<std::string>& saved);
  bool SaveMacroMenus(const std::string& code, std::vector<std::string>& saved);
  bool SaveKeyboardMacroManager(std::vector<std::string>& saved);
  bool SaveWindow(toolkit::CWindowWnd& window, const std::string& name,
                  std::vector<std::string>& saved);
  static constexpr std::uint32_t kPickerSample = 0xFF3D8BFD;
  // In the shipped skin: a stepped-colour effect, and one with directions, loops and colours.
  static constexpr std::array<int, 2> kStripSampleEffects{1, 3};
  // A short recording: Shift+A, a pause, a left click; played three times.
  static constexpr char kSampleMacroName[] = "Sample";
  static constexpr std::array<std::pair<std::uint8_t, std::int32_t>, 9> kSampleMacroRows{
      {{0x81, 2},
       {0xFE, 40},
       {0x82, 4},
       {0xFE, 60},
       {0x02, 4},
       {0x01, 2},
       {0xFE, 120},
       {0xA1, 0xA1},
       {0x21, 0x21}}};

  MainFrame& frame_;
  toolkit::sdl::SdlBackend& backend_;
  std::filesystem::path folder_;
  std::string error_;
};

}  // namespace korvane::shell
