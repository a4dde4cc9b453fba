// Entry points of the 27Q Driver mouse library ("Tavrix_27q_Driver.dll"), as an X-macro
// list: X(name, parameter list). Names marked "unused by the app" are resolved only.
#pragma once

#include <cstdint>

#include "devicelib/EntryPointTypes.h"

// clang-format off
#define KORVANE_ENTRY_POINTS_27Q_DRIVER(X)                                                       \
  X(InitMCUDevice_27Q_Driver, (int32_t vendor_id, int32_t product_id, int32_t mode0,             \
                               int32_t mode1, int32_t mode2, int32_t mode3))                     \
  X(CloseMCUDevice_27Q_Driver, ()) /* unused by the app */                                       \
  X(ReadMCUDevice_27Q_Driver, ())                                                                \
  X(WriteMCUDevice_27Q_Driver, ())                                                               \
  X(Device_Get_Key_Mode_27Q_Driver, (int32_t* key_mode))                                         \
  X(Device_Set_Key_Mode_27Q_Driver, (int32_t key_mode))                                          \
  X(Device_Get_CPI_RGB_27Q_Driver, (int32_t* red, int32_t* green, int32_t* blue,                 \
                                    int32_t stage))                                              \
  X(Device_Set_CPI_RGB_27Q_Driver, (int32_t red, int32_t green, int32_t blue, int32_t stage))    \
  X(Device_Get_Fire_Count_27Q_Driver, (int32_t* count))                                          \
  X(Device_Set_Fire_Count_27Q_Driver, (int32_t count))                                           \
  X(Device_Get_Fire_Time_27Q_Driver, (int32_t* interval))                                        \
  X(Device_Set_Fire_Time_27Q_Driver, (int32_t interval))                                         \
  X(Device_Get_CPI_Step_27Q_Driver, (int32_t* stage_count))                                      \
  X(Device_Set_CPI_Step_27Q_Driver, (int32_t stage_count))                                       \
  X(Device_Get_Current_CPI_27Q_Driver, (int32_t* current_stage))                                 \
  X(Device_Set_Current_CPI_27Q_Driver, (int32_t current_stage))                                  \
  X(Device_Get_CPI_Value_27Q_Driver, (int32_t* value, int32_t stage))                            \
  X(Device_Set_CPI_Value_27Q_Driver, (int32_t value, int32_t stage))                             \
  X(Device_Get_Pro_File_Data_27Q_Driver, (int32_t table, int32_t key, uint8_t* b0, uint8_t* b1,  \
                                          uint8_t* b2))                                          \
  X(Device_Set_Pro_File_Data_27Q_Driver, (int32_t table, int32_t key, int32_t b0, int32_t b1,    \
                                          int32_t b2))                                           \
  X(Device_Get_Macro_Buffer_27Q_Driver, (int32_t address, uint8_t* name34, uint8_t* data2016))   \
  X(Device_Set_Macro_Buffer_27Q_Driver, (int32_t address, const uint8_t* name32,                 \
                                         const uint8_t* data40448))                              \
  X(Device_WriteLedCPIData_27Q_Driver, (int32_t mode0, int32_t mode1, int32_t mode2,             \
                                        int32_t mode3))                                          \
  X(Device_Get_Device_Data_27Q_Driver, (uint8_t* image, int32_t size))                           \
  X(Device_Set_Device_Data_27Q_Driver, (const uint8_t* image, int32_t size, int32_t flag))       \
  X(Device_Get_Led_LCPI_27Q_Driver, (int32_t* on)) /* unused by the app */                       \
  X(Device_Set_Led_LCPI_27Q_Driver, (int32_t on)) /* unused by the app */                        \
  X(Device_Get_Led_B4CPI_27Q_Driver, (int32_t* on)) /* unused by the app */                      \
  X(Device_Set_Led_B4CPI_27Q_Driver, (int32_t on)) /* unused by the app */
// clang-format on
