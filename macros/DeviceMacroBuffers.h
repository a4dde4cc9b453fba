// Layout of the name and data buffers that macros cross the device libraries in, and
// their decoding into a MacroEntry. The calls themselves belong to the device
// operations; these helpers keep the conversion and the clamping of lengths that a
// device returns in one tested place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "macros/MacroEntry.h"
#include "macros/MacroFamilyLayout.h"

namespace korvane::macros {

// Buffers handed to the read calls.
inline constexpr std::size_t kRead48xxNameBuffer = 32;
inline constexpr std::size_t kRead48xxDataBuffer = 256;
inline constexpr std::size_t kRead4890DataBuffer = 488;
inline constexpr std::size_t kRead48xxNameSpan = 18;  // bytes of the name converted, 4820/4870
inline constexpr std::size_t kRead4890NameSpan = 16;
inline constexpr std::size_t kRead27QNameBuffer = 34;
inline constexpr std::size_t kRead27QDataBuffer = 256;
inline constexpr std::size_t kRead27QDriverDataBuffer = 2016;
// Buffers handed to the write calls.
inline constexpr std::size_t kWrite27QDriverDataBuffer = 40448;
inline constexpr std::size_t kKeyboardNameBuffer = 32;
inline constexpr std::size_t kKeyboardDataBuffer = 144;

// Size of the data buffer of a 48xx macro read.
std::size_t ReadDataBufferSize48xx(DeviceFamily family);

// A 48xx macro as read: the name converted from big-endian over its span, the first
// `length` bytes of the data buffer (a negative length or one beyond the buffer is
// clamped to it) and the returned id.
MacroEntry DecodeDeviceMacro48xx(DeviceFamily family, std::span<const std::uint8_t> name_buffer,
                                 std::span<const std::uint8_t> data_buffer, std::int32_t id,
                                 std::int32_t length);

// A 27Q family macro as read at `address`: the name over 34 bytes; 27Q keeps the
// first data[1] + 2 bytes (clamped to the buffer), 27Q Driver the whole buffer.
MacroEntry DecodeDeviceMacro27Q(bool driver, std::span<const std::uint8_t> name_buffer,
                                std::span<const std::uint8_t> data_buffer, std::int32_t address);

// The zero-padded data buffer of `size` bytes that a write call is given.
std::vector<std::uint8_t> DataBuffer(std::span<const std::uint8_t> data, std::size_t size);

}  // namespace korvane::macros
