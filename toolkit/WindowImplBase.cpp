// Skinned window: skin loading on create and message routing.
#include "toolkit/WindowImplBase.h"

#include "toolkit/AttributeValue.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CDialogBuilder.h"

namespace korvane::toolkit {

// Default pre-message filter, registered with the paint manager in OnCreate; it reports every
// message as unhandled so the paint manager goes on to its own input dispatch.
intptr_t WindowImplBase::MessageHandler(uint32_t, uintptr_t, intptr_t, bool& bHandled) {
  bHandled = false;
  return 0;
}

// Default hook for application messages; reporting unhandled sends the message on to the paint
// manager and then to CWindowWnd.
intptr_t WindowImplBase::HandleCustomMessage(uint32_t, uintptr_t, intptr_t, bool& bHandled) {
  bHandled = false;
  return 0;
}

// The cases are tried in order: inline XML, own skin folder, a set resource path, then instance
// path plus skin folder. With an own folder the result is built from the resource folder, so this
// must run after OnCreate has set that folder.
std::string WindowImplBase::SkinFilePath() {
  const std::string file = GetSkinFile();
  // Inline XML (tests, generated dialogs) and resource-relative names go to the builder as
  // they are.
  if (!file.empty() && file.front() == '<') return file;
  if (HasOwnSkinFolder()) return m_pm.GetResourceFolder() + NormalizePath(file);
  // The bare name stays relative to the resource path.
  if (!CPaintManagerUI::GetResourcePath().empty()) return file;
  return NormalizePath(CPaintManagerUI::GetInstancePath() + GetSkinFolder() + file);
}

intptr_t WindowImplBase::OnCreate(uint32_t, uintptr_t, intptr_t, bool& bHandled) {
  bHandled = true;
  m_pm.Init(this);
  if (HasOwnSkinFolder()) {
    // Set before the skin is built, because SkinFilePath and the skin's images are resolved
    // against this folder.
    m_pm.SetResourceFolder(NormalizePath(CPaintManagerUI::GetInstancePath() + GetSkinFolder()));
  }
  m_pm.AddPreMessageFilter(this);
  m_pm.SetQueryControlText(this);
  CDialogBuilder builder;
  // The window is passed as the builder callback, so the skin's unknown classes reach
  // CreateControl.
  CControlUI* root = builder.Create(SkinFilePath(), this, &m_pm);
  // A missing or broken skin leaves the window empty rather than failing it.
  if (root == nullptr) root = new CContainerUI();
  m_pm.AttachDialog(root);
  m_pm.AddNotifier(this);
  const UISize size = m_pm.GetInitSize();
  // The skin's size is unscaled; both sides must be positive, otherwise the window keeps its size.
  // Scale converts the size before the client area is resized.
  if (size.cx > 0 && size.cy > 0) ResizeClient(m_pm.Scale(size.cx), m_pm.Scale(size.cy));
  // Runs last, so overrides can find the skin's controls by name.
  InitWindow();
  return 0;
}

intptr_t WindowImplBase::OnClose(uint32_t, uintptr_t, intptr_t, bool& bHandled) {
  bHandled = false;
  return 0;
}

intptr_t WindowImplBase::OnDestroy(uint32_t, uintptr_t, intptr_t, bool& bHandled) {
  bHandled = false;
  return 0;
}

// One handled flag is shared along the chain. Only create, close and destroy reach the On
// handlers, and close and destroy report unhandled by default, so they still fall through to the
// later stages.
intptr_t WindowImplBase::HandleMessage(uint32_t uMsg, uintptr_t wParam, intptr_t lParam) {
  bool handled = false;
  intptr_t result = 0;
  switch (uMsg) {
    case kWmCreate:
      result = OnCreate(uMsg, wParam, lParam, handled);
      break;
    case kWmClose:
      result = OnClose(uMsg, wParam, lParam, handled);
      break;
    case kWmDestroy:
      result = OnDestroy(uMsg, wParam, lParam, handled);
      break;
    default:
      break;
  }
  if (handled) return result;
  result = HandleCustomMessage(uMsg, wParam, lParam, handled);
  if (handled) return result;
  // True when a filter or the paint manager consumed the message; it then also fills result.
  if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

}  // namespace korvane::toolkit
