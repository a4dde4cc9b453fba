// The device side of the 4890 page: the 4870 sequences with two key lists, seven fire
// macro records, the breathing rate pair with its kind flag, the combo keys 2 and 4 and
// the increased random time.
//
// Write codes: 1-8 as 4820; 9 restore default 1; 10 save; 11 import; 12 key switch modes;
// 13 random time; 14, 15 restore default 2, 3. Codes 7, 9, 11, 14 and 15 make the device
// reset; the family has no reset callback, so the page waits for the next read.
#pragma once

#include <cstdint>
#include <filesystem>

#include "config/MouseConfig4890.h"
#include "config/MouseWriteRequest.h"
#include "config/SequenceTypes.h"
#include "devicelib/EntryPointTables.h"

namespace korvane::config {

// The selection of the key switch options after the rules clear some of them: the LED
// option clears the back and forward mode options; a back or forward mode option clears
// the LED option. The page shows this selection (raising the options' events).
KeySwitchOptions ResolveKeySwitchOptions(const KeySwitchOptions& selected);

// The key switch options a page shows for the store after a read: the choice last sent when
// the store still holds one, otherwise what the combo keys tell on their own (the back-key
// LED option).
KeySwitchOptions ShownKeySwitchOptions(const MouseConfig4890& store);

class Mouse4890Device {
 public:
  Mouse4890Device(const devicelib::EntryPoints4890& dll, MouseConfig4890& store,
                  SequenceOptions options = {});

  ReadOutcome ReadDevice();
  WriteOutcome WriteDevice(const MouseWriteRequest& request);

  WriteStatus Save(const std::filesystem::path& path);
  // Import with flag 0; refused while the page is not connected ("Connect Error").
  WriteStatus Import(const std::filesystem::path& path, bool page_connected);
  WriteStatus RestoreDefault(int n);
  const std::filesystem::path& ImagePath() const { return image_path_; }

  // Write code 12: sets the combo keys and the b3 bytes (press types) of the matching key
  // slots of both profiles from the options, sends combo keys 2 and 4, then the slots whose
  // b3 changed. The store remembers the options once all of it was sent; false when the
  // device refused any of it.
  bool ApplyKeySwitchModes(const KeySwitchOptions& selected);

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
  bool ReadComboKeys();
  bool WriteComboKeys();
  bool ReadRandomTime();
  bool WriteRandomTime();

 private:
  bool Init();
  WriteStatus ImportUnchecked(const std::filesystem::path& path, int flag);

  const devicelib::EntryPoints4890& dll_;
  MouseConfig4890& store_;
  SequenceOptions options_;
  std::filesystem::path image_path_;
};

}  // namespace korvane::config
