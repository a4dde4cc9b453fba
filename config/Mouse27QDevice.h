// The device side of the 27Q page: the full read, the write codes, the configuration
// images and the setters that hand the page's changes to the library's mirror.
//
// Write codes ("WRITE_27QDATA"): 0 commit; 1, 4, 5 restore default 1, 2, 3; 2 save;
// 3 import. An import or restore sends the image, waits 500 ms and reads the device again
// until a read succeeds, at most 21 times, 500 ms apart.
#pragma once

#include <filesystem>

#include "config/MouseConfig27Q.h"
#include "config/SequenceTypes.h"
#include "devicelib/EntryPointTables.h"

namespace korvane::config {

class Mouse27QDevice {
 public:
  Mouse27QDevice(const devicelib::EntryPoints27Q& dll, MouseConfig27Q& store,
                 SequenceOptions options = {});

  // The page's ReadDevice without its refresh. E_UNEXPECTED from ReadMCUDevice_27Q writes
  // default image 1 and ends the read as kRestoredDefaults.
  ReadOutcome ReadDevice();

  // `image_path` is used by save (2) and import (3); empty keeps the held path.
  WriteOutcome WriteDevice(int code, const std::filesystem::path& image_path = {});

  bool Commit();
  WriteStatus Save(const std::filesystem::path& path);
  WriteStatus Import(const std::filesystem::path& path, int flag);
  WriteStatus RestoreDefault(int n);
  const std::filesystem::path& ImagePath() const { return image_path_; }

  // Composite operations (the setters run on the user interface thread).
  bool ReadKeyMode();
  bool WriteKeyMode();
  void ReadProfileKeys(int table);
  bool WriteProfileKeys();
  bool WriteOneKey(int table, int key);
  bool ReadFirePreset(int index);  // stored whatever the results
  bool WriteFirePreset(int index);
  bool ReadFireSetting();
  bool WriteFireSetting();
  void ReadSensitivity();
  bool WriteSensitivity();
  bool ReadLighting();
  bool WriteLighting();
  bool ReadPressTypes();
  bool WritePressTypes();

 private:
  bool Init();
  ReadOutcome Read(bool may_restore);

  const devicelib::EntryPoints27Q& dll_;
  MouseConfig27Q& store_;
  SequenceOptions options_;
  std::filesystem::path image_path_;
};

}  // namespace korvane::config
