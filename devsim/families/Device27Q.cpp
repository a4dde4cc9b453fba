// libTavrix_27q.so: the simulated 27Q device library.
// Every exported name forwards to the shared 27Q implementation (Mouse27QLibrary) with
// this family's traits; the getters and setters work on the library's mirror.
#include <array>
#include <cstdint>

#include "devicelib/EntryPoints27Q.h"
#include "devsim/core/DeviceExport.h"
#include "devsim/families/Mouse27QLibrary.h"

namespace {

using korvane::devsim::Mouse27QValue;
namespace devicelib = korvane::devicelib;

// Created on the first call and destroyed (its thread joined) when the library unloads.
korvane::devsim::Mouse27QLibrary& Library() {
  // A function-local static is constructed once, on first use, and C++ makes that construction
  // thread-safe. Every export below goes through this one object, bound to Traits27Q(), so they
  // all share one state.
  static korvane::devsim::Mouse27QLibrary library(korvane::devsim::Traits27Q());
  return library;
}

}  // namespace

KORVANE_DEVSIM_EXPORT int32_t InitMCUDevice_27Q(int32_t vendor_id, int32_t product_id) {
  // __func__ evaluates to this export's own name, here "InitMCUDevice_27Q", and is passed along
  // with the IDs. The library's return value comes back unchanged, as in every export.
  return Library().Init(__func__, vendor_id, product_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Led_Type_27Q(int32_t* type) {
  // Each Get/Set pair below names the same Mouse27QValue key. The getter hands over the caller's
  // pointer, and the setter hands over the value unchanged.
  return Library().GetValue(__func__, Mouse27QValue::kLedType, type);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Led_Type_27Q(int32_t type) {
  return Library().SetValue(__func__, Mouse27QValue::kLedType, type);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Led_On_Off_27Q(int32_t* on) {
  return Library().GetValue(__func__, Mouse27QValue::kLedOnOff, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Led_On_Off_27Q(int32_t on) {
  return Library().SetValue(__func__, Mouse27QValue::kLedOnOff, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Led_B4CPI_On_Off_27Q(int32_t* on) {
  return Library().GetValue(__func__, Mouse27QValue::kLedB4Cpi, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Led_B4CPI_On_Off_27Q(int32_t on) {
  return Library().SetValue(__func__, Mouse27QValue::kLedB4Cpi, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Led_LCPI_On_Off_27Q(int32_t* on) {
  return Library().GetValue(__func__, Mouse27QValue::kLedLcpi, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Led_LCPI_On_Off_27Q(int32_t on) {
  return Library().SetValue(__func__, Mouse27QValue::kLedLcpi, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Led_FireFn_On_Off_27Q(int32_t* on) {
  return Library().GetValue(__func__, Mouse27QValue::kLedFireFn, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Led_FireFn_On_Off_27Q(int32_t on) {
  return Library().SetValue(__func__, Mouse27QValue::kLedFireFn, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Save_KeyMode_On_Off_27Q(int32_t* on) {
  // The Save_KeyMode exports use the key kLedSaveKeyMode, not kKeyMode; the Key_Mode pair below
  // uses kKeyMode.
  return Library().GetValue(__func__, Mouse27QValue::kLedSaveKeyMode, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Save_KeyMode_On_Off_27Q(int32_t on) {
  return Library().SetValue(__func__, Mouse27QValue::kLedSaveKeyMode, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Key_Mode_27Q(int32_t* key_mode) {
  return Library().GetValue(__func__, Mouse27QValue::kKeyMode, key_mode);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Key_Mode_27Q(int32_t key_mode) {
  return Library().SetValue(__func__, Mouse27QValue::kKeyMode, key_mode);
}

// The MCULED exports map to the kLed… keys: Control to kLedControl, Count to kLedCount,
// Current_Mode to kLedMode and Current_Step to kLedStep.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_MCULED_Control_27Q(int32_t* value) {
  return Library().GetValue(__func__, Mouse27QValue::kLedControl, value);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_MCULED_Control_27Q(int32_t value) {
  return Library().SetValue(__func__, Mouse27QValue::kLedControl, value);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Key_Count_27Q(int32_t* count) {
  return Library().GetValue(__func__, Mouse27QValue::kKeyCount, count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Key_Count_27Q(int32_t count) {
  return Library().SetValue(__func__, Mouse27QValue::kKeyCount, count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_MCULED_Count_27Q(int32_t* count) {
  return Library().GetValue(__func__, Mouse27QValue::kLedCount, count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_MCULED_Count_27Q(int32_t count) {
  return Library().SetValue(__func__, Mouse27QValue::kLedCount, count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_MCULED_Current_Mode_27Q(int32_t* mode) {
  return Library().GetValue(__func__, Mouse27QValue::kLedMode, mode);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_MCULED_Current_Mode_27Q(int32_t mode) {
  return Library().SetValue(__func__, Mouse27QValue::kLedMode, mode);
}

// RB_Current_Mode has its own key, kRbMode, separate from kLedMode.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_RB_Current_Mode_27Q(int32_t* mode) {
  return Library().GetValue(__func__, Mouse27QValue::kRbMode, mode);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_RB_Current_Mode_27Q(int32_t mode) {
  return Library().SetValue(__func__, Mouse27QValue::kRbMode, mode);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_MCULED_Current_Step_27Q(int32_t* step) {
  return Library().GetValue(__func__, Mouse27QValue::kLedStep, step);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_MCULED_Current_Step_27Q(int32_t step) {
  return Library().SetValue(__func__, Mouse27QValue::kLedStep, step);
}

// The three Press_Type pairs map to kMiddlePress, kCpiPress and kGunPress respectively.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_MiddleKey_Press_Type_27Q(int32_t* type) {
  return Library().GetValue(__func__, Mouse27QValue::kMiddlePress, type);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_MiddleKey_Press_Type_27Q(int32_t type) {
  return Library().SetValue(__func__, Mouse27QValue::kMiddlePress, type);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPIKey_Press_Type_27Q(int32_t* type) {
  return Library().GetValue(__func__, Mouse27QValue::kCpiPress, type);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPIKey_Press_Type_27Q(int32_t type) {
  return Library().SetValue(__func__, Mouse27QValue::kCpiPress, type);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_GunKey_Press_Type_27Q(int32_t* type) {
  return Library().GetValue(__func__, Mouse27QValue::kGunPress, type);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_GunKey_Press_Type_27Q(int32_t type) {
  return Library().SetValue(__func__, Mouse27QValue::kGunPress, type);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_Count_27Q(int32_t* count) {
  return Library().GetValue(__func__, Mouse27QValue::kFireCount, count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_Count_27Q(int32_t count) {
  return Library().SetValue(__func__, Mouse27QValue::kFireCount, count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_Time_27Q(int32_t* interval) {
  return Library().GetValue(__func__, Mouse27QValue::kFireTime, interval);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_Time_27Q(int32_t interval) {
  return Library().SetValue(__func__, Mouse27QValue::kFireTime, interval);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Sensor_Ori_27Q(int32_t* orientation) {
  return Library().GetValue(__func__, Mouse27QValue::kSensorOrientation, orientation);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Sensor_Ori_27Q(int32_t orientation) {
  return Library().SetValue(__func__, Mouse27QValue::kSensorOrientation, orientation);
}

// The export named CPI_Step maps to kStageCount, the number of stages, not to a step key.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPI_Step_27Q(int32_t* stage_count) {
  return Library().GetValue(__func__, Mouse27QValue::kStageCount, stage_count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPI_Step_27Q(int32_t stage_count) {
  return Library().SetValue(__func__, Mouse27QValue::kStageCount, stage_count);
}

// Current_CPI maps to kCurrentStage, so its value is a stage index, not a CPI value.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_Current_CPI_27Q(int32_t* current_stage) {
  return Library().GetValue(__func__, Mouse27QValue::kCurrentStage, current_stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Current_CPI_27Q(int32_t current_stage) {
  return Library().SetValue(__func__, Mouse27QValue::kCurrentStage, current_stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_MCU_LED_Source_27Q(int32_t* source) {
  return Library().GetValue(__func__, Mouse27QValue::kLedSource, source);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_MCU_LED_Source_27Q(int32_t source) {
  return Library().SetValue(__func__, Mouse27QValue::kLedSource, source);
}

// The stage comes last in the export and is passed through in the same order.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPI_Value_27Q(int32_t* value, int32_t stage) {
  return Library().GetStageValue(__func__, value, stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPI_Value_27Q(int32_t value, int32_t stage) {
  return Library().SetStageValue(__func__, value, stage);
}

// The three colour pointers come before the stage, and the order is kept when forwarding.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPI_RGB_27Q(int32_t* red, int32_t* green, int32_t* blue,
                                                     int32_t stage) {
  return Library().GetStageRgb(__func__, red, green, blue, stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPI_RGB_27Q(int32_t red, int32_t green, int32_t blue,
                                                     int32_t stage) {
  return Library().SetStageRgb(__func__, red, green, blue, stage);
}

// The getter returns the three bytes through uint8_t pointers.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_Pro_File_Data_27Q(int32_t table, int32_t key, uint8_t* b0,
                                                           uint8_t* b1, uint8_t* b2) {
  return Library().GetKey(__func__, table, key, b0, b1, b2);
}

// The setter takes each byte as int32_t, and the values reach SetKey without narrowing here.
KORVANE_DEVSIM_EXPORT int32_t Device_Set_Pro_File_Data_27Q(int32_t table, int32_t key, int32_t b0,
                                                           int32_t b1, int32_t b2) {
  return Library().SetKey(__func__, table, key, b0, b1, b2);
}

// Takes no arguments: what is read comes from the shared library object alone.
KORVANE_DEVSIM_EXPORT int32_t ReadMCUDevice_27Q() {
  return Library().ReadDevice(__func__);
}

// WriteFireData_27Q is a separate export; this call goes to WriteDevice only.
KORVANE_DEVSIM_EXPORT int32_t WriteMCUDevice_27Q() {
  return Library().WriteDevice(__func__);
}

// Close does not destroy the static object, so any later call reaches the same instance until the
// library unloads.
KORVANE_DEVSIM_EXPORT int32_t CloseMCUDevice_27Q() {
  return Library().Close(__func__);
}

// The caller's buffer and its int32_t size go to GetImage as they are.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_Device_Data_27Q(uint8_t* image, int32_t size) {
  return Library().GetImage(__func__, image, size);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Device_Data_27Q(const uint8_t* image, int32_t size,
                                                         int32_t flag) {
  // `flag` is forwarded to SetImage without interpretation here.
  return Library().SetImage(__func__, image, size, flag);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_DeviceVID_27Q(int32_t* vendor_id) {
  // The bool selects which ID: true means vendor ID here, false means product ID in the PID pair.
  return Library().GetId(__func__, true, vendor_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_DeviceVID_27Q(int32_t vendor_id) {
  return Library().SetId(__func__, true, vendor_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_DevicePID_27Q(int32_t* product_id) {
  return Library().GetId(__func__, false, product_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_DevicePID_27Q(int32_t product_id) {
  return Library().SetId(__func__, false, product_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_Macro_Data_27Q(int32_t preset, uint8_t* a, uint8_t* b,
                                                             uint8_t* c) {
  // Fire_Macro_Data maps to the library's fire-preset data calls, with the preset first and then
  // three values.
  return Library().GetFirePresetData(__func__, preset, a, b, c);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_Macro_Data_27Q(int32_t preset, int32_t a, int32_t b,
                                                             int32_t c) {
  return Library().SetFirePresetData(__func__, preset, a, b, c);
}

// The Y-axis pair passes the caller's field4 buffer for the given preset.
KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_YAxis_27Q(int32_t preset, uint8_t* field4) {
  return Library().GetFireYAxis(__func__, preset, field4);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_YAxis_27Q(int32_t preset, const uint8_t* field4) {
  return Library().SetFireYAxis(__func__, preset, field4);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_RGB_27Q(int32_t* red, int32_t* green, int32_t* blue,
                                                      int32_t preset) {
  // As with the CPI colours, the preset is the last argument.
  return Library().GetFireRgb(__func__, red, green, blue, preset);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_RGB_27Q(int32_t red, int32_t green, int32_t blue,
                                                      int32_t preset) {
  return Library().SetFireRgb(__func__, red, green, blue, preset);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_Buffer_27Q(int32_t preset, uint8_t* buffer,
                                                         int32_t length) {
  // The buffer and its length are forwarded together with the preset.
  return Library().GetFireBuffer(__func__, preset, buffer, length);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_Buffer_27Q(int32_t preset, const uint8_t* buffer,
                                                         int32_t length) {
  return Library().SetFireBuffer(__func__, preset, buffer, length);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Macro_Buffer_27Q(int32_t address, uint8_t* name34,
                                                          uint8_t* data256) {
  // The macro getter's buffer parameters are named name34 and data256, while the setter's are
  // named name32 and data224.
  return Library().GetMacro(__func__, address, name34, data256);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Macro_Buffer_27Q(int32_t address, const uint8_t* name32,
                                                          const uint8_t* data224) {
  return Library().SetMacro(__func__, address, name32, data224);
}

KORVANE_DEVSIM_EXPORT int32_t WriteFireData_27Q() {
  return Library().WriteFireData(__func__);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Data_By_Addr_27Q(int32_t address, uint8_t* buffer,
                                                          int32_t length) {
  // This is a read-only export addressed by `address`; it has no setter.
  return Library().GetDataByAddress(__func__, address, buffer, length);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_LedSpecialKeys_27Q(int32_t* k0, int32_t* k1, int32_t* k2,
                                                            int32_t* k3) {
  // The four special-key values are passed as four separate pointers, k0 to k3.
  return Library().GetLedSpecialKeys(__func__, k0, k1, k2, k3);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_LedSpecialKeys_27Q(int32_t k0, int32_t k1, int32_t k2,
                                                            int32_t k3) {
  return Library().SetLedSpecialKeys(__func__, k0, k1, k2, k3);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Change_Data_27Q(int32_t* key_mode,
                                                         int32_t* current_stage) {
  // One call returns both the key mode and the current stage through the two pointers.
  return Library().GetChangeData(__func__, key_mode, current_stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_SetCallBack_27Q(devicelib::DeviceChangeCallback callback,
                                                     void* context) {
  // This is the only export that does not pass __func__: the callback and its context pointer go
  // to SetChangeCallback as given.
  return Library().SetChangeCallback(callback, context);
}

// Fails to compile when a name of the application's list is missing or differs.
KORVANE_ENTRY_POINTS_27Q(KORVANE_DEVSIM_CHECK_EXPORT)
