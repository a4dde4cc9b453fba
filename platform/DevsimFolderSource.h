// Device events from the simulated-device folder, watched with inotify.
//
// The simulated device libraries keep one state file per device, "<family>.json", in the folder
// $KORVANE_DEVSIM_DIR (default $XDG_RUNTIME_DIR/korvane-devsim, or <temp>/korvane-devsim-<uid>
// when that is unset too; that shared fallback is made with mode 0700 and used only while it is
// this user's folder closed to others, else the source watches nothing). A device counts as present while its file exists and the file does not
// say otherwise: "plugged": false, or "reset_until_ms" (wall-clock ms) still in the future, make
// it absent; a file that is not such a JSON object counts as present. Each change of presence is
// an event: absent -> present is an arrival, present -> absent a removal; a rising
// "enumerations" count of a present device (it re-appeared on the bus) is an arrival too. Writes
// that leave presence unchanged (settings written by the application) raise nothing.
//
// Only regular files are read, never more than 16 MiB, and never waiting: a FIFO or a device
// under a device file's name is no device.
//
// Names starting with '.' (lock files) and other names than "*.json" (temporary files of atomic
// writes) are not device files. A missing folder is created; a folder removed while watched
// turns every device into a removal and is watched again once it is back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/DeviceEventSource.h"

namespace korvane::platform {

class DevsimFolderSource final : public DeviceEventSource {
 public:
  // The folder named by the environment now; empty when the shared fallback is refused.
  static std::filesystem::path DefaultFolder();

  explicit DevsimFolderSource(std::filesystem::path folder = DefaultFolder());
  ~DevsimFolderSource() override;
  DevsimFolderSource(const DevsimFolderSource&) = delete;
  DevsimFolderSource& operator=(const DevsimFolderSource&) = delete;

  int Fd() const override { return inotify_fd_; }
  void Drain(std::vector<DeviceEvent>& events) override;
  void Tick(std::vector<DeviceEvent>& events) override;
  int NextTickMs() const override;

  struct Presence {
    bool present = false;
    uint64_t enumerations = 0;
    int64_t back_at_ms = 0;  // wall-clock time a resetting device returns; 0 when none
  };
  // Presence of a device whose file holds `content`, at wall-clock time `now_ms`.
  static Presence Evaluate(std::string_view content, int64_t now_ms);

 private:
  static bool IsDeviceFileName(std::string_view name);
  void Arm();
  void Rescan(std::vector<DeviceEvent>* events);
  void Update(const std::string& name, std::vector<DeviceEvent>* events);

  std::filesystem::path folder_;
  int inotify_fd_ = -1;
  int watch_ = -1;
  std::map<std::string, Presence> devices_;
};

}  // namespace korvane::platform
