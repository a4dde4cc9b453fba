// Entry points of the 27Q mouse library ("Tavrix_27q.dll"), as an X-macro list.
//
// X(name, parameter list). Names that the application resolves but never calls carry
// the argument lists this team chose for them; they are marked "unused by the app".
#pragma once

#include <cstdint>

#include "devicelib/EntryPointTypes.h"

// clang-format off
#define KORVANE_ENTRY_POINTS_27Q(X)                                                              \
  X(InitMCUDevice_27Q, (int32_t vendor_id, int32_t product_id))                                  \
  X(Device_Get_Led_Type_27Q, (int32_t* type)) /* unused by the app */                            \
  X(Device_Set_Led_Type_27Q, (int32_t type)) /* unused by the app */                             \
  X(Device_Get_Led_On_Off_27Q, (int32_t* on))                                                    \
  X(Device_Set_Led_On_Off_27Q, (int32_t on))                                                     \
  X(Device_Get_Led_B4CPI_On_Off_27Q, (int32_t* on)) /* unused by the app */                      \
  X(Device_Set_Led_B4CPI_On_Off_27Q, (int32_t on)) /* unused by the app */                       \
  X(Device_Get_Led_LCPI_On_Off_27Q, (int32_t* on)) /* unused by the app */                       \
  X(Device_Set_Led_LCPI_On_Off_27Q, (int32_t on)) /* unused by the app */                        \
  X(Device_Get_Led_FireFn_On_Off_27Q, (int32_t* on)) /* unused by the app */                     \
  X(Device_Set_Led_FireFn_On_Off_27Q, (int32_t on)) /* unused by the app */                      \
  X(Device_Get_Save_KeyMode_On_Off_27Q, (int32_t* on)) /* unused by the app */                   \
  X(Device_Set_Save_KeyMode_On_Off_27Q, (int32_t on)) /* unused by the app */                    \
  X(Device_Get_Key_Mode_27Q, (int32_t* key_mode))                                                \
  X(Device_Set_Key_Mode_27Q, (int32_t key_mode))                                                 \
  X(Device_Get_CPI_RGB_27Q, (int32_t* red, int32_t* green, int32_t* blue, int32_t stage))        \
  X(Device_Set_CPI_RGB_27Q, (int32_t red, int32_t green, int32_t blue, int32_t stage))           \
  X(Device_Get_MCULED_Control_27Q, (int32_t* value))                                             \
  X(Device_Set_MCULED_Control_27Q, (int32_t value))                                              \
  X(Device_Get_Key_Count_27Q, (int32_t* count)) /* unused by the app */                          \
  X(Device_Set_Key_Count_27Q, (int32_t count)) /* unused by the app */                           \
  X(Device_Get_MCULED_Count_27Q, (int32_t* count)) /* unused by the app */                       \
  X(Device_Set_MCULED_Count_27Q, (int32_t count)) /* unused by the app */                        \
  X(Device_Get_MCULED_Current_Mode_27Q, (int32_t* mode))                                         \
  X(Device_Set_MCULED_Current_Mode_27Q, (int32_t mode))                                          \
  X(Device_Get_RB_Current_Mode_27Q, (int32_t* mode)) /* unused by the app */                     \
  X(Device_Set_RB_Current_Mode_27Q, (int32_t mode)) /* unused by the app */                      \
  X(Device_Get_MCULED_Current_Step_27Q, (int32_t* step))                                         \
  X(Device_Set_MCULED_Current_Step_27Q, (int32_t step))                                          \
  X(Device_Get_MiddleKey_Press_Type_27Q, (int32_t* type))                                        \
  X(Device_Set_MiddleKey_Press_Type_27Q, (int32_t type))                                         \
  X(Device_Get_CPIKey_Press_Type_27Q, (int32_t* type))                                           \
  X(Device_Set_CPIKey_Press_Type_27Q, (int32_t type))                                            \
  X(Device_Get_GunKey_Press_Type_27Q, (int32_t* type))                                           \
  X(Device_Set_GunKey_Press_Type_27Q, (int32_t type))                                            \
  X(Device_Get_Fire_Count_27Q, (int32_t* count))                                                 \
  X(Device_Set_Fire_Count_27Q, (int32_t count))                                                  \
  X(Device_Get_Fire_Time_27Q, (int32_t* interval))                                               \
  X(Device_Set_Fire_Time_27Q, (int32_t interval))                                                \
  X(Device_Get_Sensor_Ori_27Q, (int32_t* orientation)) /* unused by the app */                   \
  X(Device_Set_Sensor_Ori_27Q, (int32_t orientation)) /* unused by the app */                    \
  X(Device_Get_DeviceVID_27Q, (int32_t* vendor_id)) /* unused by the app */                      \
  X(Device_Set_DeviceVID_27Q, (int32_t vendor_id)) /* unused by the app */                       \
  X(Device_Get_DevicePID_27Q, (int32_t* product_id)) /* unused by the app */                     \
  X(Device_Set_DevicePID_27Q, (int32_t product_id)) /* unused by the app */                      \
  X(Device_Get_CPI_Step_27Q, (int32_t* stage_count))                                             \
  X(Device_Set_CPI_Step_27Q, (int32_t stage_count))                                              \
  X(Device_Get_Current_CPI_27Q, (int32_t* current_stage))                                        \
  X(Device_Set_Current_CPI_27Q, (int32_t current_stage))                                         \
  X(Device_Get_CPI_Value_27Q, (int32_t* value, int32_t stage))                                   \
  X(Device_Set_CPI_Value_27Q, (int32_t value, int32_t stage))                                    \
  X(Device_Get_Pro_File_Data_27Q, (int32_t table, int32_t key, uint8_t* b0, uint8_t* b1,         \
                                   uint8_t* b2))                                                 \
  X(Device_Set_Pro_File_Data_27Q, (int32_t table, int32_t key, int32_t b0, int32_t b1,           \
                                   int32_t b2))                                                  \
  X(Device_Get_Fire_Macro_Data_27Q, (int32_t preset, uint8_t* a, uint8_t* b, uint8_t* c))        \
  X(Device_Set_Fire_Macro_Data_27Q, (int32_t preset, int32_t a, int32_t b,                       \
                                     int32_t c)) /* unused by the app */                         \
  X(Device_Get_Fire_YAxis_27Q, (int32_t preset, uint8_t* field4))                                \
  X(Device_Set_Fire_YAxis_27Q, (int32_t preset, const uint8_t* field4)) /* optional */           \
  X(Device_Get_Fire_RGB_27Q, (int32_t* red, int32_t* green, int32_t* blue, int32_t preset))      \
  X(Device_Set_Fire_RGB_27Q, (int32_t red, int32_t green, int32_t blue, int32_t preset))         \
  X(Device_Get_Fire_Buffer_27Q, (int32_t preset, uint8_t* buffer, int32_t length))               \
  X(Device_Set_Fire_Buffer_27Q, (int32_t preset, const uint8_t* buffer, int32_t length))         \
  X(Device_Get_Macro_Buffer_27Q, (int32_t address, uint8_t* name34, uint8_t* data256))           \
  X(Device_Set_Macro_Buffer_27Q, (int32_t address, const uint8_t* name32,                        \
                                  const uint8_t* data224))                                       \
  X(Device_Get_MCU_LED_Source_27Q, (int32_t* source)) /* unused by the app */                    \
  X(Device_Set_MCU_LED_Source_27Q, (int32_t source)) /* unused by the app */                     \
  X(WriteMCUDevice_27Q, ())                                                                      \
  X(WriteFireData_27Q, ())                                                                       \
  X(ReadMCUDevice_27Q, ())                                                                       \
  X(Device_Get_Data_By_Addr_27Q, (int32_t address, uint8_t* buffer,                              \
                                  int32_t length)) /* unused by the app */                       \
  X(CloseMCUDevice_27Q, ()) /* unused by the app */                                              \
  X(Device_Get_Device_Data_27Q, (uint8_t* image, int32_t size))                                  \
  X(Device_Set_Device_Data_27Q, (const uint8_t* image, int32_t size, int32_t flag))              \
  X(Device_Get_LedSpecialKeys_27Q, (int32_t* k0, int32_t* k1, int32_t* k2, int32_t* k3))         \
  X(Device_Set_LedSpecialKeys_27Q, (int32_t k0, int32_t k1, int32_t k2, int32_t k3))             \
  X(Device_Get_Change_Data_27Q, (int32_t* key_mode,                                              \
                                 int32_t* current_stage)) /* unused by the app */                \
  X(Device_SetCallBack_27Q, (korvane::devicelib::DeviceChangeCallback callback, void* context))
// clang-format on
