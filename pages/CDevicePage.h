// The common part of the six device pages: a container control that the main skin creates,
// which builds its own page skin into itself, registers as notification sink of the main
// window, follows its family's read and connect-error notifications and shows its root
// container enabled only while the device is connected.
//
// Notifications handled (types compared without regard to case):
//   type                        | effect
//   ----------------------------+-------------------------------------------------
//   the family's read notice    | connected = 1; refresh
//   the family's connect error  | connected = 0; refresh
//   "Update_Profile"            | refresh (a transfer has finished)
//   "Change_Language_Profile"   | refresh of the texts the page composes
//
// The device work (ReadDevice, WriteDevice) is done by the page's PageDevice, shared with
// the transfer jobs; refreshes always run on the user interface thread.
#pragma once

#include <memory>
#include <string>

#include "pages/PageDevice.h"
#include "pages/PageIdentity.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/INotifyUI.h"

namespace korvane::pages {

class CDevicePage : public toolkit::CContainerUI, public toolkit::INotifyUI {
 public:
  CDevicePage(const PageIdentity& identity, std::shared_ptr<PageDevice> device);
  ~CDevicePage() override;

  std::string GetClass() const override { return "DevicePage"; }
  void* GetInterface(std::string_view name) override;
  void DoInit() override;
  void Notify(toolkit::TNotifyUI& msg) override;

  const PageIdentity& Identity() const { return identity_; }
  // The page contract, as the transfer threads and the main window call it.
  bool ReadDevice() { return device_->ReadDevice(); }
  bool WriteDevice(int32_t code) { return device_->WriteDevice(code); }
  int Connected() const { return device_->Connected(); }
  const std::shared_ptr<PageDevice>& Device() const { return device_; }

  // Shows the connection state and the device's values; enables the root container only
  // while connected. User interface thread.
  void RefreshPage();
  // The root container of the page skin (null when the skin lacks it).
  toolkit::CControlUI* RootContainer() const { return container_; }

 private:
  // Looks a control of the page skin up by its base name followed by "_" and the code.
  toolkit::CControlUI* FindPart(std::string_view base) const;
  void SetPartText(toolkit::CControlUI* part, const std::string& text);

  PageIdentity identity_;
  std::shared_ptr<PageDevice> device_;
  bool skin_built_ = false;
  toolkit::CControlUI* container_ = nullptr;
  toolkit::CControlUI* title_ = nullptr;
  toolkit::CControlUI* state_on_ = nullptr;
  toolkit::CControlUI* state_off_ = nullptr;
  toolkit::CControlUI* profile_ = nullptr;
  toolkit::CControlUI* stages_ = nullptr;
  toolkit::CControlUI* rate_ = nullptr;
};

}  // namespace korvane::pages
