// What a macro file panel asks of the device when a macro changes, per family:
//
//   family        Update (steps changed)       Delete                 Rename
//   4820/70/90    UpdateDeviceMacro            DeleteDeviceMacro      RenameDeviceMacro
//   27Q, Driver   nothing                      nothing                the whole macro at the
//                                                                     address in its id
//   K58           nothing                      nothing                nothing
//
// The 27Q families place macros in the device from the key dialog (by address); the panel
// only keeps a renamed macro's name in step with the device. User interface thread.
#pragma once

#include <memory>

#include "assign/DeviceFamily.h"
#include "macros/MacroEntry.h"

namespace korvane::config {
struct MouseConfig48xx;
struct MouseConfig27QBase;
}  // namespace korvane::config

namespace korvane::pages::macro {

class MacroPanelDevice {
 public:
  virtual ~MacroPanelDevice() = default;
  virtual void Update(const macros::MacroEntryPtr& entry) = 0;
  virtual void Delete(const macros::MacroEntryPtr& entry) = 0;
  virtual void Rename(const macros::MacroEntryPtr& entry) = 0;

  static std::unique_ptr<MacroPanelDevice> For48xx(assign::DeviceFamily family,
                                                   config::MouseConfig48xx& store);
  static std::unique_ptr<MacroPanelDevice> For27Q(assign::DeviceFamily family,
                                                  config::MouseConfig27QBase& store);
  // The keyboard: its macros reach it when the keyboard page writes its settings.
  static std::unique_ptr<MacroPanelDevice> None();
};

}  // namespace korvane::pages::macro
