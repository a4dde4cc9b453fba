// The macro memory of the 27Q families: macros stored by address, as the application
// lays them out (Mouse27QTraits.h gives the address rules). The memory is plain bytes;
// a read at an address succeeds only when a well-formed macro starts there: a length
// field of at least 4 that fits the family's data field, and a matching checksum
// (sum of the bytes from offset 1 through the end marker, mod 256, XOR 0x5A).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devsim/families/Mouse27QTraits.h"

namespace korvane::devsim {

struct StoredMacro27Q {
  int32_t address = 0;
  std::string name;   // UTF-8
  size_t length = 0;  // bytes of the macro, up to and including its checksum
};

class MacroMemory27Q {
 public:
  explicit MacroMemory27Q(const Mouse27QTraits& traits) : traits_(traits) {}

  // Bytes of the family's macro memory (addresses 256 up to macro_memory_end).
  size_t Size() const { return traits_.macro_memory_end - kMacroMemoryStart27Q; }

  // Stores `name` (32 bytes, big-endian UTF-16) and the macro at the start of `data`
  // (the caller's buffer) at `address`. kInvalidArgument when the data holds no
  // well-formed macro or the macro does not fit the memory at that address.
  int32_t Put(std::vector<uint8_t>& memory, int32_t address, std::span<const uint8_t> name,
              std::span<const uint8_t> data) const;

  // Fills a 34-byte name buffer (the stored name and a zero terminator) and a data buffer
  // of the family's read size (the macro, zero-padded). kInvalidArgument when no macro
  // starts at `address`.
  int32_t Get(const std::vector<uint8_t>& memory, int32_t address, uint8_t* name34,
              uint8_t* data) const;

  // The macros found by walking the memory from its start as the application lays it
  // out, for `korvane-devsim show`.
  std::vector<StoredMacro27Q> List(const std::vector<uint8_t>& memory) const;

  // Length of the macro at the start of `data`, or 0 when it is not well-formed.
  size_t MacroLength(std::span<const uint8_t> data) const;

 private:
  // Offset in `memory` of the data of the macro at `address`, or -1 when the address
  // leaves no room for the name below it.
  int64_t DataOffset(int32_t address) const;
  // Bytes the memory gives a macro of `length` bytes.
  size_t Footprint(size_t length) const;

  const Mouse27QTraits& traits_;
};

}  // namespace korvane::devsim
