// libTavrix_27q_Driver.so: the simulated 27Q Driver device library.
// Every exported name forwards to the shared 27Q implementation (Mouse27QLibrary) with
// this family's traits; the getters and setters work on the library's mirror, and the
// four mode bytes travel with the init and Device_WriteLedCPIData_27Q_Driver.
#include <array>
#include <cstdint>

#include "devicelib/EntryPoints27QDriver.h"
#include "devsim/core/DeviceExport.h"
#include "devsim/families/Mouse27QLibrary.h"

namespace {

using korvane::devsim::Mouse27QValue;

// Created on the first call and destroyed (its thread joined) when the library unloads.
korvane::devsim::Mouse27QLibrary& Library() {
  // The traits object is built once and handed to the constructor; C++ makes the first
  // initialization of this static thread-safe, so simultaneous first calls still create one
  // library, which every export in this file then shares.
  static korvane::devsim::Mouse27QLibrary library(korvane::devsim::Traits27QDriver());
  return library;
}

}  // namespace

KORVANE_DEVSIM_EXPORT int32_t InitMCUDevice_27Q_Driver(int32_t vendor_id, int32_t product_id,
                                                       int32_t mode0, int32_t mode1, int32_t mode2,
                                                       int32_t mode3) {
  // __func__ hands the library this export's own name, as every forwarder here does. The four
  // modes go in order mode0 to mode3 as one brace list, and Device_WriteLedCPIData_27Q_Driver
  // passes them in that same order. The library's return code comes back unchanged.
  return Library().InitWithModeBytes(__func__, vendor_id, product_id, {mode0, mode1, mode2, mode3});
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Key_Mode_27Q_Driver(int32_t* key_mode) {
  // Each Get and Set pair names the same Mouse27QValue selector, which is what ties the two
  // together. The out pointer goes to the library as given, with no check in this wrapper.
  return Library().GetValue(__func__, Mouse27QValue::kKeyMode, key_mode);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Key_Mode_27Q_Driver(int32_t key_mode) {
  return Library().SetValue(__func__, Mouse27QValue::kKeyMode, key_mode);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_Count_27Q_Driver(int32_t* count) {
  return Library().GetValue(__func__, Mouse27QValue::kFireCount, count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_Count_27Q_Driver(int32_t count) {
  return Library().SetValue(__func__, Mouse27QValue::kFireCount, count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Fire_Time_27Q_Driver(int32_t* interval) {
  return Library().GetValue(__func__, Mouse27QValue::kFireTime, interval);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Fire_Time_27Q_Driver(int32_t interval) {
  return Library().SetValue(__func__, Mouse27QValue::kFireTime, interval);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPI_Step_27Q_Driver(int32_t* stage_count) {
  // The exported name says CPI step, but the selector is kStageCount; Device_Get_Current_CPI
  // likewise maps to kCurrentStage.
  return Library().GetValue(__func__, Mouse27QValue::kStageCount, stage_count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPI_Step_27Q_Driver(int32_t stage_count) {
  return Library().SetValue(__func__, Mouse27QValue::kStageCount, stage_count);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Current_CPI_27Q_Driver(int32_t* current_stage) {
  return Library().GetValue(__func__, Mouse27QValue::kCurrentStage, current_stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Current_CPI_27Q_Driver(int32_t current_stage) {
  return Library().SetValue(__func__, Mouse27QValue::kCurrentStage, current_stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Led_LCPI_27Q_Driver(int32_t* on) {
  // LCPI and B4CPI are separate selectors, kLedLcpi and kLedB4Cpi, each with its own Get and Set
  // pair.
  return Library().GetValue(__func__, Mouse27QValue::kLedLcpi, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Led_LCPI_27Q_Driver(int32_t on) {
  return Library().SetValue(__func__, Mouse27QValue::kLedLcpi, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Led_B4CPI_27Q_Driver(int32_t* on) {
  return Library().GetValue(__func__, Mouse27QValue::kLedB4Cpi, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Led_B4CPI_27Q_Driver(int32_t on) {
  return Library().SetValue(__func__, Mouse27QValue::kLedB4Cpi, on);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPI_Value_27Q_Driver(int32_t* value, int32_t stage) {
  // These per-stage calls take the value first and the stage last, the reverse of the 4820
  // family's order. The stage index is passed on as is, so any range check belongs to the library.
  return Library().GetStageValue(__func__, value, stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPI_Value_27Q_Driver(int32_t value, int32_t stage) {
  return Library().SetStageValue(__func__, value, stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_CPI_RGB_27Q_Driver(int32_t* red, int32_t* green,
                                                            int32_t* blue, int32_t stage) {
  // Each colour channel comes back through its own pointer. The setter below takes int32_t
  // channels, so values wider than a byte reach the library unchanged.
  return Library().GetStageRgb(__func__, red, green, blue, stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_CPI_RGB_27Q_Driver(int32_t red, int32_t green,
                                                            int32_t blue, int32_t stage) {
  return Library().SetStageRgb(__func__, red, green, blue, stage);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Pro_File_Data_27Q_Driver(int32_t table, int32_t key,
                                                                  uint8_t* b0, uint8_t* b1,
                                                                  uint8_t* b2) {
  // The getter fills three uint8_t outputs, while the setter takes int32_t inputs; table and key
  // pick the entry in both.
  return Library().GetKey(__func__, table, key, b0, b1, b2);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Pro_File_Data_27Q_Driver(int32_t table, int32_t key,
                                                                  int32_t b0, int32_t b1,
                                                                  int32_t b2) {
  return Library().SetKey(__func__, table, key, b0, b1, b2);
}

KORVANE_DEVSIM_EXPORT int32_t ReadMCUDevice_27Q_Driver() {
  // Read, write and close take no arguments and act on the one shared library instance.
  return Library().ReadDevice(__func__);
}

KORVANE_DEVSIM_EXPORT int32_t WriteMCUDevice_27Q_Driver() {
  return Library().WriteDevice(__func__);
}

KORVANE_DEVSIM_EXPORT int32_t CloseMCUDevice_27Q_Driver() {
  return Library().Close(__func__);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Device_Data_27Q_Driver(uint8_t* image, int32_t size) {
  // The caller states the buffer size; on the setter, flag is handed to SetImage along with the
  // image and size.
  return Library().GetImage(__func__, image, size);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Device_Data_27Q_Driver(const uint8_t* image, int32_t size,
                                                                int32_t flag) {
  return Library().SetImage(__func__, image, size, flag);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Get_Macro_Buffer_27Q_Driver(int32_t address, uint8_t* name34,
                                                                 uint8_t* data2016) {
  return Library().GetMacro(__func__, address, name34, data2016);
}

KORVANE_DEVSIM_EXPORT int32_t Device_Set_Macro_Buffer_27Q_Driver(int32_t address,
                                                                 const uint8_t* name32,
                                                                 const uint8_t* data40448) {
  return Library().SetMacro(__func__, address, name32, data40448);
}

KORVANE_DEVSIM_EXPORT int32_t Device_WriteLedCPIData_27Q_Driver(int32_t mode0, int32_t mode1,
                                                                int32_t mode2, int32_t mode3) {
  // The brace list keeps the same mode0-to-mode3 order as the init call.
  return Library().WriteModeBytes(__func__, {mode0, mode1, mode2, mode3});
}

// Fails to compile when a name of the application's list is missing or differs.
KORVANE_ENTRY_POINTS_27Q_DRIVER(KORVANE_DEVSIM_CHECK_EXPORT)
