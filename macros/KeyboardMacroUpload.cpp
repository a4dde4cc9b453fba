// K58 keyboard macro upload.
#include "macros/KeyboardMacroUpload.h"

#include <algorithm>
#include <vector>

#include "devicelib/EntryPointTypes.h"
#include "macros/DeviceMacroBuffers.h"
#include "macros/MacroNameCodec.h"

namespace korvane::macros {

bool UploadKeyboardMacros(const devicelib::EntryPointsK58& dll, const KeyboardMacroList& list) {
  const std::size_t count = std::min(list.entries().size(), kKeyboardMacroSlots);
  for (std::size_t slot = 0; slot < count; ++slot) {
    const MacroEntryPtr& entry = list.entries()[slot];
    // An unread macro's only copy is the keyboard's own: its slot is left as it is.
    if (!entry || list.UnreadSlot(entry)) continue;
    const std::vector<std::uint8_t> name = EncodeNameField(entry->name, kKeyboardNameBuffer);
    const std::vector<std::uint8_t> data = DataBuffer(entry->data, kKeyboardDataBuffer);
    if (dll.Device_WriteMacroData(static_cast<std::int32_t>(slot), name.data(), data.data()) ==
        devicelib::kResultMacroWriteFailed) {
      return false;
    }
  }
  return true;
}

}  // namespace korvane::macros
