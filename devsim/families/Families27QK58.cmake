# The 27Q, 27Q Driver and K58 families: their models and settings (in the shared models
# library, so the tool's catalog and the generator see them), their three device
# libraries, their shipped default files and their tests. Included by
# devsim/CMakeLists.txt after the framework's targets and functions.

target_sources(korvane_devsim_models PRIVATE
  families/KeyboardK58Layout.cpp
  families/KeyboardK58Library.cpp
  families/KeyboardK58Model.cpp
  families/KeyboardK58Settings.cpp
  families/MacroMemory27Q.cpp
  families/MirrorFaultGate.cpp
  families/Mouse27QLibrary.cpp
  families/Mouse27QModel.cpp
  families/Mouse27QSettings.cpp
  families/Mouse27QTraits.cpp
)

korvane_add_device_library(NAME Tavrix_27q SOURCES families/Device27Q.cpp)
korvane_add_device_library(NAME Tavrix_27q_Driver SOURCES families/Device27QDriver.cpp)
korvane_add_device_library(NAME Tavrix_K58 SOURCES families/DeviceK58.cpp)

# Shipped default files, generated into the bin folder (the application's instance
# folder).
add_executable(korvane-devsim-defaults-27qk58 defaults/GenerateDefaults27QK58.cpp)
target_link_libraries(korvane-devsim-defaults-27qk58 PRIVATE korvane_devsim_models)
set(KORVANE_DEVSIM_DEFAULT_FILES_27QK58
  ${KORVANE_BIN_DIR}/DefaultData_1.bin
  ${KORVANE_BIN_DIR}/DriverTempCPIAndLedData.bin)
foreach(prefix MRVX27qData_Cfg Driver_MRVX27qData_Cfg)
  foreach(variant 1 2 3)
    list(APPEND KORVANE_DEVSIM_DEFAULT_FILES_27QK58 ${KORVANE_BIN_DIR}/${prefix}${variant}.bin)
  endforeach()
endforeach()
add_custom_command(
  OUTPUT ${KORVANE_DEVSIM_DEFAULT_FILES_27QK58}
  COMMAND korvane-devsim-defaults-27qk58 ${KORVANE_BIN_DIR}
  DEPENDS korvane-devsim-defaults-27qk58
  COMMENT "Generating the default files of the 27Q, 27Q Driver and K58 families")
add_custom_target(korvane_devsim_defaults_27qk58 DEPENDS ${KORVANE_DEVSIM_DEFAULT_FILES_27QK58})
install(FILES ${KORVANE_DEVSIM_DEFAULT_FILES_27QK58} DESTINATION ${KORVANE_INSTALL_DATADIR})
add_dependencies(korvane_devsim_all korvane_devsim_defaults_27qk58)

add_subdirectory(families/tests)
