// libTavrix_4820.so: the simulated 4820 (the reference of the 48xx families; strip model, reset
// callback) device library. Every exported name forwards to the shared 48xx implementation with
// this family's traits.
#include <cstdint>

#include "devicelib/EntryPoints4820.h"
#include "devsim/core/DeviceExport.h"
#include "devsim/families/Mouse48xxLibrary.h"

namespace {

using korvane::devsim::ImportKind;
using korvane::devsim::kImageSize;
using korvane::devsim::Mouse48xxValue;
namespace devicelib = korvane::devicelib;

// Created on the first call and destroyed (its thread joined) when the library unloads.
korvane::devsim::Mouse48xxLibrary& Library() {
  // Unlike the 27Q library, this one is built from Traits4820(). Every export below shares this
  // single instance, and C++ makes its first construction thread-safe.
  static korvane::devsim::Mouse48xxLibrary library(korvane::devsim::Traits4820());
  return library;
}

}  // namespace

KORVANE_DEVSIM_EXPORT int32_t InitMCUDevice_4820(int32_t vendor_id, int32_t product_id,
                                                 int32_t fire_flag) {
  // fire_flag is forwarded untouched after the IDs. __func__ gives the library this export's own
  // name, as in every forwarder here except the two callback setters.
  return Library().Init(__func__, vendor_id, product_id, fire_flag);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_LED_Breath_Mode_4820(int32_t* mode) {
  return Library().GetValue(__func__, Mouse48xxValue::kLedMode, mode);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_LED_Breath_Mode_4820(int32_t mode) {
  return Library().SetValue(__func__, Mouse48xxValue::kLedMode, mode);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_VID_4820(int32_t* vendor_id) {
  // The bool picks the ID: true for the vendor ID, false for the product ID. The matching setters
  // use the same flag values.
  return Library().GetId(__func__, true, vendor_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_VID_4820(int32_t vendor_id) {
  return Library().SetId(__func__, true, vendor_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_PID_4820(int32_t* product_id) {
  return Library().GetId(__func__, false, product_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_PID_4820(int32_t product_id) {
  return Library().SetId(__func__, false, product_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Number_CPI_4820(int32_t* stage_count) {
  // Number_CPI maps to the kStageCount selector, and Current_CPI_Gear maps to kCurrentStage.
  return Library().GetValue(__func__, Mouse48xxValue::kStageCount, stage_count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Number_CPI_4820(int32_t stage_count) {
  return Library().SetValue(__func__, Mouse48xxValue::kStageCount, stage_count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPI_Value_4820(int32_t stage, int32_t* step) {
  // These per-stage calls take the stage first and the step value second, the opposite order to
  // the 27Q family.
  return Library().GetCpiValue(__func__, stage, step);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPI_Value_4820(int32_t stage, int32_t step) {
  return Library().SetCpiValue(__func__, stage, step);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPI_Color_4820(int32_t stage, uint8_t* red, uint8_t* green,
                                                        uint8_t* blue) {
  // The colour getters write bytes through uint8_t pointers, whereas the setters take int32_t
  // channels; any narrowing is left to the library.
  return Library().GetCpiColor(__func__, stage, red, green, blue);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPI_Color_4820(int32_t stage, int32_t red, int32_t green,
                                                        int32_t blue) {
  return Library().SetCpiColor(__func__, stage, red, green, blue);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_User_Color_4820(uint8_t* red, uint8_t* green,
                                                         uint8_t* blue) {
  return Library().GetUserColor(__func__, red, green, blue);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_User_Color_4820(int32_t red, int32_t green, int32_t blue) {
  return Library().SetUserColor(__func__, red, green, blue);
}

// The Devcie spelling is part of the exported name that the entry-point check at the end of the
// file compares, so renaming it here would break that match.
KORVANE_DEVSIM_EXPORT int32_t Devcie_Get_USB_Product_String_4820(uint8_t* buffer, int32_t length) {
  return Library().GetProductString(__func__, buffer, length);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Set_USB_Product_String_4820(const uint8_t* buffer,
                                                                 int32_t length) {
  return Library().SetProductString(__func__, buffer, length);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Current_CPI_Gear_4820(int32_t* current_stage) {
  return Library().GetValue(__func__, Mouse48xxValue::kCurrentStage, current_stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Current_CPI_Gear_4820(int32_t current_stage) {
  return Library().SetValue(__func__, Mouse48xxValue::kCurrentStage, current_stage);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Get_Macro_Key_4820(int32_t profile, int32_t key, uint8_t* b0,
                                                        uint8_t* b1, uint8_t* b2, uint8_t* b3) {
  // Getter and setter address an entry by profile and key, and both carry four bytes.
  return Library().GetMacroKey(__func__, profile, key, b0, b1, b2, b3);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Set_Macro_Key_4820(int32_t profile, int32_t key, int32_t b0,
                                                        int32_t b1, int32_t b2, int32_t b3) {
  return Library().SetMacroKey(__func__, profile, key, b0, b1, b2, b3);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Import_Base_Macro_4820(const uint8_t* data, int32_t length) {
  // The three imports share one method and differ only in the ImportKind selector passed.
  return Library().Import(__func__, ImportKind::kBaseMacro, data, length);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Import_Patch_Code_4820(const uint8_t* data, int32_t length) {
  return Library().Import(__func__, ImportKind::kPatchCode, data, length);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Import_Configuration_4820(const uint8_t* data,
                                                               int32_t length) {
  return Library().Import(__func__, ImportKind::kConfiguration, data, length);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Get_Report_Rate_4820(int32_t* rate) {
  return Library().GetValue(__func__, Mouse48xxValue::kReportRate, rate);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Set_Report_Rate_4820(int32_t rate) {
  return Library().SetValue(__func__, Mouse48xxValue::kReportRate, rate);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Get_Sensor_Rotation_4820(int32_t* rotation) {
  return Library().GetValue(__func__, Mouse48xxValue::kSensorRotation, rotation);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Set_Sensor_Rotation_4820(int32_t rotation) {
  return Library().SetValue(__func__, Mouse48xxValue::kSensorRotation, rotation);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_LED_Breath_Rate_4820(int32_t* speed, int32_t* brightness) {
  // Get takes speed then brightness, but Set takes brightness then speed. Each forwards in its own
  // order, and both pass the same trailing constant 0.
  return Library().GetBreathRate(__func__, speed, brightness, 0);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_LED_Breath_Rate_4820(int32_t brightness, int32_t speed) {
  return Library().SetBreathRate(__func__, brightness, speed, 0);
}

KORVANE_DEVSIM_EXPORT int32_t EEPROM_Save_Configuration_4820(uint8_t* image2048) {
  // The caller's buffer must hold kImageSize bytes, because no length is taken from the caller;
  // the constant is cast to int32_t for the call.
  return Library().SaveImage(__func__, image2048, static_cast<int32_t>(kImageSize));
}

KORVANE_DEVSIM_EXPORT int32_t EEPROM_Write_Configuration_4820(const uint8_t* image2048,
                                                              int32_t flag) {
  // Unlike the save call, no size is passed here; flag is forwarded after the image.
  return Library().WriteImage(__func__, image2048, flag);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Data_By_Addr_4820(int32_t address, uint8_t* buffer,
                                                           int32_t length) {
  // Both the address and the length come from the caller and pass through unchanged.
  return Library().GetDataByAddress(__func__, address, buffer, length);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Get_Key_Mode_4820(int32_t* key_mode) {
  return Library().GetValue(__func__, Mouse48xxValue::kKeyMode, key_mode);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Set_Key_Mode_4820(int32_t key_mode) {
  return Library().SetValue(__func__, Mouse48xxValue::kKeyMode, key_mode);
}

KORVANE_DEVSIM_EXPORT int32_t ReadDeviceData_4820(int32_t* device_info3) {
  return Library().ReadDeviceData(__func__, device_info3);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_Key_Data_4820(int32_t slot, int32_t* count,
                                                            int32_t* interval) {
  // A fire-key slot pairs a count with an interval, and one call reads or writes both together.
  return Library().GetFireKey(__func__, slot, count, interval);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_Key_Data_4820(int32_t slot, int32_t count,
                                                            int32_t interval) {
  return Library().SetFireKey(__func__, slot, count, interval);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Macro_Data_4820(int32_t position, const uint8_t* name16,
                                                         const uint8_t* data, int32_t length) {
  // SetMacro takes the length by value, while GetMacro returns id and length through pointers.
  return Library().SetMacro(__func__, position, name16, data, length);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Macro_Data_4820(int32_t position, uint8_t* name,
                                                         uint8_t* data, int32_t* id,
                                                         int32_t* length) {
  return Library().GetMacro(__func__, position, name, data, id, length);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_Macro_Data_4820(int32_t index, uint8_t* data,
                                                              uint8_t* a, uint8_t* b, int32_t* c,
                                                              int32_t* d, int32_t* e) {
  // The five trailing values a to e keep the same order in the getter and setter; a and b come
  // back as bytes.
  return Library().GetFireMacro(__func__, index, data, a, b, c, d, e);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_Macro_Data_4820(int32_t index, const uint8_t* data,
                                                              int32_t a, int32_t b, int32_t c,
                                                              int32_t d, int32_t e) {
  return Library().SetFireMacro(__func__, index, data, a, b, c, d, e);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Change_Data_4820(int32_t* key_mode,
                                                          int32_t* current_stage) {
  // Key mode and current stage come back together from a single call.
  return Library().GetChangeData(__func__, key_mode, current_stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_SetCallBack_4820(devicelib::DeviceChangeCallback callback,
                                                      void* context) {
  // Neither callback setter passes __func__; the callback and its context are handed over together
  // as a pair.
  return Library().SetChangeCallback(callback, context);
}

KORVANE_DEVSIM_EXPORT int32_t Device_SetResetCallBack_4820(devicelib::DeviceResetCallback callback,
                                                           void* context) {
  return Library().SetResetCallback(callback, context);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Get_Uart_Led_Data_4820(int32_t effect, uint8_t* b0,
                                                            uint8_t* b1, uint8_t* b2) {
  // The effect index selects the entry, and three bytes go out or come in.
  return Library().GetStripEffect(__func__, effect, b0, b1, b2);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Set_Uart_Led_Data_4820(int32_t effect, int32_t b0, int32_t b1,
                                                            int32_t b2) {
  return Library().SetStripEffect(__func__, effect, b0, b1, b2);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Get_Led_Mode_Data_4820(uint8_t* slots8) {
  // slots8 passes as a bare pointer, so the caller supplies the buffer.
  return Library().GetLedModeBuffer(__func__, slots8);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Set_Led_Mode_Data_4820(const uint8_t* slots8) {
  return Library().SetLedModeBuffer(__func__, slots8);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Set_LED_Power_4820(int32_t power) {
  // Set and Get both use the kLedPower selector.
  return Library().SetValue(__func__, Mouse48xxValue::kLedPower, power);
}

KORVANE_DEVSIM_EXPORT int32_t Devcie_Get_LED_Power_4820(int32_t* power) {
  return Library().GetValue(__func__, Mouse48xxValue::kLedPower, power);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Uart_Led_Voice_Control_4820(uint8_t* v1, uint8_t* v2,
                                                                     uint8_t* v3) {
  return Library().GetVoiceControl(__func__, v1, v2, v3);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Uart_Led_Voice_Control_4820(int32_t v1, int32_t v2,
                                                                     int32_t v3) {
  return Library().SetVoiceControl(__func__, v1, v2, v3);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Check_Change_Macro_Length_4820(int32_t position,
                                                                    int32_t length) {
  return Library().CheckMacroLength(__func__, position, length);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Macro_Name_4820(int32_t id, const uint8_t* name16) {
  // Here a macro name is set by id, while SetMacro addresses macros by position.
  return Library().SetMacroName(__func__, id, name16);
}

// Applies the export check to every name in the 4820 entry-point list, so each listed name needs a
// matching definition above.
KORVANE_ENTRY_POINTS_4820(KORVANE_DEVSIM_CHECK_EXPORT)
