// The device side of the 4820 page: the full read in the page's order, every write code,
// the configuration image operations and the composite operations the page and its
// dialogs call. Runs on the transfer thread (the composite setters also on the user
// interface thread); it fills the store and reports outcomes, never touching a control.
//
// The write codes and which of them reset the device: config/MouseWriteCodes.h.
#pragma once

#include <filesystem>

#include "config/MouseConfig4820.h"
#include "config/MouseWriteRequest.h"
#include "config/SequenceTypes.h"
#include "devicelib/EntryPointTables.h"

namespace korvane::config {

class Mouse4820Device {
 public:
  Mouse4820Device(const devicelib::EntryPoints4820& dll, MouseConfig4820& store,
                  SequenceOptions options = {});

  // The page's ReadDevice without its refresh. E_UNEXPECTED from ReadDeviceData_4820
  // writes default image 1 (no reset wait) and ends the read as kRestoredDefaults.
  ReadOutcome ReadDevice();

  // The page's WriteDevice(code) without the enabling and disabling of the page.
  WriteOutcome WriteDevice(const MouseWriteRequest& request);

  // Configuration images.
  WriteStatus Save(const std::filesystem::path& path);
  WriteStatus Import(const std::filesystem::path& path);
  WriteStatus RestoreDefault(int n);

  // Composite operations.
  bool ReadKeyMode();
  bool WriteKeyMode();
  bool ReadReportRate();
  bool WriteReportRate();
  void ReadSensitivity();
  bool WriteSensitivity(int stage_to_write);
  bool ReadLighting();  // always true
  bool WriteLighting();
  void ReadFireKeys();
  bool WriteFireKey(int slot);
  void ReadProfileKeys(int profile);
  bool WriteOneKey(int profile, int key);
  bool ReadFirePreset(int index);
  bool WriteFirePreset(int index);
  // Sends the LED mode buffer (the effect of each strip slot) as the store holds it.
  bool WriteLedModeBuffer();
  bool WriteStripEffect(int effect);

  const std::filesystem::path& ImagePath() const { return image_path_; }

  // Number of fire macro records of this mouse (7 on the strip model, else 10).
  int FireMacroCount() const;

 private:
  bool Init();

  const devicelib::EntryPoints4820& dll_;
  MouseConfig4820& store_;
  SequenceOptions options_;
  std::filesystem::path image_path_;  // the path of the last save, import or restore
};

}  // namespace korvane::config
