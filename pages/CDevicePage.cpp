// The common part of the six device pages.
#include "pages/CDevicePage.h"

#include "platform/DebugOutput.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CPaintManagerUI.h"

namespace korvane::pages {

namespace {
// Names of the summary controls of every page skin, followed by "_" and the family code.
constexpr std::string_view kTitlePart = "page_title";
// Exactly one of the two state controls is visible at a time: RefreshPage shows state_on_ while
// connected and state_off_ otherwise.
constexpr std::string_view kStateOnPart = "state_connected";
constexpr std::string_view kStateOffPart = "state_disconnected";
constexpr std::string_view kProfilePart = "profile_value";
constexpr std::string_view kStagesPart = "dpi_value";
constexpr std::string_view kRatePart = "rate_value";

// Notification types are matched without regard to case, so the skin's spelling of a type does not
// decide which branch of Notify runs.
bool SameType(const std::string& type, std::string_view name) {
  return toolkit::EqualsNoCase(type, name);
}
}  // namespace

CDevicePage::CDevicePage(const PageIdentity& identity, std::shared_ptr<PageDevice> device)
    : identity_(identity), device_(std::move(device)) {}

// Unregisters the page so the manager stops calling Notify on a destroyed page; a page that never
// had a manager has nothing to remove.
CDevicePage::~CDevicePage() {
  if (manager_ != nullptr) manager_->RemoveNotifier(this);
}

// Answers "DevicePage" in any case with this page, so callers can pick device pages out of
// ordinary controls; any other name goes to the container's own lookup.
void* CDevicePage::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, "DevicePage")) return this;
  return CContainerUI::GetInterface(name);
}

void CDevicePage::DoInit() {
  // The skin is built at most once, and only after a paint manager is attached; a second DoInit
  // returns at once, so the skin's controls are never created twice.
  if (skin_built_ || manager_ == nullptr) return;
  skin_built_ = true;
  toolkit::CDialogBuilder builder;
  builder.Create(std::string(identity_.skin_file), this, manager_, this);
  manager_->AddNotifier(this);
  // The lookups must follow builder.Create, because the controls exist only once the skin is
  // built; a name the skin lacks leaves its pointer null.
  container_ = manager_->FindSubControlByName(this, identity_.container_name);
  title_ = FindPart(kTitlePart);
  state_on_ = FindPart(kStateOnPart);
  state_off_ = FindPart(kStateOffPart);
  profile_ = FindPart(kProfilePart);
  stages_ = FindPart(kStagesPart);
  rate_ = FindPart(kRatePart);
  // The family hook runs before the first refresh, so family panels are attached before anything
  // is shown.
  OnSkinBuilt();
  RefreshPage();
}

toolkit::CControlUI* CDevicePage::CreateControl(const std::string&) {
  return nullptr;
}

toolkit::CControlUI* CDevicePage::FindPageControl(std::string_view name) const {
  return manager_ != nullptr
             ? manager_->FindSubControlByName(const_cast<CDevicePage*>(this), name)
             : nullptr;
}

// For a page whose code is K58, FindPart("dpi_value") looks up "dpi_value_K58".
toolkit::CControlUI* CDevicePage::FindPart(std::string_view base) const {
  std::string name(base);
  name += '_';
  name += identity_.code;
  return FindPageControl(name);
}

// Writes only when the text differs and leaves an unchanged control untouched; a part the skin
// lacks (null) is skipped.
void CDevicePage::SetPartText(toolkit::CControlUI* part, const std::string& text) {
  if (part != nullptr && part->GetText() != text) part->SetText(text);
}

void CDevicePage::Notify(toolkit::TNotifyUI& msg) {
  if (msg.pSender != nullptr) {
    platform::DebugOutput(msg.pSender->GetName() + "----" + msg.sType + "\n");
  }
  // The family's read notice marks the device connected and its connect error marks it
  // disconnected; both then redraw the page.
  if (SameType(msg.sType, identity_.read_notify)) {
    device_->SetConnected(1);
    RefreshPage();
  } else if (SameType(msg.sType, identity_.connect_error_notify)) {
    device_->SetConnected(0);
    RefreshPage();
  } else if (SameType(msg.sType, kNotifyUpdateProfile) ||
             SameType(msg.sType, kNotifyChangeLanguage)) {
    // The family sees profile-update and language notices first; if it returns false, the base
    // refresh runs, so a family that handles one must refresh the page itself.
    if (!HandleNotify(msg)) RefreshPage();
  } else {
    HandleNotify(msg);
  }
}

void CDevicePage::OnPageEvent(PageEvent event) {
  switch (event) {
    // Re-reading and a device reset both read the device again instead of only redrawing; the
    // result of ReadDevice is ignored here.
    case PageEvent::kReadAgain:
    case PageEvent::kDeviceReset:
      ReadDevice();  // posts the refresh itself
      return;
    case PageEvent::kRefresh:
    case PageEvent::kDeviceChanged:
    case PageEvent::kRestorePointerDefaults:
      RefreshPage();
      return;
  }
}

void CDevicePage::ShowEnabledState() {
  const bool enabled = device_->Connected() != 0 && !device_->InTransfer() && !Busy();
  if (container_ != nullptr && container_->IsEnabled() != enabled) container_->SetEnabled(enabled);
}

void CDevicePage::RefreshPage() {
  ShowEnabledState();
  // The transfer that owns the store refreshes the page when it ends.
  if (device_->InTransfer()) return;
  // ShowEnabledState runs before the transfer check, so the container is disabled while a transfer
  // owns the store even though nothing else is redrawn.
  const bool connected = device_->Connected() != 0;
  if (state_on_ != nullptr) state_on_->SetVisible(connected);
  if (state_off_ != nullptr) state_off_->SetVisible(!connected);
  SetPartText(title_, std::string(identity_.display_name));
  // A disconnected page shows "-" in the three value parts and never reaches ShowStore, so family
  // overrides of ShowStore run only while connected.
  if (!connected) {
    SetPartText(profile_, "-");
    SetPartText(stages_, "-");
    SetPartText(rate_, "-");
    return;
  }
  ShowStore();
}

void CDevicePage::ShowStore() {
  const PageSummary summary = device_->Summary();
  // With profile 2 and profile_count 5 this shows "2 / 5"; a count of 0 or less shows "-".
  SetPartText(profile_, summary.profile_count > 0 ? std::to_string(summary.profile) + " / " +
                                                        std::to_string(summary.profile_count)
                                                  : "-");
  const std::string stages = summary.StagesText();
  // An empty stages or report-rate text shows as "-", the same as a disconnected page.
  SetPartText(stages_, stages.empty() ? "-" : stages);
  const std::string rate = summary.ReportRateText();
  SetPartText(rate_, rate.empty() ? "-" : rate);
}

}  // namespace korvane::pages
