// The family registry table and its lookups.
#include "shell/FamilyRegistry.h"

#include "toolkit/AttributeValue.h"

namespace korvane::shell {

namespace {

constexpr int k4820ProbePauseMs = 100;

constexpr std::array<FamilyInfo, kFamilyCount> kFamilies{{
    {DeviceFamily::kK58,
     "KeyboardPage",
     "CDialogKeySetting",
     "Tavrix_K58.dll",
     1,
     1003,
     2000,
     0,
     {DeviceFamily::kK58, "K58", "K58 keyboard", "XML\\KeyboardPage.xml", "device_keyboard_page",
      "READ_K58DATA", "WRITE_K58DATA", "K58_Connet_Error"}},
    {DeviceFamily::k27Q,
     "MousePage27Q",
     "CDialogMouse27QSetting",
     "Tavrix_27q.dll",
     2,
     1004,
     2001,
     0,
     {DeviceFamily::k27Q, "27Q", "27Q mouse", "XML\\MousePage_27Q.xml", "device_Mouse_27q_page",
      "READ_27QDATA", "WRITE_27QDATA", "27Q_Connet_Error"}},
    {DeviceFamily::k27QDriver,
     "MousePage27QDriver",
     "CDialogMouse27QDriverSetting",
     "Tavrix_27q_Driver.dll",
     3,
     1008,
     2005,
     0,
     {DeviceFamily::k27QDriver, "27Q_Driver", "27Q Driver mouse", "XML\\MousePage_27Q_Driver.xml",
      "device_Mouse_27Q_Driver_page", "READ_27Q_DRIVER_DATA", "WRITE_27Q_DRIVER_DATA",
      "27Q_DRIVER_Connet_Error"}},
    {DeviceFamily::k4820,
     "MousePage4820",
     "CDialogMouse4820Setting",
     "Tavrix_4820.dll",
     4,
     1005,
     2002,
     k4820ProbePauseMs,
     {DeviceFamily::k4820, "4820", "4820 mouse", "XML\\MousePage_4820.xml",
      "device_Mouse_4820_page", "READ_4820DATA", "WRITE_4820DATA", "4820_Connet_Error"}},
    {DeviceFamily::k4870,
     "MousePage4870",
     "CDialogMouse4870Setting",
     "Tavrix_4870.dll",
     5,
     1006,
     2003,
     0,
     {DeviceFamily::k4870, "4870", "4870 mouse", "XML\\MousePage_4870.xml",
      "device_Mouse_4870_page", "READ_4870DATA", "WRITE_4870DATA", "4870_Connet_Error"}},
    {DeviceFamily::k4890,
     "MousePage4890",
     "CDialogMouse4890Setting",
     "Tavrix_4890.dll",
     6,
     1007,
     2004,
     0,
     {DeviceFamily::k4890, "4890", "4890 mouse", "XML\\MousePage_4890.xml",
      "device_Mouse_4890_page", "READ_4890DATA", "WRITE_4890DATA", "4890_Connet_Error"}},
}};

template <class Pred>
const FamilyInfo* FindIf(Pred pred) {
  for (const FamilyInfo& info : kFamilies) {
    if (pred(info)) return &info;
  }
  return nullptr;
}

}  // namespace

const std::array<FamilyInfo, kFamilyCount>& Families() {
  return kFamilies;
}

size_t FamilySlot(DeviceFamily family) {
  for (size_t i = 0; i < kFamilies.size(); ++i) {
    if (kFamilies[i].family == family) return i;
  }
  return 0;
}

const FamilyInfo& InfoOf(DeviceFamily family) {
  return kFamilies[FamilySlot(family)];
}

const FamilyInfo* FindBySkinClass(std::string_view skin_class) {
  return FindIf(
      [&](const FamilyInfo& i) { return toolkit::EqualsNoCase(i.skin_class, skin_class); });
}

const FamilyInfo* FindByWriteNotify(std::string_view type) {
  return FindIf(
      [&](const FamilyInfo& i) { return toolkit::EqualsNoCase(i.identity.write_notify, type); });
}

const FamilyInfo* FindByReadNoticeMessage(uint32_t message) {
  return FindIf([&](const FamilyInfo& i) { return i.read_notice_message == message; });
}

const FamilyInfo* FindByConnectErrorMessage(uint32_t message) {
  return FindIf([&](const FamilyInfo& i) { return i.connect_error_message == message; });
}

const FamilyInfo* FindByTransferIndex(int index) {
  return FindIf([&](const FamilyInfo& i) { return i.transfer_index == index; });
}

}  // namespace korvane::shell
