// The fire presets of the 27Q store as fire macro records: the Y-axis offset is byte 0 of
// the preset's vertical-compensation field, the colour its red, green, blue, the step data
// its 24-byte buffer (whose first byte is the stop flag). A change is handed to the
// library's mirror (colour, buffer) and committed with WriteFireData_27Q.
#pragma once

#include <memory>

#include "config/Mouse27QDevice.h"
#include "devicelib/DLLFunctionManager.h"
#include "pages/fire/FireRecordPort.h"

namespace korvane::pages::fire {

class Mouse27QFireRecords final : public FireRecordPort {
 public:
  Mouse27QFireRecords(config::MouseConfig27Q& store, devicelib::DLLFunctionManager& dll);
  ~Mouse27QFireRecords() override;

  int RecordCount() const override;
  std::optional<FireRecord> Get(int index) const override;
  bool Put(int index, const FireRecord& record) override;
  bool Reload(int index) override;

 private:
  config::Mouse27QDevice& DeviceObject();

  config::MouseConfig27Q& store_;
  devicelib::DLLFunctionManager& dll_;
  std::unique_ptr<config::Mouse27QDevice> device_;
};

}  // namespace korvane::pages::fire
