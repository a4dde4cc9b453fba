// The LED strip editor of the 4820 strip model.
//
// Index
//   names and tables
//   construction, skin
//   showing the store and an effect
//   slots
//   effect parameters
//   strip switches
#include "pages/strip/UartLedEdit.h"

#include <algorithm>
#include <charconv>

#include "pages/ControlNames.h"
#include "pages/strip/StripEffectBits.h"
#include "pages/strip/StripVisibilityRule.h"
#include "platform/DebugOutput.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages::strip {

// ---- names and tables ---------------------------------------------------------------------------

namespace {

// Filled into each "%s" of the control name formats below through Name.
constexpr std::string_view kCode = "4820";
constexpr std::string_view kSkinFile = "XML\\UartLedEdit_4820.xml";

// The "%d" formats take the 1-based slot number, 1 to kStripSlotCount.
constexpr std::string_view kSlotOption = "result_uart_led_mode_%s_%d";
constexpr std::string_view kSlotList = "result_led_switch_%s_%d";
constexpr std::string_view kSlotText = "current_uart_led_mode_%s";
constexpr std::string_view kSpeed = "result_uart_mode_speed_%s";
constexpr std::string_view kColourLoops = "result_uart_LED_loop_count_color_%s";
constexpr std::string_view kDirectionLoops = "result_uart_LED_loop_count_direction_%s";
constexpr std::string_view kDirectionLoopsText = "result_uart_LED_loop_display_direction_%s";
constexpr std::string_view kTransitionGroup = "uart_LED_transition_color_%s";
constexpr std::string_view kBackgroundGroup = "uart_LED_bg_color_%s";
constexpr std::string_view kBackgroundCheck = "result_uart_LED_transition_bg_color_enable_%s";
constexpr std::string_view kFixedColour = "result_uart_RGB_%s";
constexpr std::string_view kSteppedColour = "result_uart_Step_RGB_%s";
constexpr std::string_view kRhythm = "result_uart_LED_voice_rhythm_%s";
constexpr std::string_view kClassic = "result_uart_LED_voice_classic_%s";
constexpr std::string_view kVoiceCheck = "uart_LED_voice_enable_setting_%s";
constexpr std::string_view kTestCheck = "uart_LED_test_enable_setting_%s";
constexpr std::string_view kPowerCheck = "uart_LED_power_on_off_%s";
constexpr std::string_view kVoiceLevel = "uart_LED_voice_level_setting_%s";
constexpr std::string_view kVoiceLevelText = "uart_LED_voice_level_display_%s";

// The parameter sections in the order of the visibility rules.
constexpr std::array<std::string_view, kStripSectionCount> kSections{
    "uart_LED_direction_%s", "uart_LED_speed_%s",    "uart_LED_loop_count_corlor_%s",
    "uart_LED_RGB_%s",       "uart_LED_Step_RGB_%s", "uart_LED_transition_bg_color_%s",
    "uart_LED_voice_type_%s"};
// Index of "uart_LED_voice_type_%s" in kSections; ApplyRule shows that section only while sound
// reaction is switched on in the store.
constexpr std::size_t kSoundTypeSection = 6;

// Direction 0-6.
constexpr std::array<std::string_view, kDirectionCount> kDirections{
    "result_uart_LED_direction_left2right_%s",    "result_uart_LED_direction_right2left_%s",
    "result_uart_LED_direction_up2down_%s",       "result_uart_LED_direction_down2up_%s",
    "result_uart_LED_direction_loop_%s",          "result_uart_LED_direction_left_change_right_%s",
    "result_uart_LED_direction_down_change_up_%s"};

// Colour 0-7 of the transition and background groups.
constexpr std::array<std::string_view, kColourCount> kTransitions{
    "result_uart_LED_transition_red_%s",   "result_uart_LED_transition_green_%s",
    "result_uart_LED_transition_blue_%s",  "result_uart_LED_transition_yellow_%s",
    "result_uart_LED_transition_cyan_%s",  "result_uart_LED_transition_purple_%s",
    "result_uart_LED_transition_white_%s", "result_uart_LED_transition_orange_%s"};
// Same colour order as kTransitions, so position n in either vector is colour value n of the
// effect's transition or background field.
constexpr std::array<std::string_view, kColourCount> kBackgrounds{
    "result_uart_LED_bg_red_%s",    "result_uart_LED_bg_green_%s", "result_uart_LED_bg_blue_%s",
    "result_uart_LED_bg_yellow_%s", "result_uart_LED_bg_cyan_%s",  "result_uart_LED_bg_purple_%s",
    "result_uart_LED_bg_white_%s",  "result_uart_LED_bg_orange_%s"};

// The picker works on 0xAARRGGBB while the effect bytes hold only RGB, so kOpaque adds full alpha
// for display and picking and kRgbMask strips it again before storing.
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;
// Positions in the store's voice_control array of the sound level, the sound reaction switch and
// the test mode switch.
constexpr std::size_t kVoiceLevelByte = 0;
constexpr std::size_t kVoiceEnabledByte = 1;
constexpr std::size_t kTestEnabledByte = 2;

std::string Name(std::string_view format, int number = 0) {
  return ControlName(format, kCode, number);
}

// Selects `option` without raising its notification.
void Select(toolkit::COptionUI* option, bool selected = true) {
  // Null options are skipped, and an option already in the wanted state is left untouched.
  if (option != nullptr && option->IsSelected() != selected) option->Selected(selected, false);
}

// Accepts only text that is wholly one int: "12" gives 12, while "", " 3" and "3x" give nothing. A
// leading minus is accepted, so "-2" reaches Set and is clamped there.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// False for senders that are not options, and when the option was just cleared, so handlers act
// only on the option being turned on.
bool Ticked(toolkit::TNotifyUI& msg) {
  auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(msg.pSender, "Option");
  return option != nullptr && option->IsSelected();
}

// Descendants of `root` with user data, not looking inside them.
void CollectNamed(toolkit::CControlUI* root, std::vector<toolkit::CControlUI*>& into) {
  auto* container = toolkit::InterfaceOf<toolkit::CContainerUI>(root, "Container");
  if (container == nullptr) return;
  for (int i = 0; i < container->GetCount(); ++i) {
    toolkit::CControlUI* child = container->GetItemAt(i);
    if (!child->GetUserData().empty())
      into.push_back(child);
    else
      CollectNamed(child, into);
  }
}

}  // namespace

// Each row holds notification type, control name format, first and last number, and handler. Slot
// rows pass the 1-based slot number, which the handlers turn into an index with slot - 1. The row
// count must match the 16 of Rows in the header. Value and text changes of the speed slider both
// reach OnSpeed; Commit writes only when the bytes changed.
const UartLedEdit::Rows UartLedEdit::kRows{{
    {toolkit::kNotifySelectChanged, kSlotOption, 1, kStripSlotCount, &UartLedEdit::OnSlotOption},
    {toolkit::kNotifyItemSelect, kSlotList, 1, kStripSlotCount, &UartLedEdit::OnSlotList},
    {toolkit::kNotifyValueChanged, kSpeed, 0, 0, &UartLedEdit::OnSpeed},
    {toolkit::kNotifyTextChanged, kSpeed, 0, 0, &UartLedEdit::OnSpeed},
    {toolkit::kNotifyKillFocus, kColourLoops, 0, 0, &UartLedEdit::OnColourLoops},
    {toolkit::kNotifyKillFocus, kDirectionLoops, 0, 0, &UartLedEdit::OnDirectionLoops},
    {toolkit::kNotifySelectChanged, kBackgroundCheck, 0, 0, &UartLedEdit::OnBackgroundCheck},
    {toolkit::kNotifySelectChanged, kRhythm, 0, 0, &UartLedEdit::OnSoundType},
    {toolkit::kNotifySelectChanged, kClassic, 0, 0, &UartLedEdit::OnSoundType},
    {toolkit::kNotifyClick, kFixedColour, 0, 0, &UartLedEdit::OnFixedColour},
    {toolkit::kNotifyClick, kSteppedColour, 0, 0, &UartLedEdit::OnSteppedColour},
    {toolkit::kNotifySelectChanged, kVoiceCheck, 0, 0, &UartLedEdit::OnVoiceEnable},
    {toolkit::kNotifySelectChanged, kTestCheck, 0, 0, &UartLedEdit::OnTestEnable},
    {toolkit::kNotifySelectChanged, kPowerCheck, 0, 0, &UartLedEdit::OnPower},
    {toolkit::kNotifyValueChanging, kVoiceLevel, 0, 0, &UartLedEdit::OnVoiceLevelMoving},
    {toolkit::kNotifyValueChanged, kVoiceLevel, 0, 0, &UartLedEdit::OnVoiceLevel},
}};

// ---- construction, skin -------------------------------------------------------------------------

UartLedEdit::UartLedEdit(StripEditorContext context) : context_(std::move(context)) {}

// DoInit registers the notifier only once a manager is set, so removal is guarded the same way.
UartLedEdit::~UartLedEdit() {
  if (manager_ != nullptr) manager_->RemoveNotifier(this);
}

void* UartLedEdit::GetInterface(std::string_view name) {
  // Matched without regard to case; other names fall to the container.
  if (toolkit::EqualsNoCase(name, "UartLedEdit")) return this;
  return CContainerUI::GetInterface(name);
}

void UartLedEdit::DoInit() {
  // Runs once, and only with a manager. skin_built_ is set before ShowStore, which returns early
  // while it is false. Controls must be looked up before the slot items are copied and the store
  // shown, since both read the looked-up pointers.
  if (skin_built_ || manager_ == nullptr) return;
  skin_built_ = true;
  toolkit::CDialogBuilder builder;
  builder.Create(std::string(kSkinFile), nullptr, manager_, this);
  manager_->AddNotifier(this);
  LookUpControls();
  CopySlotItems();
  AddRoutes();
  ShowStore();
}

void UartLedEdit::LookUpControls() {
  const auto find = [this](std::string_view format) {
    return manager_->FindSubControlByName(this, Name(format));
  };
  const auto option = [this](std::string_view format, int number = 0) {
    return FindControlAs<toolkit::COptionUI>(this, Name(format, number), "Option");
  };
  // Controls absent from the skin are stored as null pointers, which the handlers and Select test
  // before use.
  for (int slot = 0; slot < kStripSlotCount; ++slot) {
    slot_options_[slot] = option(kSlotOption, slot + 1);
    slot_lists_[slot] = FindControlAs<toolkit::CComboUI>(this, Name(kSlotList, slot + 1), "Combo");
  }
  for (std::size_t s = 0; s < kSections.size(); ++s) {
    sections_[s].box = find(kSections[s]);
    // named keeps the controls whose user data the effect rules name, so ApplyRule can show or
    // hide them without searching again.
    CollectNamed(sections_[s].box, sections_[s].named);
  }
  // One entry per format even when the control is missing, so the vectors keep 7, 8 and 8 entries
  // indexed by field value.
  for (std::string_view format : kDirections) directions_.push_back(option(format));
  for (std::string_view format : kTransitions) transitions_.push_back(option(format));
  for (std::string_view format : kBackgrounds) backgrounds_.push_back(option(format));
  slot_text_ = find(kSlotText);
  speed_ = FindControlAs<toolkit::CSliderUI>(this, Name(kSpeed), "Slider");
  colour_loops_ = find(kColourLoops);
  direction_loops_ = find(kDirectionLoops);
  direction_loops_text_ = find(kDirectionLoopsText);
  transition_group_ = find(kTransitionGroup);
  background_group_ = find(kBackgroundGroup);
  background_check_ = option(kBackgroundCheck);
  fixed_colour_ = find(kFixedColour);
  stepped_colour_ = find(kSteppedColour);
  rhythm_ = option(kRhythm);
  classic_ = option(kClassic);
  voice_check_ = option(kVoiceCheck);
  test_check_ = option(kTestCheck);
  power_check_ = option(kPowerCheck);
  voice_level_ = FindControlAs<toolkit::CSliderUI>(this, Name(kVoiceLevel), "Slider");
  voice_level_text_ = find(kVoiceLevelText);
}

// The skin lists the effects once, in the first slot list; the other seven get copies.
void UartLedEdit::CopySlotItems() {
  toolkit::CComboUI* first = slot_lists_[0];
  if (first == nullptr) return;
  // rules_ takes each item's user data, so rules_[n] is the visibility rule of effect n.
  for (int i = 0; i < first->GetCount(); ++i) rules_.push_back(first->GetItemAt(i)->GetUserData());
  for (int slot = 1; slot < kStripSlotCount; ++slot) {
    toolkit::CComboUI* list = slot_lists_[slot];
    if (list == nullptr) continue;
    // Whatever the skin put in the other lists is replaced; each copy takes only text, user data
    // and fixed height.
    list->RemoveAll();
    for (int i = 0; i < first->GetCount(); ++i) {
      const toolkit::CControlUI* source = first->GetItemAt(i);
      auto* item = new toolkit::CListLabelElementUI();
      item->SetText(source->GetText());
      item->SetUserData(source->GetUserData());
      item->SetFixedHeight(source->GetFixedHeight());
      list->Add(item);
    }
  }
}

void UartLedEdit::AddRoutes() {
  router_.AddRows(this, kRows, kCode);
  // Each lambda captures its option's position n, so an option reports the field value it stands
  // for: direction 0-6 or colour 0-7.
  const auto add_options = [this](const auto& formats, auto handler) {
    for (std::size_t n = 0; n < formats.size(); ++n) {
      router_.Add(toolkit::kNotifySelectChanged, Name(formats[n]),
                  [this, handler, n](toolkit::TNotifyUI& msg) {
                    (this->*handler)(static_cast<int>(n), msg);
                  });
    }
  };
  add_options(kDirections, &UartLedEdit::OnDirection);
  add_options(kTransitions, &UartLedEdit::OnTransitionColour);
  add_options(kBackgrounds, &UartLedEdit::OnBackgroundColour);
}

void UartLedEdit::Notify(toolkit::TNotifyUI& msg) {
  // Every notification with a sender is logged as "name-type;" before the router dispatches it.
  if (msg.pSender != nullptr)
    platform::DebugOutput(msg.pSender->GetName() + "-" + msg.sType + ";\n");
  router_.Dispatch(msg);
}

// ---- showing the store and an effect ------------------------------------------------------------

bool UartLedEdit::HasEffect() const {
  // Checks against the store's effects, not rules_; Entry relies on this check.
  return context_.store != nullptr && current_effect_ >= 0 &&
         current_effect_ < static_cast<int>(context_.store->strip_effects.size());
}

int UartLedEdit::EffectCount() const {
  if (context_.store == nullptr) return 0;
  // Only effects both listed and stored count: 20 listed items and 32 stored effects give 20.
  return static_cast<int>(std::min(rules_.size(), context_.store->strip_effects.size()));
}

config::StripLed& UartLedEdit::Entry() {
  // Indexes without a bound check; callers test HasEffect first.
  return context_.store->strip_effects[static_cast<std::size_t>(current_effect_)];
}

void UartLedEdit::ShowStore() {
  if (!skin_built_ || context_.store == nullptr) return;
  const config::MouseConfig4820& store = *context_.store;
  // An out-of-range led_mode is clamped for display only: 9 shows the option at index 7, and the
  // store keeps 9.
  const int slot = std::clamp(store.led_mode, 0, kStripSlotCount - 1);
  Select(slot_options_[slot]);
  for (int s = 0; s < kStripSlotCount; ++s) {
    toolkit::CComboUI* list = slot_lists_[s];
    if (list == nullptr || list->GetCount() == 0) continue;
    const int effect = store.led_mode_buffer[s];
    // A stored effect past the list's end selects the first item; the store is not corrected.
    list->SelectItem(effect < list->GetCount() ? effect : 0, false, false);
  }
  const toolkit::CComboUI* current = slot_lists_[slot];
  // A list with no selection (-1) falls back to effect 0.
  current_effect_ = current != nullptr ? std::max(current->GetCurSel(), 0) : 0;
  ShowSlotText();

  const int level = store.voice_control[kVoiceLevelByte];
  if (voice_level_ != nullptr) voice_level_->SetValue(level);
  if (voice_level_text_ != nullptr) voice_level_text_->SetText(std::to_string(level));
  Select(voice_check_, store.voice_control[kVoiceEnabledByte] != 0);
  Select(test_check_, store.voice_control[kTestEnabledByte] != 0);
  // Shows the effect selected in the current slot's list, with its sections.
  ShowEffect(current_effect_);
}

void UartLedEdit::ShowSlotText() {
  if (slot_text_ == nullptr || context_.store == nullptr) return;
  // Clamps led_mode the same way as ShowStore so the text names the shown slot's effect.
  const toolkit::CComboUI* list = slot_lists_[std::clamp(context_.store->led_mode, 0, 7)];
  slot_text_->SetText(list != nullptr ? list->GetText() : std::string());
}

void UartLedEdit::ShowEffect(int effect) {
  // No bound check here: an index past rules_ gets an empty rule, hiding every section, and
  // ShowValues then only updates the power switch.
  current_effect_ = effect;
  ApplyRule();
  ShowValues();
}

void UartLedEdit::ApplyRule() {
  const std::string& text =
      current_effect_ >= 0 && current_effect_ < static_cast<int>(rules_.size())
          ? rules_[static_cast<std::size_t>(current_effect_)]
          : std::string();
  // An empty rule splits into one part, not 7, so every section is hidden.
  const StripVisibilityRule rule(text, kStripSectionCount);
  const bool sound_reaction =
      context_.store != nullptr && context_.store->voice_control[kVoiceEnabledByte] != 0;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const StripSectionRule& section = rule.Section(s);
    bool visible = section.SectionVisible();
    // The sound type section also needs sound reaction on; OnVoiceEnable reruns this method when
    // that byte changes.
    if (s == kSoundTypeSection) visible = visible && sound_reaction;
    if (sections_[s].box != nullptr) sections_[s].box->SetVisible(visible);
    // Children are set even inside a hidden box, so they already match the rule when the box
    // appears.
    for (toolkit::CControlUI* child : sections_[s].named)
      child->SetVisible(section.ChildVisible(child->GetUserData()));
  }
}

void UartLedEdit::ShowValues() {
  // The power switch belongs to the strip, not the effect, so it is shown even without an effect.
  if (power_check_ != nullptr && context_.store != nullptr)
    Select(power_check_, context_.store->led_power_flag != 0);
  if (!HasEffect()) return;
  const config::StripLed& led = Entry();
  // A direction beyond the seven the strip knows selects none.
  const auto direction = static_cast<std::size_t>(Get(led, kDirectionField));
  for (std::size_t d = 0; d < directions_.size(); ++d) Select(directions_[d], d == direction);
  // Get undoes the inverted storage, so the slider shows speed 0-7: stored bits 5 give speed 2.
  if (speed_ != nullptr) speed_->SetValue(Get(led, kSpeedField));
  if (colour_loops_ != nullptr) colour_loops_->SetText(std::to_string(Get(led, kColourLoopsField)));
  // The edit and the display text show the same count.
  const std::string direction_loops = std::to_string(Get(led, kDirectionLoopsField));
  if (direction_loops_ != nullptr) direction_loops_->SetText(direction_loops);
  if (direction_loops_text_ != nullptr) direction_loops_text_->SetText(direction_loops);

  const bool background = Get(led, kBackgroundOnField) != 0;
  Select(background_check_, background);
  // Only the background colours wait for the check: a transition colour that equals the
  // background must stay choosable once the background is off.
  if (transition_group_ != nullptr) transition_group_->SetEnabled(true);
  if (background_group_ != nullptr) background_group_->SetEnabled(background);
  // Both fields are 3 bits wide, so the index is 0-7, matching the eight entries of each vector.
  Select(transitions_[static_cast<std::size_t>(Get(led, kTransitionField))]);
  Select(backgrounds_[static_cast<std::size_t>(Get(led, kBackgroundField))]);

  if (fixed_colour_ != nullptr) fixed_colour_->SetBkColor(kOpaque | FixedColour(led));
  if (stepped_colour_ != nullptr) stepped_colour_->SetBkColor(kOpaque | SteppedColour(led));
  // Rhythm bit 1 selects the rhythm option, 0 the classic one.
  Select(Get(led, kRhythmField) != 0 ? rhythm_ : classic_);
}

void UartLedEdit::Commit(const config::StripLed& changed) {
  if (!HasEffect()) return;
  config::StripLed& stored = Entry();
  // The whole entry is compared, so a change that leaves every byte alone sends nothing.
  if (stored != changed) {
    stored = changed;
    if (context_.request_write)
      context_.request_write(config::MouseWrite::kStripEffect, current_effect_);
  }
  // Runs even when nothing changed, so a refused or unparsable input is replaced on screen by the
  // stored value, e.g. typed "abc" returns to the stored count.
  ShowValues();
}

// ---- slots -----------------------------------------------------------------------------------

void UartLedEdit::OnSlotOption(int slot, toolkit::TNotifyUI& msg) {
  // Acts only for the option being ticked; the one being cleared also notifies.
  if (!Ticked(msg) || context_.store == nullptr) return;
  const toolkit::CComboUI* list = slot_lists_[slot - 1];
  context_.store->led_mode = slot - 1;
  ShowSlotText();
  if (context_.request_write) context_.request_write(config::MouseWrite::kLighting, 0);
  // The newly chosen slot shows the effect its own list has selected.
  ShowEffect(list != nullptr ? std::max(list->GetCurSel(), 0) : 0);
}

void UartLedEdit::OnSlotList(int slot, toolkit::TNotifyUI& msg) {
  if (context_.store == nullptr) return;
  auto& buffer = context_.store->led_mode_buffer;
  const std::uint8_t before = buffer[slot - 1];
  // wParam is the index of the picked item, which becomes the effect number.
  const int chosen = static_cast<int>(msg.wParam);
  // The byte is set before sending because send_mode_buffer sends the store's buffer; with no
  // sender the change is kept unsent.
  buffer[slot - 1] = static_cast<std::uint8_t>(chosen);
  if (context_.send_mode_buffer && !context_.send_mode_buffer()) {
    // The slot keeps playing what it played; the list says so.
    buffer[slot - 1] = before;
    if (slot_lists_[slot - 1] != nullptr) slot_lists_[slot - 1]->SelectItem(before, false, false);
    if (context_.warn) context_.warn(std::string(kRefusedSlotText));
    return;
  }
  // Only the current slot's effect is on display; other slots change only their buffer byte.
  if (slot - 1 != context_.store->led_mode) return;
  ShowSlotText();
  ShowEffect(chosen);
}

// ---- effect parameters --------------------------------------------------------------------------

void UartLedEdit::OnDirection(int direction, toolkit::TNotifyUI& msg) {
  if (!Ticked(msg) || !HasEffect()) return;
  // Handlers edit a copy and pass it to Commit, so the stored entry changes only there.
  config::StripLed led = Entry();
  Set(led, kDirectionField, direction);
  Commit(led);
}

void UartLedEdit::OnSpeed(int, toolkit::TNotifyUI&) {
  if (speed_ == nullptr || !HasEffect()) return;
  config::StripLed led = Entry();
  // Set clamps to 0-7 and stores the value inverted: speed 2 becomes bits 5 (7 - 2).
  Set(led, kSpeedField, speed_->GetValue());
  Commit(led);
}

void UartLedEdit::OnColourLoops(int, toolkit::TNotifyUI&) {
  if (colour_loops_ == nullptr || !HasEffect()) return;
  config::StripLed led = Entry();
  // Text that is no count leaves the stored one; a count beyond the range is clamped.
  if (const std::optional<int> typed = WholeNumber(colour_loops_->GetText()))
    Set(led, kColourLoopsField, *typed);
  Commit(led);
}

void UartLedEdit::OnDirectionLoops(int, toolkit::TNotifyUI&) {
  if (direction_loops_ == nullptr || !HasEffect()) return;
  config::StripLed led = Entry();
  if (const std::optional<int> typed = WholeNumber(direction_loops_->GetText()))
    Set(led, kDirectionLoopsField, *typed);
  Commit(led);
}

void UartLedEdit::OnBackgroundCheck(int, toolkit::TNotifyUI& msg) {
  if (!HasEffect()) return;
  config::StripLed led = Entry();
  // Both ticking and clearing are stored; ShowValues then enables or disables the background
  // colours.
  Set(led, kBackgroundOnField, Ticked(msg) ? 1 : 0);
  Commit(led);
}

void UartLedEdit::OnTransitionColour(int colour, toolkit::TNotifyUI& msg) {
  if (!Ticked(msg) || !HasEffect()) return;
  config::StripLed led = Entry();
  // The transition cannot fade into the background colour it runs on.
  if (!(Get(led, kBackgroundOnField) != 0 && Get(led, kBackgroundField) == colour))
    Set(led, kTransitionField, colour);
  Commit(led);
}

void UartLedEdit::OnBackgroundColour(int colour, toolkit::TNotifyUI& msg) {
  if (!Ticked(msg) || !HasEffect()) return;
  config::StripLed led = Entry();
  // A missing transition group counts as enabled, and ShowValues always enables an existing one,
  // so the refusal normally applies whenever the colours are equal.
  const bool transition_enabled = transition_group_ == nullptr || transition_group_->IsEnabled();
  if (!(transition_enabled && Get(led, kTransitionField) == colour))
    Set(led, kBackgroundField, colour);
  Commit(led);
}

void UartLedEdit::OnSoundType(int, toolkit::TNotifyUI& msg) {
  if (!Ticked(msg) || !HasEffect()) return;
  config::StripLed led = Entry();
  // Both sound type options route here; any sender other than classic_ sets the rhythm bit.
  Set(led, kRhythmField, msg.pSender != classic_ ? 1 : 0);
  Commit(led);
}

void UartLedEdit::OnFixedColour(int, toolkit::TNotifyUI&) {
  // Without a picker callback the click does nothing.
  if (!HasEffect() || !context_.pick_colour) return;
  config::StripLed led = Entry();
  std::uint32_t colour = kOpaque | FixedColour(led);
  // A cancelled picker leaves the effect unchanged and writes nothing.
  if (!context_.pick_colour(colour)) return;
  SetFixedColour(led, colour & kRgbMask);
  Commit(led);
}

void UartLedEdit::OnSteppedColour(int, toolkit::TNotifyUI&) {
  if (!HasEffect() || !context_.pick_colour) return;
  config::StripLed led = Entry();
  std::uint32_t colour = kOpaque | SteppedColour(led);
  if (!context_.pick_colour(colour)) return;
  // The pick is reduced to levels: channel 200 becomes level 4 (200 / 64 + 1), shown as 255;
  // channel 30 becomes level 1, shown as 64.
  SetSteppedColour(led, colour & kRgbMask);
  Commit(led);
}

// ---- strip switches -----------------------------------------------------------------------------

void UartLedEdit::WriteVoice() {
  // Sound level, sound reaction and test mode share one write code.
  if (context_.request_write) context_.request_write(config::MouseWrite::kVoiceControl, 0);
}

void UartLedEdit::OnVoiceEnable(int, toolkit::TNotifyUI& msg) {
  if (context_.store == nullptr) return;
  const std::uint8_t on = Ticked(msg) ? 1 : 0;
  // Repeated notifications with the same state write nothing.
  if (context_.store->voice_control[kVoiceEnabledByte] == on) return;
  context_.store->voice_control[kVoiceEnabledByte] = on;
  WriteVoice();
  // Rerun because the sound type section depends on this byte.
  ApplyRule();
}

void UartLedEdit::OnTestEnable(int, toolkit::TNotifyUI& msg) {
  if (context_.store == nullptr) return;
  const std::uint8_t on = Ticked(msg) ? 1 : 0;
  if (context_.store->voice_control[kTestEnabledByte] == on) return;
  context_.store->voice_control[kTestEnabledByte] = on;
  WriteVoice();
}

void UartLedEdit::OnPower(int, toolkit::TNotifyUI& msg) {
  if (context_.store == nullptr) return;
  const std::uint8_t on = Ticked(msg) ? 1 : 0;
  if (context_.store->led_power_flag == on) return;
  context_.store->led_power_flag = on;
  if (context_.request_write) context_.request_write(config::MouseWrite::kLedPower, 0);
}

void UartLedEdit::OnVoiceLevelMoving(int, toolkit::TNotifyUI&) {
  // Only updates the display while dragging; nothing is stored or written.
  if (voice_level_ != nullptr && voice_level_text_ != nullptr)
    voice_level_text_->SetText(std::to_string(voice_level_->GetValue()));
}

void UartLedEdit::OnVoiceLevel(int, toolkit::TNotifyUI& msg) {
  // Refreshes the text first, so it matches the final value even without a preceding
  // valuechanging.
  OnVoiceLevelMoving(0, msg);
  if (voice_level_ == nullptr || context_.store == nullptr) return;
  // Clamped to fit the byte: a slider value of 300 would be stored as 255.
  const auto level = static_cast<std::uint8_t>(std::clamp(voice_level_->GetValue(), 0, 255));
  if (context_.store->voice_control[kVoiceLevelByte] == level) return;
  context_.store->voice_control[kVoiceLevelByte] = level;
  WriteVoice();
}

}  // namespace korvane::pages::strip
