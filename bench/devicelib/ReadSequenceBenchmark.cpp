// The full read of a 4820 strip-model mouse as the settings page performs it (about
// a hundred entry-point calls) through DLLFunctionManager against the simulated
// library. Goal: under 2 ms per sequence.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "devicelib/DLLFunctionManager.h"
#include "devsim/control/DeviceControl.h"

namespace {

namespace fs = std::filesystem;
using korvane::devicelib::DLLFunctionManager;

constexpr int32_t kVendorId = 0x2E4D;
constexpr int32_t kProductId = 0x4820;
constexpr int kKeyCount = 12;

// Returns the number of calls made, or -1 when a call that must succeed failed.
int ReadAll4820(DLLFunctionManager& d) {
  // Every entry-point call is counted, whether it succeeds or fails.
  int calls = 0;
  auto ok = [&](int32_t result) {
    ++calls;
    return result == 0;
  };
  int32_t info[3] = {0, 0, 0};
  // Only this call and the next one end the sequence on failure. The other results are counted but
  // do not stop the read.
  if (!ok(d.InitMCUDevice_4820(kVendorId, kProductId, 1))) return -1;
  if (!ok(d.ReadDeviceData_4820(info))) return -1;
  int32_t profile = 0;
  ok(d.Devcie_Get_Key_Mode_4820(&profile));
  // The number of stored macros is not known in advance, so positions are read until the first
  // failing call, which is counted too.
  for (int32_t position = 0;; ++position) {
    uint8_t name[32] = {};
    uint8_t data[256] = {};
    int32_t id = 0, length = 0;
    if (!ok(d.Device_Get_Macro_Data_4820(position, name, data, &id, &length))) break;
  }
  for (int32_t slot = 0; slot < 3; ++slot) {
    int32_t count = 0, interval = 0;
    if (!ok(d.Device_Get_Fire_Key_Data_4820(slot, &count, &interval))) break;
  }
  // Nonzero info[0] gives two profiles; for example that is 2 × 12 = 24 key calls, against 36
  // otherwise.
  const int profiles = info[0] != 0 ? 2 : 3;
  for (int32_t p = 1; p <= profiles; ++p) {
    for (int32_t key = 1; key <= kKeyCount; ++key) {
      uint8_t b0, b1, b2, b3;
      // This break leaves only the key loop, so the next profile is still read.
      if (!ok(d.Devcie_Get_Macro_Key_4820(p, key, &b0, &b1, &b2, &b3))) break;
    }
  }
  // Seven fire macros when info[0] is nonzero, ten otherwise. Every result is ignored, so all of
  // them are read.
  const int fire_macros = info[0] != 0 ? 7 : 10;
  for (int32_t i = 0; i < fire_macros; ++i) {
    uint8_t data[24], a, b;
    int32_t c, e, f;
    ok(d.Device_Get_Fire_Macro_Data_4820(i, data, &a, &b, &c, &e, &f));
  }
  uint8_t v1, v2, v3;
  if (info[0] != 0) ok(d.Device_Get_Uart_Led_Voice_Control_4820(&v1, &v2, &v3));
  int32_t value = 0;
  ok(d.Device_Get_Current_CPI_Gear_4820(&value));
  ok(d.Device_Get_Number_CPI_4820(&value));
  // At most seven stages; the first failing value or colour read ends the loop.
  for (int32_t stage = 0; stage < 7; ++stage) {
    uint8_t r, g, b;
    if (!ok(d.Device_Get_CPI_Value_4820(stage, &value))) break;
    if (!ok(d.Device_Get_CPI_Color_4820(stage, &r, &g, &b))) break;
  }
  ok(d.Devcie_Get_Report_Rate_4820(&value));
  int32_t speed = 0, brightness = 0;
  ok(d.Device_Get_LED_Breath_Rate_4820(&speed, &brightness));
  ok(d.Device_Get_LED_Breath_Mode_4820(&value));
  if (info[0] != 0) {
    for (int32_t effect = 0; effect < 32; ++effect) {
      uint8_t b0, b1, b2;
      ok(d.Devcie_Get_Uart_Led_Data_4820(effect, &b0, &b1, &b2));
    }
    ok(d.Devcie_Get_LED_Power_4820(&value));
  }
  uint8_t slots[8];
  ok(d.Devcie_Get_Led_Mode_Data_4820(slots));
  return calls;
}

void BM_Read4820Sequence(benchmark::State& state) {
  // mkdtemp edits the string's buffer in place, so the root below is the folder it actually made.
  std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
  const fs::path root = mkdtemp(pattern.data());
  setenv("KORVANE_DEVSIM_DIR", (root / "devsim").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  korvane::devsim::DeviceControl control(root / "devsim");
  korvane::devsim::PlugOptions options;
  options.strip_model = true;
  if (!control.Plug("4820", options).ok) {
    state.SkipWithError("cannot plug the simulated 4820");
    return;
  }
  // The process-wide manager instance. A failed init here means the simulated library did not
  // answer, and the benchmark is skipped.
  DLLFunctionManager& devices = *DLLFunctionManager::GetInstance();
  if (devices.InitMCUDevice_4820(kVendorId, kProductId, 1) != 0) {
    state.SkipWithError("the simulated 4820 library is not loaded");
    return;
  }
  const uint8_t name[16] = {0, 'M', 0, '1'};
  const uint8_t data[224] = {0x82, 0x04, 0xFE, 0x00, 0x32, 0x02, 0x04, 0xFC, 0x00};
  // The same macro is written three times before timing, so the position loop in ReadAll4820 has
  // entries to read.
  for (int i = 0; i < 3; ++i) devices.Device_Set_Macro_Data_4820(-1, name, data, 9);

  int calls = 0;
  for (auto _ : state) {
    calls = ReadAll4820(devices);
    if (calls < 0) {
      state.SkipWithError("a required call failed");
      break;
    }
    benchmark::DoNotOptimize(calls);
  }
  // The call count of the last iteration.
  state.counters["calls"] = calls;
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing.
  fs::remove_all(root, ec);
}
BENCHMARK(BM_Read4820Sequence)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
