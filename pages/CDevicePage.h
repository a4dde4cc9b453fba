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
//   anything else               | HandleNotify of the family's page
//
// The device work (ReadDevice, WriteDevice) is done by the page's PageDevice, shared with
// the transfer jobs; refreshes always run on the user interface thread, and never while a
// transfer owns the store (PageDevice::InTransfer).
//
// The page is the control factory of its own skin: a family page makes the panels its
// skin names (CreateControl).
#pragma once

#include <memory>
#include <string>

#include "pages/PageDevice.h"
#include "pages/PageIdentity.h"
#include "pages/PageServices.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/IDialogBuilderCallback.h"
#include "toolkit/INotifyUI.h"

namespace korvane::pages {

class CDevicePage : public toolkit::CContainerUI,
                    public toolkit::INotifyUI,
                    public toolkit::IDialogBuilderCallback {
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
  // while connected and not busy. User interface thread; does nothing while a transfer owns
  // the store (the transfer's end refreshes again).
  void RefreshPage();
  // Something that happened on another thread, handed over by the main window.
  virtual void OnPageEvent(PageEvent event);
  // The root container of the page skin (null when the skin lacks it).
  toolkit::CControlUI* RootContainer() const { return container_; }
  void SetServices(PageServices services) { services_ = std::move(services); }
  const PageServices& Services() const { return services_; }

  toolkit::CControlUI* CreateControl(const std::string& class_name) override;

 protected:
  // The page skin is built and the summary controls are looked up.
  virtual void OnSkinBuilt() {}
  // The family's own notifications; true when handled.
  virtual bool HandleNotify(toolkit::TNotifyUI& msg) {
    (void)msg;
    return false;
  }
  // Shows the store (connected, not in a transfer). The default shows the summary.
  virtual void ShowStore();
  // True while the page must not take input although connected and no transfer runs (the
  // device resetting after a write).
  virtual bool Busy() const { return false; }
  // Enables the root container when connected and not busy (or disables it), nothing else.
  void ShowEnabledState();
  // Looks a control of the page skin up by its name.
  toolkit::CControlUI* FindPageControl(std::string_view name) const;

 private:
  // Looks a control of the page skin up by its base name followed by "_" and the code.
  toolkit::CControlUI* FindPart(std::string_view base) const;
  void SetPartText(toolkit::CControlUI* part, const std::string& text);

  PageIdentity identity_;
  std::shared_ptr<PageDevice> device_;
  PageServices services_;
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
