// Fire record access per family.
#include "pages/fire/FireRecordPorts.h"

#include "config/Mouse4820Device.h"
#include "config/Mouse4870Device.h"
#include "config/Mouse4890Device.h"
#include "config/MouseConfig4820.h"
#include "config/MouseConfig4870.h"
#include "config/MouseConfig4890.h"
#include "pages/fire/FireFamilyTable.h"
#include "pages/fire/Mouse27QFireRecords.h"
#include "pages/fire/Mouse48xxFireRecords.h"

namespace korvane::pages::fire {

// A family without a fire table gets null before any store cast; for the 48xx families the table's
// data size becomes the record length each port copies, capped by the port at the 4870 size.
std::unique_ptr<FireRecordPort> MakeFireRecordPort(assign::DeviceFamily family,
                                                   config::MouseConfig48xx& store,
                                                   devicelib::DLLFunctionManager& dll) {
  const FireFamilyTable* table = FindFireTable(family);
  if (table == nullptr) return nullptr;
  // Each case casts the shared 48xx store down to the family's own store type, which is why the
  // caller must pass the family's own store.
  switch (family) {
    case assign::DeviceFamily::k4820:
      return std::make_unique<
          Mouse48xxFireRecords<config::Mouse4820Device, config::MouseConfig4820>>(
          static_cast<config::MouseConfig4820&>(store), table->data_size, dll);
    case assign::DeviceFamily::k4870:
      return std::make_unique<
          Mouse48xxFireRecords<config::Mouse4870Device, config::MouseConfig4870>>(
          static_cast<config::MouseConfig4870&>(store), table->data_size, dll);
    case assign::DeviceFamily::k4890:
      return std::make_unique<
          Mouse48xxFireRecords<config::Mouse4890Device, config::MouseConfig4890>>(
          static_cast<config::MouseConfig4890&>(store), table->data_size, dll);
    // Any other family, even one with a fire table, gets null here; the 27Q store goes through the
    // overload below instead.
    default:
      return nullptr;
  }
}

// No family table is needed for the 27Q: its port knows its own record layout and takes no data
// size.
std::unique_ptr<FireRecordPort> MakeFireRecordPort(config::MouseConfig27Q& store,
                                                   devicelib::DLLFunctionManager& dll) {
  return std::make_unique<Mouse27QFireRecords>(store, dll);
}

}  // namespace korvane::pages::fire
