// The command line's view of a 4820, 4870 or 4890 mouse: the family's device sequence of
// config/ (write codes of MouseWriteRequest, as the page sends them) and its macro
// operations of macros/. The three families share one implementation; what differs is
// data (Mouse48xxController.cpp, kFamilies48xx) and the device class.
#pragma once

#include <memory>

#include "assign/DeviceFamily.h"
#include "assign/TextLookup.h"
#include "ctl/FamilyController.h"
#include "devicelib/DLLFunctionManager.h"

namespace korvane::ctl {

// A controller for `family` (one of the 48xx families), or null for another family.
std::unique_ptr<FamilyController> MakeMouse48xxController(assign::DeviceFamily family,
                                                          devicelib::DLLFunctionManager& dll,
                                                          assign::TextLookup texts);

}  // namespace korvane::ctl
