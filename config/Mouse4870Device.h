// The device side of the 4870 page: the 4820 sequences without the strip model, with
// three key lists, ten fire macro records of 32-byte data, and one LED speed value.
//
// Write codes: 1-8 as 4820; 9 restore the default image whose path the page holds (the
// three reset buttons set it first); 10 save; 11 import. Codes 7, 9 and 11 make the
// device reset; the family has no reset callback, so the page waits for the next read.
#pragma once

#include <filesystem>

#include "config/MouseConfig4870.h"
#include "config/MouseWriteRequest.h"
#include "config/SequenceTypes.h"
#include "devicelib/EntryPointTables.h"

namespace korvane::config {

class Mouse4870Device {
 public:
  Mouse4870Device(const devicelib::EntryPoints4870& dll, MouseConfig4870& store,
                  SequenceOptions options = {});

  // The page's ReadDevice without its refresh. E_UNEXPECTED resets the pointer settings
  // and imports the image path held at that moment with flag 1.
  ReadOutcome ReadDevice();
  WriteOutcome WriteDevice(const MouseWriteRequest& request);

  WriteStatus Save(const std::filesystem::path& path);
  // Import with flag 0 (user file) or 1 (default); refused while the page is not
  // connected (the page then shows its connect warning).
  WriteStatus Import(const std::filesystem::path& path, int flag, bool page_connected);

  // The path a reset button chose: default n of the family.
  std::filesystem::path DefaultPath(int n) const;
  const std::filesystem::path& ImagePath() const { return image_path_; }
  void SetImagePath(std::filesystem::path path) { image_path_ = std::move(path); }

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

 private:
  bool Init();
  WriteStatus ImportUnchecked(const std::filesystem::path& path, int flag);

  const devicelib::EntryPoints4870& dll_;
  MouseConfig4870& store_;
  SequenceOptions options_;
  std::filesystem::path image_path_;
};

}  // namespace korvane::config
