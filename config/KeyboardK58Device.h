// The device side of the K58 keyboard page: the full read, the full write (the macro upload,
// both profile records - only when the keyboard took the macros -, the profile index, the
// lighting, the reload) and the configuration images, which on this page run on the user
// interface thread.
//
// Image outcomes the page turns into warnings: kNotConnected -> "*081", kDeviceFailed ->
// "*083"; a missing file shows nothing.
#pragma once

#include <filesystem>

#include "config/ConfigImageFile.h"
#include "config/KeyboardConfigK58.h"
#include "config/KeyboardProfileRecord.h"
#include "config/KeyboardUnreadParts.h"
#include "config/SequenceTypes.h"
#include "devicelib/EntryPointTables.h"

namespace korvane::config {

// Parts of the keyboard's full write, as bits: the page tells the user which of them the
// keyboard refused.
enum KeyboardWritePart : unsigned {
  kWriteProfile0 = 1u << 0,
  kWriteProfile1 = 1u << 1,
  kWriteProfileIndex = 1u << 2,
  kWriteMacros = 1u << 3,
  kWriteLighting = 1u << 4,
  kWriteReload = 1u << 5,
};

class KeyboardK58Device {
 public:
  KeyboardK58Device(const devicelib::EntryPointsK58& dll, KeyboardConfigK58& store,
                    SequenceOptions options = {},
                    KeyboardKindClassifier classify = ClassifyKeyboardCodeByRange);

  // kConnected, kPartial (connected but a profile, lighting or index read failed) or
  // kNotConnected. A part that could not be read keeps what the store held and is marked
  // unread (UnreadParts) until a read or a write brings the keyboard and the store together.
  ReadOutcome ReadDevice();
  // The write button's full write. kNotConnected when the init fails; kDeviceFailed when
  // any part was refused (FailedWriteParts says which). An unread part that the store
  // still holds as it did after the failed read is not written (SkippedWriteParts): the
  // keyboard keeps its own. Once changed, it is the user's and is written.
  WriteOutcome WriteDevice();
  // KeyboardWritePart bits of the parts the last WriteDevice could not write.
  unsigned FailedWriteParts() const { return failed_parts_; }
  // KeyboardReadPart bits of the parts that stay unread (see KeyboardUnreadParts).
  unsigned UnreadParts() const { return unread_.Marked(); }
  // KeyboardReadPart bits of the parts the last WriteDevice left alone because unread.
  unsigned SkippedWriteParts() const { return skipped_parts_; }

  // Loads an image into the keyboard (import flag 0, restore flag 1; the library call
  // takes no flag) and reads the keyboard again when both transfer calls succeed.
  WriteStatus LoadImage(const std::filesystem::path& path);
  WriteStatus RestoreDefault();  // loads "DefaultData_1.bin"
  WriteStatus Save(const std::filesystem::path& path);

  // Page load: fills both key maps from the default image. False when it cannot be read.
  bool LoadDefaultCodes();

  // The default image, opened relative to the current directory unless set.
  void SetDefaultImagePath(std::filesystem::path path) { default_image_ = std::move(path); }

  // Composite operations.
  bool ReadProfile(int profile);
  bool WriteProfile(int profile);
  bool ReadLighting(int profile);
  bool WriteLighting(int profile);

 private:
  bool Init();

  const devicelib::EntryPointsK58& dll_;
  KeyboardConfigK58& store_;
  SequenceOptions options_;
  KeyboardKindClassifier classify_;
  std::filesystem::path default_image_{std::string(kDefaultImageK58)};
  unsigned failed_parts_ = 0;
  unsigned skipped_parts_ = 0;
  KeyboardUnreadParts unread_;
};

}  // namespace korvane::config
