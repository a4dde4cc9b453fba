// Makes the fire record access of a family's store (the 48xx stores by family, the 27Q
// store), for the pages that host a fire key editor.
#pragma once

#include <memory>

#include "assign/DeviceFamily.h"
#include "config/MouseConfig27Q.h"
#include "config/MouseConfig48xx.h"
#include "devicelib/DLLFunctionManager.h"
#include "pages/fire/FireRecordPort.h"

namespace korvane::pages::fire {

// `store` must be the family's own store type (MouseConfig4820 for the 4820, ...); null for
// a family without fire macros. The records are sent through `dll`.
std::unique_ptr<FireRecordPort> MakeFireRecordPort(assign::DeviceFamily family,
                                                   config::MouseConfig48xx& store,
                                                   devicelib::DLLFunctionManager& dll);
std::unique_ptr<FireRecordPort> MakeFireRecordPort(config::MouseConfig27Q& store,
                                                   devicelib::DLLFunctionManager& dll);

}  // namespace korvane::pages::fire
