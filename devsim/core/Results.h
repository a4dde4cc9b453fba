// Result codes of the simulated device libraries. 0 is success; the application
// only tests for 0 and, on whole-device reads, for exactly E_UNEXPECTED.
#pragma once

#include <cstdint>

#include "devicelib/EntryPointTypes.h"

namespace korvane::devsim {

inline constexpr int32_t kOk = devicelib::kResultOk;
// The device holds no usable configuration.
inline constexpr int32_t kUnexpected = devicelib::kResultUnexpected;
// No device of the family is plugged in, its ids differ, or it is re-enumerating.
inline constexpr int32_t kDeviceAbsent = static_cast<int32_t>(0x8007048Fu);
// The library was not opened with the family's InitMCUDevice call.
inline constexpr int32_t kNotOpen = static_cast<int32_t>(0x80070006u);
// The device is busy (for example while it stores an image) and does not answer.
inline constexpr int32_t kBusy = static_cast<int32_t>(0x800700AAu);
// An argument is out of range, or a required pointer is null.
inline constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057u);
// The macro memory cannot take the data.
inline constexpr int32_t kNoRoom = static_cast<int32_t>(0x8007000Eu);
// A configuration image is damaged (magic, version, family, length or checksum).
inline constexpr int32_t kBadImage = static_cast<int32_t>(0x8007000Du);
// The state file cannot be read or written.
inline constexpr int32_t kStateFileError = static_cast<int32_t>(0x8007001Fu);
// Result of an injected fault when none is given.
inline constexpr int32_t kDefaultFaultResult = 1;

}  // namespace korvane::devsim
