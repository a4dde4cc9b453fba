// Layout of the 27Q families' macro memory.
#include "macros/MacroPlacement27Q.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "assign/KeyFunction.h"
#include "macros/DeviceMacroBuffers.h"
#include "macros/MacroCodec27Q.h"
#include "macros/MacroFamilyLayout.h"
#include "macros/MacroNameCodec.h"
#include "macros/MacroNames.h"

namespace korvane::macros {
namespace {

// The program lays macros out from here; below it the device keeps its own (the built-in
// macro at 0/240).
constexpr std::int32_t kMemoryStart = 256;
// Every macro is preceded by its 32-byte name field.
constexpr std::int32_t kNameField = 32;
// From the start of a macro (its name) to its address.
constexpr std::int32_t kAddressLead27Q = 33;
constexpr std::int32_t kAddressLeadDriver = 32;
// The fit rule: next + length - kFitAllowance stays within the family's limit.
constexpr std::int64_t kFitAllowance = 224;
constexpr std::int64_t kFitLimit27Q = 1024;
constexpr std::int64_t kFitLimitDriver = 40448;

bool IsLaidOutByProgram(std::int32_t address) {
  return address >= kMemoryStart;
}

// The macro's bytes up to its checksum: the Driver's data field is padded with zeros, as
// read from the device and as some files hold it.
std::span<const std::uint8_t> MacroBytes(const std::vector<std::uint8_t>& data, bool driver) {
  const std::optional<std::size_t> field = MacroCodec27Q::LengthField(data, driver);
  const std::size_t length = field ? *field + MacroCodec27Q::HeaderSize(driver) : data.size();
  return std::span<const std::uint8_t>(data).first(std::min(length, data.size()));
}

bool SameMacroBytes(const MacroEntry& a, const MacroEntry& b, bool driver) {
  const auto bytes_a = MacroBytes(a.data, driver);
  const auto bytes_b = MacroBytes(b.data, driver);
  return std::equal(bytes_a.begin(), bytes_a.end(), bytes_b.begin(), bytes_b.end());
}

bool IsMacroKey(const config::KeySlot& slot) {
  return slot.function[0] == assign::type27q::kStoredMacro ||
         slot.function[0] == assign::type27q::kStoredMacroMode2;
}

}  // namespace

MacroPlacement27Q::MacroPlacement27Q(DeviceFamily family, Calls calls,
                                     config::MouseConfig27QBase& store, MacroNameCache& cache)
    : family_(family), calls_(calls), store_(store), cache_(cache) {}

MacroPlacement27Q::MacroPlacement27Q(const devicelib::EntryPoints27Q& dll,
                                     config::MouseConfig27QBase& store, MacroNameCache& cache)
    : MacroPlacement27Q(DeviceFamily::k27Q,
                        {&dll.Device_Set_Macro_Buffer_27Q, &dll.Device_Set_Pro_File_Data_27Q},
                        store, cache) {}

MacroPlacement27Q::MacroPlacement27Q(const devicelib::EntryPoints27QDriver& dll,
                                     config::MouseConfig27QBase& store, MacroNameCache& cache)
    : MacroPlacement27Q(
          DeviceFamily::k27QDriver,
          {&dll.Device_Set_Macro_Buffer_27Q_Driver, &dll.Device_Set_Pro_File_Data_27Q_Driver},
          store, cache) {}

std::vector<MacroPlacement27Q::MacroButton> MacroPlacement27Q::MacroButtons(
    std::optional<std::int32_t> skip_address) {
  std::vector<MacroButton> buttons;
  for (std::size_t table = 0; table < store_.key_lists.size(); ++table) {
    const auto& keys = store_.key_lists[table];
    for (std::size_t key = 0; key < keys.size(); ++key) {
      if (!IsMacroKey(keys[key])) continue;
      const std::int32_t address = keys[key].function[1] * 256 + keys[key].function[2];
      if (!IsLaidOutByProgram(address)) continue;
      // A macro the cache has not met yet is read now, so that laying the memory out
      // again keeps it; the dropped macro is not kept (nor read back).
      MacroEntryPtr macro = address == skip_address ? nullptr : cache_.Fetch(address);
      buttons.push_back({table, key, address, std::move(macro)});
    }
  }
  return buttons;
}

MacroPlacement27Q::Layout MacroPlacement27Q::CurrentLayout() const {
  Layout layout;
  for (const auto& [address, entry] : cache_.entries()) {
    if (entry && IsLaidOutByProgram(address)) layout.emplace_back(entry, address);
  }
  return layout;
}

MacroPlacement27Q::Layout MacroPlacement27Q::LayOut(std::int32_t* next) const {
  const std::int32_t lead = driver() ? kAddressLeadDriver : kAddressLead27Q;
  Layout layout;
  std::int32_t start = kMemoryStart;
  for (const auto& [entry, address] : CurrentLayout()) {
    layout.emplace_back(entry, start + lead);
    start += static_cast<std::int32_t>(entry->data.size()) + kNameField;
  }
  *next = start;
  return layout;
}

bool MacroPlacement27Q::Fits(std::int32_t next, std::size_t length) const {
  const std::int64_t limit = driver() ? kFitLimitDriver : kFitLimit27Q;
  return std::int64_t{next} + static_cast<std::int64_t>(length) - kFitAllowance <= limit;
}

void MacroPlacement27Q::Apply(const Layout& layout) {
  // Addresses known to be empty before may hold a macro now, so everything is forgotten,
  // except the device's own macros, which stay where they are.
  std::vector<std::pair<std::int32_t, MacroEntryPtr>> device_owned;
  for (const auto& [address, entry] : cache_.entries()) {
    if (!IsLaidOutByProgram(address)) device_owned.emplace_back(address, entry);
  }
  cache_.Clear();
  for (auto& [address, entry] : device_owned) cache_.Insert(address, std::move(entry));
  for (const auto& [entry, address] : layout) cache_.Insert(address, entry);
}

bool MacroPlacement27Q::MoveButtons(const std::vector<MacroButton>& buttons,
                                    const MacroEntryPtr& retyped) {
  bool all_written = true;
  for (const MacroButton& button : buttons) {
    if (!button.macro) continue;
    config::KeySlot& slot = store_.key_lists[button.table][button.key];
    const auto played = slot.function;
    if (button.macro == retyped) slot.function[0] = MacroButtonType27Q(*button.macro);
    slot.function[1] = static_cast<std::uint8_t>((button.macro->id >> 8) & 0xFF);
    slot.function[2] = static_cast<std::uint8_t>(button.macro->id & 0xFF);
    if (slot.function == played) continue;
    all_written = WriteKey(button.table, slot) && all_written;
  }
  return all_written;
}

std::uint8_t MacroPlacement27Q::MacroButtonType27Q(const MacroEntry& entry) {
  return !entry.data.empty() && entry.data[0] == 1 ? assign::type27q::kStoredMacroMode2
                                                   : assign::type27q::kStoredMacro;
}

bool MacroPlacement27Q::WriteKey(std::size_t table, const config::KeySlot& slot) const {
  const auto& f = slot.function;
  return (*calls_.set_key)(static_cast<std::int32_t>(table), slot.index, f[0], f[1], f[2]) == 0;
}

bool MacroPlacement27Q::RenameMacro27Q(const MacroEntryPtr& entry, std::string name) {
  if (entry == nullptr || !IsLaidOutByProgram(entry->id) || cache_.Find(entry->id) != entry)
    return false;
  // A macro's write clears the data field behind it (the Driver's is fixed), where a
  // later macro may start: those are written again after it.
  Layout current;
  for (const auto& item : CurrentLayout()) {
    if (item.second >= entry->id) current.push_back(item);
  }
  Layout target = current;
  current.front().first = std::make_shared<MacroEntry>(*entry);
  std::string old = std::exchange(entry->name, std::move(name));
  if (Rewrite(target, current)) return true;
  entry->name = std::move(old);
  return false;
}

bool MacroPlacement27Q::WriteMacro(const MacroEntry& entry, std::int32_t address) const {
  const MacroFamilyLayout& layout = LayoutOf(family_);
  const std::size_t data_buffer = driver() ? kWrite27QDriverDataBuffer : layout.data_size;
  const std::vector<std::uint8_t> name = EncodeNameField(entry.name, layout.name_size);
  // The buffer is the family's data field: a longer macro is never written beyond it.
  const std::size_t kept = std::min(entry.data.size(), layout.data_size);
  const std::vector<std::uint8_t> data =
      DataBuffer(std::span<const std::uint8_t>(entry.data).first(kept), data_buffer);
  return (*calls_.set_macro)(address, name.data(), data.data()) == 0;
}

bool MacroPlacement27Q::Rewrite(const Layout& target, const Layout& current) {
  std::size_t written = 0;
  for (const auto& [entry, address] : target) {
    if (!WriteMacro(*entry, address)) break;
    ++written;
  }
  if (written == target.size()) return true;
  // A refused write changed nothing; the writes before it may have overwritten macros
  // the cache and the buttons still expect at their old addresses.
  if (written == 0) return false;
  for (const auto& [entry, address] : current) {
    if (WriteMacro(*entry, address)) continue;
    // The memory is no longer known: the cache reads it again where a button asks.
    cache_.Clear();
    return false;
  }
  return false;
}

bool MacroPlacement27Q::ResetButtonsOf(std::int32_t dropped_address,
                                       const std::vector<MacroButton>& buttons) {
  for (const MacroButton& button : buttons) {
    if (button.macro || button.address != dropped_address) continue;
    config::KeySlot& slot = store_.key_lists[button.table][button.key];
    const auto played = slot.function;
    slot.function = {0, 0, 0, 0};
    if (!WriteKey(button.table, slot)) {
      slot.function = played;
      return false;
    }
  }
  return true;
}

PlaceResult MacroPlacement27Q::PlaceMacro27Q(const MacroEntryPtr& entry) {
  if (!entry || entry->data.empty() || entry->data.size() > LayoutOf(family_).data_size) {
    return {PlaceStatus::kNoRoom, kNotInDevice};
  }
  const std::vector<MacroButton> buttons = MacroButtons(std::nullopt);
  std::int32_t next = kMemoryStart;
  Layout layout = LayOut(&next);
  const auto placed = std::find_if(layout.begin(), layout.end(),
                                   [&](const auto& item) { return item.first == entry; });
  if (placed == layout.end()) {
    // Checked before anything changes, so a macro that does not fit leaves the cache,
    // the buttons and the device as they were.
    if (!Fits(next, entry->data.size())) return {PlaceStatus::kNoRoom, kNotInDevice};
    layout.emplace_back(entry, next + (driver() ? kAddressLeadDriver : kAddressLead27Q));
  }
  // The device is written first: the cache and the buttons follow only a memory that
  // holds the new layout.
  if (!Rewrite(layout, CurrentLayout())) return {PlaceStatus::kWriteFailed, entry->id};
  Apply(layout);
  // The macro is placed whatever the button writes come to: the memory holds the new
  // layout now. (The command line writes every button again after a placement.)
  MoveButtons(buttons);
  return {PlaceStatus::kPlaced, entry->id};
}

PlaceResult MacroPlacement27Q::ChangeMacro27Q(const MacroEntryPtr& entry,
                                              std::vector<std::uint8_t> data) {
  if (!entry || cache_.Find(entry->id) != entry || !IsLaidOutByProgram(entry->id) ||
      data.empty() || data.size() > LayoutOf(family_).data_size) {
    return {PlaceStatus::kNoRoom, kNotInDevice};
  }
  const std::vector<MacroButton> buttons = MacroButtons(std::nullopt);
  // The memory as it is, for writing it back: the entry with the bytes the device holds.
  Layout current = CurrentLayout();
  for (auto& item : current) {
    if (item.first == entry) item.first = std::make_shared<MacroEntry>(*entry);
  }
  std::vector<std::uint8_t> old = std::exchange(entry->data, std::move(data));
  std::int32_t next = kMemoryStart;
  const Layout layout = LayOut(&next);
  // The last macro of the layout fits as a macro placed there would.
  if (!Fits(next - kNameField, 0)) {
    entry->data = std::move(old);
    return {PlaceStatus::kNoRoom, entry->id};
  }
  if (!Rewrite(layout, current)) {
    entry->data = std::move(old);
    return {PlaceStatus::kWriteFailed, entry->id};
  }
  Apply(layout);
  MoveButtons(buttons, entry);
  // A shorter layout leaves the old copies of moved macros behind its end.
  MarkMemoryEnd27Q();
  return {PlaceStatus::kPlaced, entry->id};
}

std::optional<std::int32_t> MacroPlacement27Q::LinkedAddress(const MacroEntryPtr& entry) {
  if (!entry) return std::nullopt;
  if (IsLaidOutByProgram(entry->id) && cache_.Find(entry->id) == entry) return entry->id;
  MacroButtons(std::nullopt);
  for (const auto& [address, cached] : cache_.entries()) {
    if (!IsLaidOutByProgram(address) || !cached || !SameMacroName(cached->name, entry->name) ||
        !SameMacroBytes(*cached, *entry, driver()))
      continue;
    cache_.Insert(address, entry);
    return address;
  }
  return std::nullopt;
}

void MacroPlacement27Q::ReadStoredMacros27Q() {
  const std::int32_t lead = driver() ? kAddressLeadDriver : kAddressLead27Q;
  std::int32_t start = kMemoryStart;
  // Each step moves by at least a name field, and nothing lies past the fit limit.
  while (Fits(start, 0)) {
    const MacroEntryPtr entry = cache_.Fetch(start + lead);
    if (!entry || entry->data.empty()) return;
    if (entry->name.empty()) {
      // The end mark is no macro: a layout must not keep it.
      cache_.Erase(start + lead);
      return;
    }
    start += static_cast<std::int32_t>(entry->data.size()) + kNameField;
  }
}

bool MacroPlacement27Q::MarkMemoryEnd27Q() {
  std::int32_t next = kMemoryStart;
  LayOut(&next);
  std::optional<std::vector<std::uint8_t>> empty = MacroCodec27Q::Serialize({}, driver());
  if (!empty) return false;
  if (driver()) empty->resize(LayoutOf(family_).data_size, 0);
  if (!Fits(next, empty->size())) return true;
  return WriteMacro(MacroEntry{"", std::move(*empty), kNotInDevice},
                    next + (driver() ? kAddressLeadDriver : kAddressLead27Q));
}

bool MacroPlacement27Q::ReplaceMacros27Q(std::int32_t dropped_address) {
  const std::vector<MacroButton> buttons = MacroButtons(dropped_address);
  // The dropped macro's buttons go first, while its bytes are still in the device: a
  // refused reset leaves a button that still plays what it played, and the cache keeps it.
  if (!ResetButtonsOf(dropped_address, buttons)) return false;
  cache_.Erase(dropped_address);
  std::int32_t next = kMemoryStart;
  const Layout layout = LayOut(&next);
  if (!Rewrite(layout, CurrentLayout())) return false;
  Apply(layout);
  return MoveButtons(buttons);
}

bool MacroPlacement27Q::FreeMacro27Q(std::int32_t address) {
  if (!IsLaidOutByProgram(address)) return false;
  return ReplaceMacros27Q(address) && MarkMemoryEnd27Q();
}

}  // namespace korvane::macros
