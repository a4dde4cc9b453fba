// Macro memory of the 27Q families.
#include "devsim/families/MacroMemory27Q.h"

#include <algorithm>
#include <cstring>

#include "devsim/core/Results.h"
#include "devsim/core/Utf16.h"

namespace korvane::devsim {
namespace {

// This value is XORed with the low byte of the sum to form the checksum.
constexpr uint8_t kChecksumXor = 0x5A;
// The length field counts the loop step (2 bytes), the end marker and the checksum.
constexpr size_t kShortestLengthField = 4;

}  // namespace

size_t MacroMemory27Q::MacroLength(std::span<const uint8_t> data) const {
  // The driver variant has a two-byte big-endian length field, so its header is three bytes;
  // otherwise the header is two.
  const size_t header = traits_.driver ? 3 : 2;  // end mode and the length field
  if (data.size() < header) return 0;
  // For the driver, data[1] = 0x01 and data[2] = 0x04 give a field of 260.
  const size_t field = traits_.driver ? size_t{data[1]} * 256 + data[2] : size_t{data[1]};
  if (field < kShortestLengthField) return 0;
  // For the two-byte header with field 4, length is 1 + 4 + 1 = 6, and the checksum sits at
  // data[5].
  const size_t length = header - 1 + field + 1;  // the checksum follows the counted bytes
  if (length > traits_.macro_data_field || length > data.size()) return 0;
  unsigned sum = 0;
  // The sum covers data[1] through data[length - 2], that is, every byte after the first up to the
  // one before the checksum.
  for (size_t i = 1; i + 1 < length; ++i) sum += data[i];
  // A wrong checksum returns 0, the same as a bad length, so callers cannot tell the two apart.
  if (data[length - 1] != static_cast<uint8_t>((sum & 0xFF) ^ kChecksumXor)) return 0;
  return length;
}

int64_t MacroMemory27Q::DataOffset(int32_t address) const {
  // The address lies macro_name_lead bytes past the start of the name, so address 256 + lead gives
  // name_start 256 and a data offset equal to the name field size.
  const int64_t name_start = int64_t{address} - static_cast<int64_t>(traits_.macro_name_lead);
  if (name_start < static_cast<int64_t>(kMacroMemoryStart27Q)) return -1;
  return name_start - static_cast<int64_t>(kMacroMemoryStart27Q) + kMacroNameFieldSize27Q;
}

size_t MacroMemory27Q::Footprint(size_t length) const {
  // The Driver keeps a fixed data field per macro; the 27Q only the macro's bytes.
  return traits_.driver ? traits_.macro_data_field : length;
}

int32_t MacroMemory27Q::Put(std::vector<uint8_t>& memory, int32_t address,
                            std::span<const uint8_t> name, std::span<const uint8_t> data) const {
  // A name shorter than the name field, or memory of the wrong size, is rejected before anything
  // is written.
  if (name.size() < kMacroNameFieldSize27Q || memory.size() != Size()) return kInvalidArgument;
  const size_t length = MacroLength(data);
  const int64_t offset = DataOffset(address);
  if (length == 0 || offset < 0) return kInvalidArgument;
  const size_t footprint = Footprint(length);
  // The footprint must fit as well as the length, so a driver macro near the end is refused even
  // when its own bytes would fit.
  if (static_cast<size_t>(offset) + footprint > memory.size()) return kInvalidArgument;
  uint8_t* at = memory.data() + offset;
  // The name goes in the field just below the data offset, where DataOffset's calculation puts it.
  std::memcpy(at - kMacroNameFieldSize27Q, name.data(), kMacroNameFieldSize27Q);
  std::memcpy(at, data.data(), length);
  // The bytes between the macro's end and its footprint are zeroed; for the non-driver family the
  // footprint equals the length, so nothing is filled.
  std::fill(at + length, at + footprint, uint8_t{0});
  return kOk;
}

int32_t MacroMemory27Q::Get(const std::vector<uint8_t>& memory, int32_t address, uint8_t* name34,
                            uint8_t* data) const {
  if (name34 == nullptr || data == nullptr || memory.size() != Size()) return kInvalidArgument;
  const int64_t offset = DataOffset(address);
  if (offset < 0 || static_cast<size_t>(offset) >= memory.size()) return kInvalidArgument;
  const std::span<const uint8_t> rest(memory.data() + offset, memory.size() - offset);
  // The macro is parsed from the offset to the end of the memory, so Get succeeds only where a
  // valid length and checksum start at that offset.
  const size_t length = MacroLength(rest);
  if (length == 0) return kInvalidArgument;
  std::memcpy(name34, rest.data() - kMacroNameFieldSize27Q, kMacroNameFieldSize27Q);
  // The bytes of the name buffer past the stored field are zeroed to end the name.
  std::memset(name34 + kMacroNameFieldSize27Q, 0, kMacroNameReadSize27Q - kMacroNameFieldSize27Q);
  std::memcpy(data, rest.data(), length);
  std::memset(data + length, 0, traits_.macro_data_read_size - length);
  return kOk;
}

std::vector<StoredMacro27Q> MacroMemory27Q::List(const std::vector<uint8_t>& memory) const {
  std::vector<StoredMacro27Q> found;
  if (memory.size() != Size()) return found;
  size_t name_offset = 0;
  // The walk starts at offset 0 and steps by name field plus footprint, so it follows macros
  // stored back to back and stops at the first position with no well-formed macro.
  while (name_offset + kMacroNameFieldSize27Q < memory.size()) {
    const size_t offset = name_offset + kMacroNameFieldSize27Q;
    const std::span<const uint8_t> rest(memory.data() + offset, memory.size() - offset);
    const size_t length = MacroLength(rest);
    if (length == 0) break;
    StoredMacro27Q macro;
    // The address is rebuilt as the inverse of DataOffset: memory start plus name offset plus
    // macro_name_lead.
    macro.address =
        static_cast<int32_t>(kMacroMemoryStart27Q + name_offset + traits_.macro_name_lead);
    macro.name = Utf16BeFieldToUtf8(
        std::span<const uint8_t>(memory.data() + name_offset, kMacroNameFieldSize27Q));
    macro.length = length;
    found.push_back(std::move(macro));
    name_offset = offset + Footprint(length);
  }
  return found;
}

}  // namespace korvane::devsim
