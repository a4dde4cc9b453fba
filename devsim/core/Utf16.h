// Macro names at the device boundary: UTF-16 code units in big-endian byte order,
// zero-padded to a fixed field. Inside the simulator names are UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvane::devsim {

// Decodes a big-endian UTF-16 field up to its first zero code unit. Unpaired
// surrogates become U+FFFD.
std::string Utf16BeFieldToUtf8(std::span<const uint8_t> field);

// Encodes `text` into a zero-padded big-endian field of `field_size` bytes, cut at a
// whole code unit when it does not fit. Invalid UTF-8 bytes become U+FFFD.
std::vector<uint8_t> Utf8ToUtf16BeField(const std::string& text, size_t field_size);

}  // namespace korvane::devsim
