// The device side of the K58 page: the full read and the full write on the transfer thread,
// and the configuration images, which run on the user interface thread.
//
//   call            thread      effect
//   DoRead          transfer    read both profiles, lighting, index; macro list filled
//                               (entry n = keyboard macro n, the file's entry where the
//                               file holds that name); every record named; played
//                               macros that could not be read kept for TakeUnreadMacroSlots,
//                               parts that could not be read for TakeUnreadParts
//   DoWrite         transfer    everything at once (the code is ignored) but the unread
//                               parts the user left as they were; the refused parts are kept
//                               for TakeFailedParts, the parts and macro slots left to the
//                               keyboard (unread) for TakeSkippedParts, TakeSkippedMacroSlots
//   LoadDefaults    UI          page load: both maps from "DefaultData_1.bin", named
//   RenameRecords   UI          names again after a language change
//   LoadImage/...   UI          import, restore, save (KeyboardK58Device)
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>

#include "assign/TextLookup.h"
#include "config/KeyboardConfigK58.h"
#include "config/KeyboardK58Device.h"
#include "pages/PageDevice.h"

namespace korvane::pages::keyboard {

class KeyboardPageDevice final : public PageDevice {
 public:
  explicit KeyboardPageDevice(config::KeyboardConfigK58& store);

  PageSummary Summary() const override;
  bool ProbeInit() override;

  // The layout the key names follow; set on the user interface thread, read by the read.
  void SetLayout(assign::KeyboardLayout layout) { layout_.store(layout); }
  // Names every record again in the current layout (user interface thread, outside a
  // transfer; the language changed).
  void RenameRecords();

  // Page load: default codes of both key maps (and the FN entries) from the default image,
  // every record named. False when the image cannot be read.
  bool LoadDefaults();
  // Images (user interface thread, outside a transfer).
  config::WriteStatus LoadImage(const std::filesystem::path& path);
  config::WriteStatus RestoreDefault();
  config::WriteStatus Save(const std::filesystem::path& path);

  // KeyboardWritePart bits of the parts the last write could not write, once.
  unsigned TakeFailedParts() { return failed_parts_.exchange(0); }
  // Bit n: keyboard macro n, which a key plays, could not be read by the last read (or
  // image load). Once.
  unsigned TakeUnreadMacroSlots() { return unread_macro_slots_.exchange(0); }
  // Bit n: the last write left keyboard macro n alone because it was never read. Once.
  unsigned TakeSkippedMacroSlots() { return skipped_macro_slots_.exchange(0); }
  // KeyboardReadPart bits of the parts the last read (or image load) missed, once.
  unsigned TakeUnreadParts() { return unread_parts_.exchange(0); }
  // KeyboardReadPart bits of the unread parts the last write left to the keyboard, once.
  unsigned TakeSkippedParts() { return skipped_parts_.exchange(0); }

 protected:
  config::ReadOutcome DoRead() override;
  config::WriteOutcome DoWrite(int32_t code) override;

 private:
  config::KeyboardK58Device& Device();
  // After a read: the macro list, then the names (the macro names come from the list).
  void NameAfterRead();

  config::KeyboardConfigK58& store_;
  std::atomic<assign::KeyboardLayout> layout_{assign::KeyboardLayout::kQwerty};
  std::atomic<unsigned> failed_parts_{0};
  std::atomic<unsigned> unread_macro_slots_{0};
  std::atomic<unsigned> skipped_macro_slots_{0};
  std::atomic<unsigned> unread_parts_{0};
  std::atomic<unsigned> skipped_parts_{0};
  std::once_flag once_;
  std::unique_ptr<config::KeyboardK58Device> device_;
};

}  // namespace korvane::pages::keyboard
