// The values of the 27Q and 27Q Driver families.
#include "devsim/families/Mouse27QTraits.h"

#include "devicelib/EntryPoints27Q.h"
#include "devicelib/EntryPoints27QDriver.h"

namespace korvane::devsim {
namespace {

#define KORVANE_NAME(name, params) std::string_view(#name),
constexpr std::string_view kNames27Q[] = {KORVANE_ENTRY_POINTS_27Q(KORVANE_NAME)};
constexpr std::string_view kNames27QDriver[] = {KORVANE_ENTRY_POINTS_27Q_DRIVER(KORVANE_NAME)};
#undef KORVANE_NAME

// The USB identity the application opens these families with.
constexpr int32_t kVendorId = 0x3A1E;

// The application places a macro only while next + length - 224 stays within 1024
// (27Q) or 40448 (27Q Driver); with the 32-byte name that puts the end of the last
// macro at most 256 bytes above that limit.
constexpr size_t kMacroMemoryEnd27Q = 256 + 1024;
constexpr size_t kMacroMemoryEndDriver = 256 + 40448;
static_assert(kMacroMemoryEnd27Q < kImageSize27Q);
static_assert(kMacroMemoryEndDriver < kImageSize27QDriver);
static_assert(kModeBytesOffset27Q + kModeByteCount27Q <= kMacroMemoryStart27Q);

}  // namespace

const Mouse27QTraits& Traits27Q() {
  static const Mouse27QTraits kTraits{.code = "27Q",
                                      .image_tag = 0x027A,
                                      .vendor_id = kVendorId,
                                      .product_id = 0x027A,
                                      .image_size = kImageSize27Q,
                                      .macro_memory_end = kMacroMemoryEnd27Q,
                                      .macro_name_lead = 33,
                                      .macro_data_field = 224,
                                      .macro_data_read_size = 256,
                                      .driver = false,
                                      .entry_points = kNames27Q};
  return kTraits;
}

const Mouse27QTraits& Traits27QDriver() {
  static const Mouse27QTraits kTraits{.code = "27Q_Driver",
                                      .image_tag = 0x027D,
                                      .vendor_id = kVendorId,
                                      .product_id = 0x027D,
                                      .image_size = kImageSize27QDriver,
                                      .macro_memory_end = kMacroMemoryEndDriver,
                                      .macro_name_lead = 32,
                                      .macro_data_field = 2016,
                                      .macro_data_read_size = 2016,
                                      .driver = true,
                                      .entry_points = kNames27QDriver};
  return kTraits;
}

}  // namespace korvane::devsim
