// What sets the 27Q and 27Q Driver families apart, as data. Both libraries share one
// implementation (Mouse27QLibrary) and one settings model (Mouse27QSettings) driven by
// these values.
//
// Device memory of both families, which is also the layout of their configuration
// images (the image is a dump of the memory):
//
//   offset              size   content
//   0                   16     image header (ConfigImage.h); CRC over the rest
//   160 (Driver only)   4      the four mode bytes; not covered by the CRC, because the
//                              application writes its own copy there before saving
//   256                 ...    macro memory, up to macro_memory_end
//   macro_memory_end    ...    settings block, field by field (Mouse27QSettings.cpp)
//
// Macro addresses (the application lays macros out from 256 in steps of name + data):
//   27Q         a macro at address A keeps its 32-byte name at A - 33 and its data at
//               A - 1, so A points at the length byte; data[1] + 2 bytes, at most 224
//   27Q Driver  name at A - 32, data at A; a fixed data field of 2016 bytes holding
//               data[1] * 256 + data[2] + 3 bytes of macro
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvane::devsim {

struct Mouse27QTraits {
  std::string_view code;  // "27Q", "27Q_Driver": the family code in names and state files
  uint16_t image_tag;     // family tag inside configuration images
  int32_t vendor_id;      // ids of a newly plugged device (the application's fixed ids)
  int32_t product_id;
  size_t image_size;            // 2048 or 40960
  size_t macro_memory_end;      // first address after the macro memory
  size_t macro_name_lead;       // bytes from a macro's name to its address (33 or 32)
  size_t macro_data_field;      // bytes the device keeps per macro (224 or 2016)
  size_t macro_data_read_size;  // data buffer of Device_Get_Macro_Buffer_* (256 or 2016)
  bool driver;                  // two-byte length field, mode bytes, no LED group
  std::span<const std::string_view> entry_points;
};

inline constexpr size_t kTables27Q = 2;  // key tables: profile 1 and 2
inline constexpr size_t kKeysPerTable27Q = 16;
inline constexpr size_t kKeyFunctionSize27Q = 3;
inline constexpr size_t kStageCount27Q = 7;
inline constexpr size_t kFirePresetCount27Q = 10;
inline constexpr size_t kFirePresetDataSize27Q = 3;
inline constexpr size_t kFireYAxisSize27Q = 4;
inline constexpr size_t kFireBufferSize27Q = 24;
inline constexpr size_t kLedSpecialKeyCount27Q = 4;  // B4CPI, LCPI, FireFn, SaveKey
inline constexpr size_t kModeByteCount27Q = 4;
inline constexpr size_t kModeBytesOffset27Q = 160;
inline constexpr size_t kMacroMemoryStart27Q = 256;
inline constexpr size_t kMacroNameFieldSize27Q = 32;  // 16 UTF-16 code units, big-endian
inline constexpr size_t kMacroNameReadSize27Q = 34;   // the name and a zero terminator
inline constexpr size_t kImageSize27Q = 2048;
inline constexpr size_t kImageSize27QDriver = 40960;
// Bytes of a Device_Set_Macro_Buffer_27Q_Driver data buffer (the whole macro memory).
inline constexpr size_t kMacroWriteBufferDriver = 40448;
// Default length of the busy period after an image import.
inline constexpr int32_t kDefaultImportBusyMs = 1500;

const Mouse27QTraits& Traits27Q();
const Mouse27QTraits& Traits27QDriver();

}  // namespace korvane::devsim
