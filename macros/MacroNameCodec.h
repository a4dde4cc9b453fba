// The one place where macro names cross between UTF-8 inside the program and the
// UTF-16 big-endian, zero-padded name fields of macro files and device buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::macros {

// Invalid input (broken UTF-8, lone surrogates) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Number of UTF-16 code units of `utf8`.
std::size_t Utf16Length(std::string_view utf8);

// A name field of `field_bytes` bytes: the name's code units in big-endian order,
// zero-padded; a name that fills the field has no terminator. A longer name is cut
// to the field in code units, never between the two halves of a surrogate pair.
std::vector<std::uint8_t> EncodeNameField(std::string_view utf8, std::size_t field_bytes);

// The name of a field of big-endian code units, cut at the first zero unit. An odd
// trailing byte is ignored.
std::string DecodeNameField(std::span<const std::uint8_t> field);

}  // namespace korvane::macros
