// A skinned window: on creation it builds its skin (GetSkinFile below the resource path, or
// below the instance path + GetSkinFolder when no resource path is set; a window with its
// own skin folder always uses the latter, for its images too), registers itself as
// notification sink, message filter, control factory and text query of its paint manager,
// takes the skin's size and calls InitWindow. A missing or broken skin gives an empty window.
//
// Messages: HandleMessage -> OnCreate/OnClose/OnDestroy -> HandleCustomMessage -> the paint
// manager (message filters, among them this window's MessageHandler, then input dispatch) ->
// the default handling of CWindowWnd.
#pragma once

#include <string>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/IDialogBuilderCallback.h"
#include "toolkit/IMessageFilterUI.h"
#include "toolkit/INotifyUI.h"
#include "toolkit/IQueryControlText.h"

namespace korvane::toolkit {

class WindowImplBase : public CWindowWnd,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText {
 public:
  WindowImplBase() = default;
  ~WindowImplBase() override = default;

  virtual std::string GetSkinFolder() = 0;
  virtual std::string GetSkinFile() = 0;
  // True when the skin file and its images lie below instance path + GetSkinFolder()
  // whatever the resource path is: a dialog whose skin is kept apart from the others.
  virtual bool HasOwnSkinFolder() const { return false; }
  // Runs after the skin is built and attached.
  virtual void InitWindow() {}

  void Notify(TNotifyUI& msg) override { (void)msg; }
  CControlUI* CreateControl(const std::string& pstrClass) override {
    (void)pstrClass;
    return nullptr;
  }
  std::string QueryControlText(const std::string& id, const std::string& type) override {
    (void)id;
    (void)type;
    return {};
  }
  intptr_t MessageHandler(uint32_t uMsg, uintptr_t wParam, intptr_t lParam,
                          bool& bHandled) override;
  virtual intptr_t HandleCustomMessage(uint32_t uMsg, uintptr_t wParam, intptr_t lParam,
                                       bool& bHandled);

  CPaintManagerUI& GetPaintManager() { return m_pm; }
  // Convenience: a control of this window by name.
  CControlUI* FindControl(std::string_view name) const { return m_pm.FindControl(name); }

 protected:
  intptr_t HandleMessage(uint32_t uMsg, uintptr_t wParam, intptr_t lParam) override;
  virtual intptr_t OnCreate(uint32_t uMsg, uintptr_t wParam, intptr_t lParam, bool& bHandled);
  virtual intptr_t OnClose(uint32_t uMsg, uintptr_t wParam, intptr_t lParam, bool& bHandled);
  virtual intptr_t OnDestroy(uint32_t uMsg, uintptr_t wParam, intptr_t lParam, bool& bHandled);
  // Full path (or resource-relative name) of the skin file.
  std::string SkinFilePath();

  CPaintManagerUI m_pm;
};

}  // namespace korvane::toolkit
