// Types shared by the device read and write sequences of all families: the outcome of a
// read or write, the injectable wait, and the hooks a page gives the sequences for the
// steps that belong to other layers (macro lists, pointer defaults, library callbacks).
//
// The sequences run on the transfer thread. They make the device calls and fill the
// store; every control refresh is left to the page, which looks at the outcome.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "devicelib/EntryPointTypes.h"

namespace korvane::config {

// Waits for the given time. Tests pass a function that only records the waits.
using SleepFunction = std::function<void(std::chrono::milliseconds)>;

inline void RealSleep(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

enum class ReadOutcome {
  kConnected,         // the store holds what the device reported
  kNotConnected,      // the family's init entry point failed; nothing was read
  kRestoredDefaults,  // the device held no usable configuration; a default image was written
  kPartial,           // (K58) connected, but a profile, lighting or index read failed
};

// True when the page should count itself connected after the read.
inline bool IsConnected(ReadOutcome outcome) {
  return outcome == ReadOutcome::kConnected || outcome == ReadOutcome::kPartial;
}

enum class WriteStatus {
  kDone,             // every device call of the code was made (failed setters are not reported)
  kNotConnected,     // the init entry point failed, or the page is not connected
  kFileMissing,      // an image file could not be read
  kFileTooLong,      // an image file is longer than the image buffer; the device is untouched
  kDeviceFailed,     // a save or transfer call of the library failed
  kFileWriteFailed,  // the image could not be stored in the chosen file
  kUnknownCode,      // no device call belongs to the code
  kNotReadBack,      // (27Q) the image was sent but no read succeeded afterwards
};

// True when an image reached the device: every call was made, or (27Q) the image was sent
// and only the reading back failed.
inline bool ImageReachedDevice(WriteStatus status) {
  return status == WriteStatus::kDone || status == WriteStatus::kNotReadBack;
}

struct WriteOutcome {
  WriteStatus status = WriteStatus::kDone;
  // The device resets after this write: the page stays disabled until it comes back.
  bool waits_for_reset = false;
  // (4820) the reset is the one after a report-rate write: reload the rate only.
  bool report_rate_reload = false;

  bool Ok() const { return status == WriteStatus::kDone; }
  // A setting the device refused is reported, so the page can show what the device holds.
  void RefuseUnless(bool accepted) {
    if (!accepted) status = WriteStatus::kDeviceFailed;
  }
};

// Steps of a read or write that other layers own. Every hook may be left empty; the
// sequence then skips that step.
struct SequenceHooks {
  // Empties the family's device macro list (or the 27Q record list) before a read.
  std::function<void()> clear_macro_list;
  // Lists the macros stored in the device into the family's macro list.
  std::function<void()> read_macro_list;
  // (K58) uploads the keyboard macro list; false when a macro write reported -1.
  std::function<bool()> upload_macros;
  // Restores the pointer settings to their defaults and applies them.
  std::function<void()> restore_pointer_defaults;
  // Library callbacks and the context they are registered with (the page).
  devicelib::DeviceChangeCallback change_callback = nullptr;
  devicelib::DeviceResetCallback reset_callback = nullptr;
  void* callback_context = nullptr;
};

// After a restore of the device's defaults: the pointer settings return to their defaults
// too, but only when the default image reached the device. A restore that wrote nothing (no
// default file, no device) leaves the user's pointer settings as they are.
inline void RestorePointerDefaultsAfter(WriteStatus restore, const SequenceHooks& hooks) {
  if (ImageReachedDevice(restore) && hooks.restore_pointer_defaults) {
    hooks.restore_pointer_defaults();
  }
}

// What every family's sequences are given besides the entry points and the store.
struct SequenceOptions {
  SleepFunction sleep = RealSleep;
  // Folder of the shipped default images; empty means the executable's folder.
  std::filesystem::path instance_folder;
  // Application data folder (27Q Driver mode bytes); empty means the platform's.
  std::filesystem::path app_data_folder;
  SequenceHooks hooks;

  std::filesystem::path InstanceFolder() const;
  std::filesystem::path AppDataFolder() const;
};

}  // namespace korvane::config
