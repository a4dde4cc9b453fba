// A stand-in 4870 library that exports only two of the family's names, so the
// binding's guard for names a library lacks can be exercised.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t InitMCUDevice_4870(int32_t, int32_t,
                                                                             int32_t) {
  return 0;
}

extern "C" __attribute__((visibility("default"))) int32_t Devcie_Get_Report_Rate_4870(
    int32_t* rate) {
  if (rate == nullptr) return 1;
  *rate = 2;
  return 0;
}
