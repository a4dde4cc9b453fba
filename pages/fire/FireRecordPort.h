// What the fire key editor needs of a family's store and device: its fire macro records,
// read from the store, changed there and sent to the device at once. The editor runs on the
// user interface thread while no transfer owns the store (the page is disabled during one).
//
//   call          effect
//   RecordCount   records the last read delivered
//   Get           a copy of record i from the store
//   Put           record i into the store, then sent; false when the device refused
//   Reload        record i read again from the device into the store
//   SetKeepLeft   (4890) the buttons of every profile that play a preset starting at `record`
//                 get or lose the keep-left bit and are written; false when one was refused
//                 (then all of them keep their old function)
#pragma once

#include <optional>

#include "pages/fire/FireRecord.h"

namespace korvane::pages::fire {

class FireRecordPort {
 public:
  virtual ~FireRecordPort() = default;
  virtual int RecordCount() const = 0;
  virtual std::optional<FireRecord> Get(int index) const = 0;
  virtual bool Put(int index, const FireRecord& record) = 0;
  virtual bool Reload(int index) = 0;
  virtual bool SetKeepLeft(int record, bool keep) {
    (void)record;
    (void)keep;
    return true;
  }
};

}  // namespace korvane::pages::fire
