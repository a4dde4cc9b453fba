// The macro step dialog.
#include "pages/macro/MacroEdit.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "assign/KeyCodes.h"
#include "macros/MacroNames.h"
#include "macros/MacroStep.h"
#include "pages/macro/MacroTexts.h"
#include "platform/DebugOutput.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/UIMessages.h"

namespace korvane::pages::macro {
namespace {

using toolkit::EqualsNoCase;

// Each control name here gets the table's suffix through Name before any lookup.
constexpr std::string_view kValue = "result_value";
constexpr std::string_view kValue2 = "result_value2";
constexpr std::string_view kWarning = "waring_messgae";
constexpr std::string_view kXCaption = "x_value_message";
constexpr std::string_view kYCaption = "y_value_message";
constexpr std::string_view kCombo = "result_mouse_combo";
constexpr std::string_view kOk = "btn_ok";
constexpr std::string_view kCancel = "btn_cancel";
constexpr std::string_view kClose = "btn_colse";
constexpr std::string_view kTitle = "macro_edit_title";
constexpr std::string_view kHint = "macro_edit_hint";

// What each mode shows. kKeep leaves the skin's visibility.
enum Show : std::uint8_t { kHide, kShow, kKeep };
// Each mode has one row: the visibility of the two edits, the two captions, the combo and the
// warning; whether the edits take only numbers; and the title and hint.
struct ModeView {
  EditMode mode;
  Show value, value2, x_caption, y_caption, combo, warning;
  bool numbers;
  std::string_view title;
  std::string_view hint;
};
// Rows are found by mode, not by index, so their order does not matter; kConfirm shows only the
// warning and kButton only the combo.
constexpr ModeView kModeViews[] = {
    {EditMode::kNewName, kShow, kHide, kHide, kHide, kHide, kKeep, false, "New macro", "Name"},
    {EditMode::kRename, kShow, kHide, kHide, kHide, kHide, kKeep, false, "Rename macro", "Name"},
    {EditMode::kConfirm, kHide, kHide, kHide, kHide, kHide, kShow, false, "Delete", ""},
    {EditMode::kKey, kShow, kHide, kHide, kHide, kHide, kKeep, false, "Key",
     "Press and release a key; the last key released counts."},
    {EditMode::kMove, kShow, kShow, kShow, kShow, kHide, kKeep, true, "Mouse movement",
     "-128 to 127 counts"},
    {EditMode::kPause, kShow, kHide, kHide, kHide, kHide, kKeep, true, "Pause", "Milliseconds"},
    {EditMode::kMoveX, kShow, kHide, kShow, kHide, kHide, kKeep, true, "Mouse movement",
     "-128 to 127 counts"},
    {EditMode::kMoveY, kHide, kShow, kHide, kShow, kHide, kKeep, true, "Mouse movement",
     "-128 to 127 counts"},
    {EditMode::kButton, kHide, kHide, kHide, kHide, kShow, kHide, false, "Mouse button", ""},
};

const ModeView& ViewOf(EditMode mode) {
  for (const ModeView& view : kModeViews) {
    if (view.mode == mode) return view;
  }
  // A mode without a row gets the first row, the new-name view.
  return kModeViews[0];
}

void Apply(toolkit::CControlUI* control, Show show) {
  if (control != nullptr && show != kKeep) control->SetVisible(show == kShow);
}

// Maps a released key code to the step modifier bit it records and the name shown; the two codes
// of Shift, of Control and of Alt each share one bit and one name.
struct ModifierKey {
  std::uint32_t vk;
  std::string_view name;
  int bit;
};
constexpr ModifierKey kModifierKeys[] = {
    {91, "LWin", macros::stepmodifier::kLWin},
    {92, "RWin", macros::stepmodifier::kRWin},
    {160, "Shift", macros::stepmodifier::kShift},
    {161, "Shift", macros::stepmodifier::kShift},
    {162, "Control", macros::stepmodifier::kControl},
    {163, "Control", macros::stepmodifier::kControl},
    {164, "Alt", macros::stepmodifier::kAlt},
    {165, "Alt", macros::stepmodifier::kAlt},
};

}  // namespace

MacroEdit::MacroEdit(toolkit::UIWindowHandle parent, assign::DeviceFamily family, EditMode mode,
                     platform::InputHooks* hooks, assign::KeyboardLayout layout)
    : parent_(parent),
      table_(MacroEditTableOf(family)),
      mode_(mode),
      hooks_(hooks),
      layout_(layout) {}

MacroEdit::~MacroEdit() {
  RemoveHook();
}

std::string MacroEdit::Name(std::string_view base) const {
  std::string name(base);
  name += table_.suffix;
  return name;
}

// Name entry is always allowed; any other mode the family's table does not know falls back to name
// entry.
EditMode MacroEdit::Effective() const {
  if (mode_ == EditMode::kNewName || mode_ == EditMode::kRename || table_.Knows(mode_))
    return mode_;
  return EditMode::kNewName;
}

// Overflow saturates by sign, so "99999999999" gives the int maximum and a leading minus gives the
// minimum. Text that does not start with a number gives 0, and anything after the digits is
// ignored, so "12ab" gives 12.
int MacroEdit::NumberOf(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range)
    return text.starts_with('-') ? std::numeric_limits<int>::min()
                                 : std::numeric_limits<int>::max();
  if (error != std::errc()) return 0;
  return value;
}

// Returns false when the window cannot be created or closes with anything but OK.
bool MacroEdit::Run() {
  if (Create(parent_, std::string(table_.window_class),
             toolkit::kWindowPopup | toolkit::kWindowToolWindow) == toolkit::kNullWindow) {
    return false;
  }
  return ShowModal() == toolkit::kIdOk;
}

// On cancel the caller's text is left unchanged.
bool MacroEdit::AskText(std::string& text) {
  if (!Run()) return false;
  text = text_;
  return true;
}

bool MacroEdit::AskMouseButton(int& index) {
  if (!Run()) return false;
  index = combo_index_;
  return true;
}

bool MacroEdit::AskValues(std::string& text, int& number, std::string& text2) {
  if (!Run()) return false;
  text = text_;
  text2 = text2_;
  // The number is written only in key and movement modes; pause and the other modes leave the
  // caller's number as it was.
  switch (Effective()) {
    case EditMode::kKey:
      // This holds a step modifier bit when a modifier was released, and a key code otherwise.
      number = captured_code_;
      break;
    case EditMode::kMove:
    case EditMode::kMoveX:
      number = NumberOf(text_);
      break;
    case EditMode::kMoveY:
      // Vertical-only movement is typed into the second edit.
      number = NumberOf(text2_);
      break;
    default:
      break;
  }
  return true;
}

void MacroEdit::InitWindow() {
  // The controls are looked up before ApplyMode, which shows, hides and focuses them.
  value_ = toolkit::InterfaceOf<toolkit::CEditUI>(FindControl(Name(kValue)), "Edit");
  value2_ = toolkit::InterfaceOf<toolkit::CEditUI>(FindControl(Name(kValue2)), "Edit");
  combo_ = toolkit::InterfaceOf<toolkit::CComboUI>(FindControl(Name(kCombo)), "Combo");
  CenterWindow();
  ApplyMode();
}

void MacroEdit::ApplyMode() {
  const EditMode mode = Effective();
  const ModeView& view = ViewOf(mode);
  Apply(value_, view.value);
  Apply(value2_, view.value2);
  Apply(FindControl(Name(kXCaption)), view.x_caption);
  Apply(FindControl(Name(kYCaption)), view.y_caption);
  Apply(combo_, view.combo);
  Apply(FindControl(Name(kWarning)), view.warning);
  if (toolkit::CControlUI* title = FindControl(Name(kTitle)))
    title->SetText(std::string(view.title));
  if (toolkit::CControlUI* hint = FindControl(Name(kHint))) {
    std::string text(view.hint);
    // A family that counts pauses in eighths gets a hint built from its pause maximum instead of
    // the row's text.
    if (mode == EditMode::kPause && table_.pause_in_eighths)
      text = MacroText(kTextPauseHint8ms, {std::to_string(table_.pause_max)});
    hint->SetText(text);
  }
  // The question texts replace the title and the warning only if SetQuestion ran before the window
  // was built, since this runs from InitWindow.
  if (mode == EditMode::kConfirm) {
    if (!question_title_.empty())
      if (toolkit::CControlUI* title = FindControl(Name(kTitle))) title->SetText(question_title_);
    if (!question_.empty())
      if (toolkit::CControlUI* warning = FindControl(Name(kWarning))) warning->SetText(question_);
  }
  for (toolkit::CEditUI* edit : {value_, value2_}) {
    if (edit != nullptr) edit->SetNumberOnly(view.numbers);
  }
  if (mode == EditMode::kKey) {
    // The captured key is shown, not typed.
    if (value_ != nullptr) value_->SetReadOnly(true);
    // Any earlier hook is removed first, so applying the mode again never leaves two hooks
    // installed.
    RemoveHook();
    if (hooks_ != nullptr) {
      hook_ = hooks_->InstallKeyboardHook(
          [this](const platform::KeyboardHookEvent& event) { OnKey(event); });
    }
  }
  if (mode == EditMode::kNewName || mode == EditMode::kRename) {
    if (value_ != nullptr) {
      if (table_.name_limit > 0) value_->SetMaxChar(table_.name_limit);
      value_->SetFocus();
    }
  } else if (mode == EditMode::kMoveY) {
    // In vertical-only mode the first edit is hidden, so focus goes to the second edit.
    if (value2_ != nullptr) value2_->SetFocus();
  } else if (value_ != nullptr && value_->IsVisible()) {
    value_->SetFocus();
  }
}

void MacroEdit::Clamp(toolkit::CEditUI* edit, int min, int max) {
  // An empty edit or a lone minus sign is left alone so that a negative number can be typed.
  if (edit == nullptr || edit->GetText().empty() || edit->GetText() == "-") return;
  const int value = NumberOf(edit->GetText());
  const int limited = std::clamp(value, min, max);
  if (limited == value) return;
  // The flag makes Notify ignore the text change that SetText raises, so clamping never runs on
  // its own output.
  clamping_ = true;
  edit->SetText(std::to_string(limited));
  clamping_ = false;
}

void MacroEdit::Notify(toolkit::TNotifyUI& msg) {
  if (msg.pSender == nullptr) return;
  platform::DebugOutput(msg.pSender->GetName() + std::string(table_.debug_separator) + msg.sType +
                        std::string(table_.debug_end));
  const std::string& name = msg.pSender->GetName();
  if (EqualsNoCase(msg.sType, toolkit::kNotifyClick)) {
    if (EqualsNoCase(name, Name(kOk))) {
      text_ = value_ != nullptr ? value_->GetText() : std::string();
      // A rejected name keeps the dialog open; only the first edit's text has been read at this
      // point.
      if (!NameAccepted()) return;
      text2_ = value2_ != nullptr ? value2_->GetText() : std::string();
      // Without a combo the index is -1.
      combo_index_ = combo_ != nullptr ? combo_->GetCurSel() : -1;
      Close(toolkit::kIdOk);
    } else if (EqualsNoCase(name, Name(kCancel)) || EqualsNoCase(name, Name(kClose))) {
      Close(toolkit::kIdCancel);
    }
    return;
  }
  // Only text changes made outside a clamp reach the range checks below.
  if (!EqualsNoCase(msg.sType, toolkit::kNotifyTextChanged) || clamping_) return;
  auto* edit = toolkit::InterfaceOf<toolkit::CEditUI>(msg.pSender, "Edit");
  switch (Effective()) {
    case EditMode::kMove:
    case EditMode::kMoveX:
    case EditMode::kMoveY:
      Clamp(edit, kMoveMin, kMoveMax);
      break;
    case EditMode::kPause:
      // Pauses are clamped to the range 0 through the family's maximum only when the family's
      // table asks for it.
      if (table_.clamp_pause) Clamp(edit, 0, table_.pause_max);
      break;
    default:
      break;
  }
}

// Takes effect only when called before Run, since the texts are applied when the window is
// initialised.
void MacroEdit::SetQuestion(std::string title, std::string text) {
  question_title_ = std::move(title);
  question_ = std::move(text);
}

bool MacroEdit::NameAccepted() {
  const EditMode mode = Effective();
  // Only name entry is checked; every other mode is accepted as typed.
  if (mode != EditMode::kNewName && mode != EditMode::kRename) return true;
  if (macros::IsUsableMacroName(text_)) return true;
  // A blank name would be stored and skipped when the store is read again: the dialog stays
  // open and says why.
  if (toolkit::CControlUI* hint = FindControl(Name(kHint)))
    hint->SetText(MacroText(kTextNameNeeded));
  if (value_ != nullptr) value_->SetFocus();
  return false;
}

void MacroEdit::OnKey(const platform::KeyboardHookEvent& event) {
  // Only key releases count, system key-ups included, so the last key released is the one kept.
  if (event.message != platform::kWmKeyUp && event.message != platform::kWmSysKeyUp) return;
  if (value_ == nullptr) return;
  // Families whose table names modifiers record a modifier by its bit and name and mark the second
  // edit as special; other families map every key through the layout.
  if (table_.modifier_names) {
    for (const ModifierKey& key : kModifierKeys) {
      if (key.vk != event.vk_code) continue;
      captured_code_ = key.bit;
      value_->SetText(std::string(key.name));
      if (value2_ != nullptr) value2_->SetText(kSpecial);
      return;
    }
  }
  const assign::KeyCode code = assign::VirtualKeyToKeyCode(event.vk_code, layout_);
  captured_code_ = static_cast<int>(code);
  value_->SetText(assign::KeyCodeName(code, layout_));
  // A plain key clears the special mark that a modifier left.
  if (value2_ != nullptr) value2_->SetText("");
}

void MacroEdit::RemoveHook() {
  // Does nothing when there is no hook or no hook service, so both the destructor and OnDestroy
  // can call it.
  if (hook_ == platform::kNoHook || hooks_ == nullptr) return;
  hooks_->RemoveHook(hook_);
  hook_ = platform::kNoHook;
}

intptr_t MacroEdit::OnDestroy(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool& handled) {
  // The hook is removed and the control pointers are cleared, because the controls belong to the
  // destroyed window; OnKey and Clamp both check for null.
  RemoveHook();
  value_ = nullptr;
  value2_ = nullptr;
  combo_ = nullptr;
  return WindowImplBase::OnDestroy(msg, wparam, lparam, handled);
}

}  // namespace korvane::pages::macro
