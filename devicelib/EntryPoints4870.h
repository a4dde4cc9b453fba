// Entry points of the 4870 mouse library ("Tavrix_4870.dll"),
// as an X-macro list: X(name, parameter list). Names marked "unused by the app" are
// resolved by the binding but never called; their argument lists are this team's choice.
#pragma once

#include <cstdint>

#include "devicelib/EntryPointTypes.h"

// clang-format off
#define KORVANE_ENTRY_POINTS_4870(X) \
  X(InitMCUDevice_4870, (int32_t vendor_id, int32_t product_id, int32_t fire_flag)) \
  X(Device_Get_LED_Breath_Mode_4870, (int32_t* mode)) \
  X(Device_Set_LED_Breath_Mode_4870, (int32_t mode)) \
  X(Device_Get_VID_4870, (int32_t* vendor_id)) /* unused by the app */ \
  X(Device_Set_VID_4870, (int32_t vendor_id)) /* unused by the app */ \
  X(Device_Get_PID_4870, (int32_t* product_id)) /* unused by the app */ \
  X(Device_Set_PID_4870, (int32_t product_id)) /* unused by the app */ \
  X(Device_Get_Number_CPI_4870, (int32_t* stage_count)) \
  X(Device_Set_Number_CPI_4870, (int32_t stage_count)) \
  X(Device_Get_CPI_Value_4870, (int32_t stage, int32_t* step)) \
  X(Device_Set_CPI_Value_4870, (int32_t stage, int32_t step)) \
  X(Device_Get_CPI_Color_4870, (int32_t stage, uint8_t* red, uint8_t* green, uint8_t* blue)) \
  X(Device_Set_CPI_Color_4870, (int32_t stage, int32_t red, int32_t green, int32_t blue)) \
  X(Device_Get_User_Color_4870, (uint8_t* red, uint8_t* green, uint8_t* blue)) /* unused by the app */ \
  X(Device_Set_User_Color_4870, (int32_t red, int32_t green, int32_t blue)) /* unused by the app */ \
  X(Devcie_Get_USB_Product_String_4870, (uint8_t* buffer, int32_t length)) /* unused by the app */ \
  X(Devcie_Set_USB_Product_String_4870, (const uint8_t* buffer, int32_t length)) /* unused by the app */ \
  X(Device_Get_Current_CPI_Gear_4870, (int32_t* current_stage)) \
  X(Device_Set_Current_CPI_Gear_4870, (int32_t current_stage)) \
  X(Devcie_Get_Macro_Key_4870, (int32_t profile, int32_t key, uint8_t* b0, uint8_t* b1, uint8_t* b2, uint8_t* b3)) \
  X(Devcie_Set_Macro_Key_4870, (int32_t profile, int32_t key, int32_t b0, int32_t b1, int32_t b2, int32_t b3)) \
  X(Devcie_Import_Base_Macro_4870, (const uint8_t* data, int32_t length)) /* unused by the app */ \
  X(Devcie_Import_Patch_Code_4870, (const uint8_t* data, int32_t length)) /* unused by the app */ \
  X(Devcie_Import_Configuration_4870, (const uint8_t* data, int32_t length)) /* unused by the app */ \
  X(Devcie_Get_Report_Rate_4870, (int32_t* rate)) \
  X(Devcie_Set_Report_Rate_4870, (int32_t rate)) \
  X(Devcie_Get_Sensor_Rotation_4870, (int32_t* rotation)) /* unused by the app */ \
  X(Devcie_Set_Sensor_Rotation_4870, (int32_t rotation)) /* unused by the app */ \
  X(Device_Get_LED_Breath_Rate_4870, (int32_t* speed)) \
  X(Device_Set_LED_Breath_Rate_4870, (int32_t speed)) \
  X(EEPROM_Save_Configuration_4870, (uint8_t* image2048)) \
  X(EEPROM_Write_Configuration_4870, (const uint8_t* image2048, int32_t flag)) \
  X(Device_Get_Data_By_Addr_4870, (int32_t address, uint8_t* buffer, int32_t length)) /* unused by the app */ \
  X(Devcie_Get_Key_Mode_4870, (int32_t* key_mode)) \
  X(Devcie_Set_Key_Mode_4870, (int32_t key_mode)) \
  X(ReadDeviceData_4870, ()) \
  X(Device_Get_Fire_Key_Data_4870, (int32_t slot, int32_t* count, int32_t* interval)) \
  X(Device_Set_Fire_Key_Data_4870, (int32_t slot, int32_t count, int32_t interval)) \
  X(Device_Set_Macro_Data_4870, (int32_t position, const uint8_t* name16, const uint8_t* data, int32_t length)) \
  X(Device_Get_Macro_Data_4870, (int32_t position, uint8_t* name, uint8_t* data, int32_t* id, int32_t* length)) \
  X(Device_Get_Fire_Macro_Data_4870, (int32_t index, uint8_t* data, uint8_t* a, uint8_t* b, int32_t* c, int32_t* d, int32_t* e)) \
  X(Device_Set_Fire_Macro_Data_4870, (int32_t index, const uint8_t* data, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)) \
  X(Device_Get_Change_Data_4870, (int32_t* key_mode, int32_t* current_stage)) /* unused by the app */ \
  X(Device_SetCallBack_4870, (korvane::devicelib::DeviceChangeCallback callback, void* context)) \
  X(Device_Check_Change_Macro_Length_4870, (int32_t position, int32_t length)) \
  X(Device_Set_Macro_Name_4870, (int32_t id, const uint8_t* name16))
// clang-format on
