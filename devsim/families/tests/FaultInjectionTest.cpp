// `korvane-devsim fault` on the 27Q, 27Q Driver and K58 libraries: device calls, mirror
// calls (which never reach the device) and the keyboard alike fail with the injected
// result after the given number of calls, for the given number of times.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "devsim/families/tests/Fixture27QK58.h"

namespace korvane::devsim::testing {
namespace {

using devicelib::DLLFunctionManager;

// One test parameter: the family as passed to Plug and Fault, the entry name the rule targets, and
// a call that invokes that entry and returns its result code.
struct FaultCase {
  std::string family;
  std::string entry;
  std::function<int32_t(DLLFunctionManager&)> call;
};

// GoogleTest uses this to print the parameter in failure messages; otherwise it would dump the
// struct, including the std::function, as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.family << " " << c.entry;
}

// Each call must return 0 on a freshly connected device with no fault, because the test expects
// the first call to pass.
std::vector<FaultCase> Cases() {
  std::vector<FaultCase> cases = {
      {"27q", "InitMCUDevice_27Q",
       [](auto& d) { return d.InitMCUDevice_27Q(kVendorId, kProductId27Q); }},
      {"27q", "ReadMCUDevice_27Q", [](auto& d) { return d.ReadMCUDevice_27Q(); }},
      {"27q", "WriteMCUDevice_27Q", [](auto& d) { return d.WriteMCUDevice_27Q(); }},
      {"27q", "Device_Get_Key_Mode_27Q",
       [](auto& d) {
         int32_t mode = 0;
         return d.Device_Get_Key_Mode_27Q(&mode);
       }},
      {"27q", "Device_Set_CPI_RGB_27Q",
       [](auto& d) { return d.Device_Set_CPI_RGB_27Q(1, 2, 3, 1); }},
      {"27q", "Device_Get_Macro_Buffer_27Q",
       [](auto& d) {
         // The macro is stored first so that the read has something to return. The set's result is
         // not checked, and the expected counts hold only if the rule counts calls of its named
         // entry alone.
         std::vector<uint8_t> data(224, 0);
         const std::vector<uint8_t> macro = Macro27Q({0x82, 0x04}, false);
         std::copy(macro.begin(), macro.end(), data.begin());
         d.Device_Set_Macro_Buffer_27Q(289, NameField("M", 32).data(), data.data());
         std::vector<uint8_t> name(34), read(256);
         return d.Device_Get_Macro_Buffer_27Q(289, name.data(), read.data());
       }},
      {"27q", "Device_Get_Device_Data_27Q",
       [](auto& d) {
         // 2048 bytes is the size of a 27Q configuration image.
         std::vector<uint8_t> image(2048);
         return d.Device_Get_Device_Data_27Q(image.data(), 2048);
       }},
      {"27q-driver", "InitMCUDevice_27Q_Driver",
       [](auto& d) {
         // These are the same mode values that Init27QDriver passes by default.
         return d.InitMCUDevice_27Q_Driver(kVendorId, kProductId27QDriver, 3, 1, 0, 0);
       }},
      {"27q-driver", "ReadMCUDevice_27Q_Driver",
       [](auto& d) { return d.ReadMCUDevice_27Q_Driver(); }},
      {"27q-driver", "Device_Set_CPI_Step_27Q_Driver",
       [](auto& d) { return d.Device_Set_CPI_Step_27Q_Driver(3); }},
      {"27q-driver", "Device_WriteLedCPIData_27Q_Driver",
       [](auto& d) { return d.Device_WriteLedCPIData_27Q_Driver(3, 1, 0, 0); }},
      {"k58", "InitMCUDevice", [](auto& d) { return d.InitMCUDevice(kVendorId, kProductIdK58); }},
      {"k58", "Device_GetProFileData",
       [](auto& d) {
         std::vector<uint8_t> record(216);
         return d.Device_GetProFileData(0, record.data());
       }},
      {"k58", "Device_ReloadDevice", [](auto& d) { return d.Device_ReloadDevice(); }},
      {"k58", "Device_ReadEEPromData",
       [](auto& d) {
         std::vector<uint8_t> image(2048);
         return d.Device_ReadEEPromData(image.data());
       }},
  };
  return cases;
}

class FaultInjection : public Devsim27QK58Test, public ::testing::WithParamInterface<FaultCase> {};

// The connect helpers call Init and Read before the rule exists, so those calls never count toward
// it. Trace with after 1, times 1: call 1 counts 1 and passes, call 2 counts 2 and returns 0x1234,
// and call 3 finds the rule spent, leaving calls at 2 and fired at 1.
TEST_P(FaultInjection, Fault_FailsTheNamedCallAfterNCallsForKTimes) {
  const FaultCase& c = GetParam();
  if (c.family == "27q") {
    Connect27Q();
  } else if (c.family == "27q-driver") {
    Connect27QDriver();
  } else {
    ConnectK58();
  }
  FaultOptions options;
  options.result = 0x1234;
  options.after = 1;
  options.times = 1;
  const ControlResult set = control_->Fault(c.family, c.entry, options);
  ASSERT_TRUE(set.ok) << set.message;
  EXPECT_EQ(c.call(*dll_), 0) << "call 1 passes";
  EXPECT_EQ(c.call(*dll_), 0x1234) << "call 2 fails";
  // This checks only that the injected result is gone, not what the call returns.
  EXPECT_NE(c.call(*dll_), 0x1234) << "call 3 passes again";
  const nlohmann::json faults = Show(c.family)["faults"];
  ASSERT_EQ(faults.size(), 1u);
  // A spent rule stops counting.
  EXPECT_EQ(faults[0]["calls"], 2);
  EXPECT_EQ(faults[0]["fired"], 1);
}

// Test names may hold only letters, digits and underscores, so "27q-driver" plus
// "_InitMCUDevice_27Q_Driver" becomes "27q_driver_InitMCUDevice_27Q_Driver".
INSTANTIATE_TEST_SUITE_P(ThreeFamilies, FaultInjection, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           std::string name = info.param.family + "_" + info.param.entry;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// Both families are plugged and the options are empty, so the two refusals turn only on the entry
// name not being in the family's export list. The last case shows that the same plugged family
// accepts one of its own names.
TEST_F(Devsim27QK58Test, Fault_RefusesNamesTheFamilyDoesNotExport) {
  Plug("k58");
  Plug("27q-driver");
  EXPECT_FALSE(control_->Fault("k58", "Device_Get_Key_Mode_27Q", {}).ok);
  EXPECT_FALSE(control_->Fault("27q-driver", "Device_Set_Led_On_Off_27Q", {}).ok);
  EXPECT_TRUE(control_->Fault("27q-driver", "Device_Get_Led_LCPI_27Q_Driver", {}).ok);
}

}  // namespace
}  // namespace korvane::devsim::testing
