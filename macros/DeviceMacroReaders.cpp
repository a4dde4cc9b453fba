// Device macro readers for the on-demand lists.
#include "macros/DeviceMacroReaders.h"

#include <array>
#include <cstring>
#include <vector>

#include "macros/DeviceMacroBuffers.h"
#include "macros/MacroNameCodec.h"

namespace korvane::macros {

// Each two-byte unit is copied with memcpy, so the field needs no alignment. The test i + 1 < size
// drops an odd last byte: a 5-byte field reads only the units at 0 and 2. Reading stops at the
// first zero unit, else at the end of the field.
std::string DecodeNativeNameField(std::span<const std::uint8_t> field) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
    char16_t unit = 0;
    std::memcpy(&unit, field.data() + i, sizeof unit);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return Utf16ToUtf8(units);
}

MacroNameCache::Reader MakeMacroReader27Q(const devicelib::EntryPoints27Q& dll) {
  return [&dll](int address) -> std::optional<MacroEntry> {
    std::array<std::uint8_t, kRead27QNameBuffer> name{};
    std::array<std::uint8_t, kRead27QDataBuffer> data{};
    // The buffers are zeroed on every call, and any nonzero result counts as a failed read and
    // yields no entry.
    if (dll.Device_Get_Macro_Buffer_27Q(address, name.data(), data.data()) != 0) {
      return std::nullopt;
    }
    return DecodeDeviceMacro27Q(false, name, data, address);
  };
}

MacroNameCache::Reader MakeMacroReader27QDriver(const devicelib::EntryPoints27QDriver& dll) {
  return [&dll](int address) -> std::optional<MacroEntry> {
    std::array<std::uint8_t, kRead27QNameBuffer> name{};
    std::vector<std::uint8_t> data(kRead27QDriverDataBuffer, 0);
    if (dll.Device_Get_Macro_Buffer_27Q_Driver(address, name.data(), data.data()) != 0) {
      return std::nullopt;
    }
    // This is the plain reader's path, except that the decoder is passed true, so it keeps the
    // whole driver data buffer.
    return DecodeDeviceMacro27Q(true, name, data, address);
  };
}

KeyboardMacroList::Reader MakeKeyboardMacroReader(const devicelib::EntryPointsK58& dll) {
  return [&dll](int number) -> std::optional<MacroEntry> {
    std::array<std::uint8_t, kKeyboardNameBuffer> name{};
    std::vector<std::uint8_t> data(kKeyboardDataBuffer, 0);
    // Tried once more: an unread macro stays the keyboard's only copy, which the manager's
    // edits of the same macro can then never replace.
    if (dll.Device_GetMacroData(number, name.data(), data.data()) != 0 &&
        dll.Device_GetMacroData(number, name.data(), data.data()) != 0)
      return std::nullopt;
    // The whole data buffer becomes the macro's bytes, and the entry starts unlinked
    // (kNotInDevice).
    return MacroEntry{DecodeNativeNameField(name), std::move(data), kNotInDevice};
  };
}

}  // namespace korvane::macros
