// The device side of the 27Q Driver page: the full read, the write codes, the 40960-byte
// configuration images and the four mode bytes kept in "DriverTempCPIAndLedData.bin".
//
// Write codes ("WRITE_27Q_DRIVER_DATA"): 0 commit (connected only); 1, 4, 5 restore
// default 1, 2, 3; 2 save (connected only); 3 import. After every write the mode bytes
// are stored in the application data folder.
#pragma once

#include <filesystem>
#include <string_view>

#include "config/MouseConfig27QDriver.h"
#include "config/SequenceTypes.h"
#include "devicelib/EntryPointTables.h"

namespace korvane::config {

inline constexpr std::string_view kModeBytesFileName = "DriverTempCPIAndLedData.bin";
// Where the mode bytes sit inside a 27Q Driver image.
inline constexpr std::size_t kModeBytesImageOffset = 160;

class Mouse27QDriverDevice {
 public:
  Mouse27QDriverDevice(const devicelib::EntryPoints27QDriver& dll, MouseConfig27QDriver& store,
                       SequenceOptions options = {});

  ReadOutcome ReadDevice();
  // `page_connected` guards commit and save; `image_path` is used by save and import.
  WriteOutcome WriteDevice(int code, bool page_connected,
                           const std::filesystem::path& image_path = {});

  bool Commit();
  WriteStatus Save(const std::filesystem::path& path);
  WriteStatus Import(const std::filesystem::path& path, int flag);
  WriteStatus RestoreDefault(int n);
  const std::filesystem::path& ImagePath() const { return image_path_; }

  // Mode bytes file: loaded from the application data folder, else from the instance
  // folder (a fresh installation ships one there); stored in the application data folder.
  bool LoadModeBytes();
  bool StoreModeBytes();

  // Composite operations.
  bool ReadKeyMode();
  bool WriteKeyMode();
  void ReadProfileKeys(int table);
  bool WriteProfileKeys();
  bool WriteOneKey(int table, int key);
  bool ReadFireSetting();
  bool WriteFireSetting();
  void ReadSensitivity();
  bool WriteSensitivity();
  bool WriteLedCpiData();

 private:
  bool Init();
  bool InitWith(const std::array<std::uint8_t, kModeByteCount>& mode);
  ReadOutcome Read(bool may_restore);

  const devicelib::EntryPoints27QDriver& dll_;
  MouseConfig27QDriver& store_;
  SequenceOptions options_;
  std::filesystem::path image_path_;
};

}  // namespace korvane::config
