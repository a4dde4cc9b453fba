// The family registry: the single table of per-family constants of the application shell
// (skin class and page skin, container, library, transfer index, message numbers,
// notification names, probe order and pause). Every per-family constant is taken from here.
//
//  family      skin class          transfer  read notice  connect error  probe order
//  K58         KeyboardPage             1        1003         2000           1
//  27Q         MousePage27Q             2        1004         2001           2
//  27Q Driver  MousePage27QDriver       3        1008         2005           3
//  4820        MousePage4820            4        1005         2002           4 (100 ms pause)
//  4870        MousePage4870            5        1006         2003           5
//  4890        MousePage4890            6        1007         2004           6
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "assign/DeviceFamily.h"
#include "pages/PageIdentity.h"

namespace korvane::shell {

using assign::DeviceFamily;

inline constexpr size_t kFamilyCount = 6;
// Transfer index 0 addresses every page.
inline constexpr int kTransferAll = 0;

struct FamilyInfo {
  DeviceFamily family;
  std::string_view skin_class;  // control class name in the main skin
  std::string_view page_class;  // the page's C++ class
  std::string_view library_file;
  int transfer_index;
  uint32_t read_notice_message;
  uint32_t connect_error_message;
  int probe_pause_ms;  // pause before posting the connect error of a failed probe
  pages::PageIdentity identity;
};

// Rows in the order K58, 27Q, 27Q Driver, 4820, 4870, 4890: the order of the page pointers,
// of the read-all, of arrival reads and of removal probes.
const std::array<FamilyInfo, kFamilyCount>& Families();
// Position of a family in Families().
size_t FamilySlot(DeviceFamily family);
const FamilyInfo& InfoOf(DeviceFamily family);

// Lookups; null when nothing matches. Names compare without regard to case.
const FamilyInfo* FindBySkinClass(std::string_view skin_class);
const FamilyInfo* FindByWriteNotify(std::string_view type);
const FamilyInfo* FindByReadNoticeMessage(uint32_t message);
const FamilyInfo* FindByConnectErrorMessage(uint32_t message);
const FamilyInfo* FindByTransferIndex(int index);

}  // namespace korvane::shell
