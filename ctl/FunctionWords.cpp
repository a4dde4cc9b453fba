// Button function words in both directions, over the describer of assign/.
#include "ctl/FunctionWords.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_set>
#include <utility>

#include "assign/KeyCodes.h"
#include "assign/KeyFunctionDescriber.h"
#include "assign/KeyboardKeyDescriber.h"
#include "assign/MacroNameSource.h"

namespace korvane::ctl {
namespace {

using assign::DeviceFamily;
using assign::KeyFunction;

constexpr std::string_view kKeyWord = "key";
constexpr std::string_view kMouseWord = "mouse";
constexpr std::string_view kButtonWord = "button";
constexpr std::string_view kMacroWord = "macro";
constexpr std::string_view kRawWord = "raw";

// Every type byte and first parameter is tried; the types whose names are built from
// more than the first parameter get candidates of their own below.
constexpr int kTypeCount = 32;
constexpr int kByteValues = 256;
// Consumer usages below this bound are tried. Each usage is split into a high byte for param1 and
// a low byte for param2.
constexpr unsigned kConsumerUsages = 0x400;
// These two flags sit in param1 of a rapid-fire function, above the count in the low nibble.
constexpr std::uint8_t kRapidFireBit = 0x10;
constexpr std::uint8_t kRapidContinuousBit = 0x80;
// A 48xx keyboard function carries up to two key codes, in param2 and param3; the other mouse
// families carry one.
constexpr int kMaxKeysPerFunction48xx = 2;
// The bytes after "raw": a mouse function has four, a K58 key code one.
constexpr int kRawBytesMouse = 4;
constexpr int kRawBytesK58 = 1;

// Types whose names hold more than one byte: handled by their own candidates or parsers.
bool BuiltElsewhere(DeviceFamily family, std::uint8_t type) {
  // Keyboard and consumer types are skipped for every family; their names come from ParseKeys and
  // from the consumer loop instead.
  if (type == assign::type48xx::kKeyboard || type == assign::type48xx::kConsumer) return true;
  if (assign::Is48xx(family)) {
    return type == assign::type48xx::kRapidFire || type == assign::type48xx::kStoredMacro;
  }
  return type == assign::type27q::kStoredMacro || type == assign::type27q::kStoredMacroMode2;
}

// Lowercases the text and turns each run of whitespace into one space, dropping leading and
// trailing whitespace. For example, "  Left   Button " gives "left button".
std::string Fold(std::string_view text) {
  std::string folded;
  bool space = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = !folded.empty();
      continue;
    }
    if (space) folded += ' ';
    space = false;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// The rest of `words` after a leading `word` and a space, or nothing.
std::optional<std::string_view> After(std::string_view words, std::string_view word) {
  // `words` must be longer than `word` and have a space right after it, so "macro" alone or
  // "macros x" does not match. The prefix is compared folded, so case does not matter.
  if (words.size() <= word.size() || words[word.size()] != ' ') return std::nullopt;
  if (Fold(words.substr(0, word.size())) != word) return std::nullopt;
  std::string_view rest = words.substr(word.size() + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

// Lets the describer look up macro names by id in the device's macro list. It keeps a reference,
// so the list must outlive it, as it does for the locals in DescribeText.
class MacroNames final : public assign::MacroNameSource {
 public:
  explicit MacroNames(const std::vector<DeviceMacroRef>& macros) : macros_(macros) {}
  std::optional<std::string> MacroName(int key) override {
    for (const auto& macro : macros_) {
      if (macro.id == key) return macro.name;
    }
    return std::nullopt;
  }

 private:
  const std::vector<DeviceMacroRef>& macros_;
};

// Reads `count` comma-separated decimal bytes with nothing else around them; for example,
// "3,1,0,0" gives type 3 and parameters 1, 0, 0. For K58, with a count of 1, the other bytes stay
// 0.
std::optional<KeyFunction> ParseRaw(std::string_view text, int count) {
  std::uint8_t bytes[kRawBytesMouse] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < count; ++i) {
    unsigned value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    // A from_chars failure or a value above 255 refuses the text; a leading space or sign also
    // makes from_chars fail.
    if (error != std::errc() || value > 255) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(value);
    at = next;
    if (i + 1 < count) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
  }
  // Text after the last expected byte refuses, as in "1,2,3,4,5".
  if (at != end) return std::nullopt;
  return KeyFunction{bytes[0], bytes[1], bytes[2], bytes[3]};
}

}  // namespace

FunctionWords::FunctionWords(DeviceFamily family, assign::TextLookup texts, bool strip_model,
                             std::vector<config::FireSlot> fire_slots,
                             std::vector<DeviceMacroRef> macros, std::vector<std::uint8_t> key_map)
    : family_(family),
      texts_(std::move(texts)),
      strip_model_(strip_model),
      fire_slots_(std::move(fire_slots)),
      macros_(std::move(macros)),
      key_map_(std::move(key_map)) {}

// Decides which functions are written as "macro NAME": K58 codes in the keyboard macro range, 27Q
// stored macros whose Param12 matches a held macro id, and 48xx stored macros other than the
// built-in left-click macro.
bool FunctionWords::IsMacro(const KeyFunction& function) const {
  if (family_ == DeviceFamily::kK58) {
    return function.type >= assign::kKeyboardMacroFirst &&
           function.type < assign::kKeyboardMacroFirst + assign::kKeyboardMacroCount;
  }
  if (assign::Is27Q(family_)) {
    // Only the first play mode, which "macro NAME" gives back, and only macros the memory
    // holds by name (the device's own macro below them has its own text).
    if (function.type != assign::type27q::kStoredMacro) return false;
    for (const auto& macro : macros_) {
      if (macro.id == static_cast<int>(function.Param12())) return true;
    }
    return false;
  }
  return assign::Is48xx(family_) && function.type == assign::type48xx::kStoredMacro &&
         function != assign::BuiltInLeftClickMacro(family_, strip_model_);
}

// K58 key codes are described through the key map with the QWERTY layout; mouse functions go
// through the full describer context.
std::string FunctionWords::DescribeText(const KeyFunction& function) const {
  if (family_ == DeviceFamily::kK58) {
    MacroNames macros(macros_);
    return assign::DescribeKeyboardKeyCode(function.type, key_map_, assign::KeyboardLayout::kQwerty,
                                           &macros)
        .text;
  }
  // Describing teaches fire slots; a copy keeps the device's own slots untouched.
  std::vector<config::FireSlot> slots = fire_slots_;
  MacroNames macros(macros_);
  assign::DescribeContext context;
  context.texts = texts_;
  context.fire_slots = slots;
  context.macros = &macros;
  context.strip_model = strip_model_;
  return assign::DescribeKeyFunction(family_, function, context);
}

// Chooses the words in order. A stored macro gets "macro " plus its description. Otherwise the
// description is used if parsing it gives back this same function. Failing both, the raw bytes are
// used, such as "raw 3,1,0,0", or "raw 3" for K58.
std::string FunctionWords::Describe(const KeyFunction& function) const {
  const bool stored_macro = IsMacro(function);
  const std::string text = DescribeText(function);
  if (stored_macro && !text.empty()) return std::string(kMacroWord) + " " + text;
  // A name that parses back to another function would not survive a round trip.
  if (!text.empty() && !stored_macro) {
    const ParsedFunction back = Parse(text);
    if (back.function && *back.function == function) return text;
  }
  std::string raw = std::string(kRawWord) + " " + std::to_string(function.type);
  if (family_ == DeviceFamily::kK58) return raw;
  return raw + "," + std::to_string(function.param1) + "," + std::to_string(function.param2) + "," +
         std::to_string(function.param3);
}

// Built on first use and cached in named_, which is why the const method can fill it. Building
// describes up to 32 × 256 type and parameter pairs plus the consumer usages, so it runs once per
// object.
const std::vector<FunctionWords::Named>& FunctionWords::Table() const {
  if (!named_) {
    named_.emplace();
    CollectCandidates(*named_);
  }
  return *named_;
}

void FunctionWords::Collect(const KeyFunction& candidate, std::vector<Named>& table) const {
  std::string text = DescribeText(candidate);
  // Candidates without any text are left out of the table.
  if (!text.empty()) table.push_back({std::move(text), candidate});
}

void FunctionWords::CollectCandidates(std::vector<Named>& table) const {
  if (family_ == DeviceFamily::kK58) {
    for (int code = 0; code < kByteValues; ++code) {
      const KeyFunction candidate{static_cast<std::uint8_t>(code), 0, 0, 0};
      if (!IsMacro(candidate)) Collect(candidate, table);  // macros go by "macro NAME"
    }
  } else if (assign::Is48xx(family_) || assign::Is27Q(family_)) {
    CollectMouseCandidates(table);
  }
  // The first function of a name wins.
  std::unordered_set<std::string> seen;
  // Names are compared folded, so names that differ only in case or spacing keep the first
  // function. Candidate order therefore decides which function a name parses to.
  std::erase_if(table,
                [&seen](const Named& named) { return !seen.insert(Fold(named.name)).second; });
}

void FunctionWords::CollectMouseCandidates(std::vector<Named>& table) const {
  // Tries each type below kTypeCount with every first parameter 0-255 and the other parameters 0.
  for (int type = 0; type < kTypeCount; ++type) {
    if (BuiltElsewhere(family_, static_cast<std::uint8_t>(type))) continue;
    for (int param1 = 0; param1 < kByteValues; ++param1) {
      Collect({static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(param1), 0, 0}, table);
    }
  }
  for (unsigned usage = 0; usage < kConsumerUsages; ++usage) {
    // Only usages that have a text id are tried.
    if (assign::ConsumerUsageTextId(usage).empty()) continue;
    Collect({assign::type48xx::kConsumer, static_cast<std::uint8_t>(usage >> 8),
             static_cast<std::uint8_t>(usage & 0xFF), 0},
            table);
  }
  if (assign::Is48xx(family_)) {
    // A rapid-fire button carries its slot's count and interval, as the fire update writes it.
    for (const auto& slot : fire_slots_) {
      // count_minus_one fills the low nibble, the rapid-fire and continuous bits are added on top,
      // and the interval is split big-endian into param2 and param3. For example, count_minus_one
      // 4, continuous, interval 300 gives 0x94, 0x01, 0x2C.
      const auto count = static_cast<std::uint8_t>(slot.count_minus_one & 0x0F);
      const std::uint8_t continuous = slot.continuous ? kRapidContinuousBit : 0;
      Collect({assign::type48xx::kRapidFire,
               static_cast<std::uint8_t>(count | kRapidFireBit | continuous),
               static_cast<std::uint8_t>((slot.interval >> 8) & 0xFF),
               static_cast<std::uint8_t>(slot.interval & 0xFF)},
              table);
    }
    // The built-in left-click macro gets its table name here, because IsMacro keeps it out of
    // "macro NAME".
    Collect(assign::BuiltInLeftClickMacro(family_, strip_model_), table);
  }
}

std::vector<std::string> FunctionWords::Names() const {
  std::vector<std::string> names;
  for (const auto& named : Table()) names.push_back(named.name);
  return names;
}

// A linear search over folded forms, so "Left  BUTTON" finds "left button".
std::optional<KeyFunction> FunctionWords::FindName(std::string_view words) const {
  const std::string folded = Fold(words);
  for (const auto& named : Table()) {
    if (Fold(named.name) == folded) return named.function;
  }
  return std::nullopt;
}

std::optional<KeyFunction> FunctionWords::ParseKeys(std::string_view words) const {
  // A keyboard key plays one code of the key map; its names are in the table.
  if (family_ == DeviceFamily::kK58) return FindName(words);
  constexpr std::pair<assign::ModifierMask, std::string_view> kModifiers[] = {
      {assign::modifier::kCtrl, "ctrl"},
      {assign::modifier::kShift, "shift"},
      {assign::modifier::kAlt, "alt"},
      {assign::modifier::kWin, "win"},
  };
  const int max_keys = assign::Is48xx(family_) ? kMaxKeysPerFunction48xx : 1;
  assign::ModifierMask mask = 0;
  std::vector<assign::KeyCode> keys;
  std::size_t start = 0;
  // Splits on '+', searching from start + 1 so that a part may itself begin with '+'. For example,
  // "Ctrl++" gives the parts "Ctrl" and "+".
  while (start <= words.size()) {
    std::size_t plus = words.find('+', start + 1);  // "+" alone may be a key name
    if (plus == std::string_view::npos) plus = words.size();
    const std::string_view part = words.substr(start, plus - start);
    const std::string folded = Fold(part);
    const bool last = plus == words.size();
    const auto modifier = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                       [&](const auto& m) { return m.second == folded; });
    // Modifiers count only before the first key, so in "A+Ctrl" the word Ctrl is looked up as a
    // key name.
    if (modifier != std::end(kModifiers) && keys.empty()) {
      mask |= modifier->first;
    } else {
      const auto code = assign::KeyCodeFromName(part, assign::KeyboardLayout::kQwerty);
      // A key code of 0, an unknown name, or a key beyond the family's limit (two for 48xx, one
      // otherwise) refuses the whole combination.
      if (!code || *code == 0 || static_cast<int>(keys.size()) >= max_keys) return std::nullopt;
      keys.push_back(*code);
    }
    start = plus + 1;
    if (last) break;
  }
  // A bare modifier such as "ctrl" is accepted without any key; empty input is refused.
  if (mask == 0 && keys.empty()) return std::nullopt;
  // For the mouse families the type is type48xx::kKeyboard, and param1 holds the modifier mask.
  KeyFunction function{assign::type48xx::kKeyboard, mask, 0, 0};
  if (!keys.empty()) function.param2 = keys[0];
  if (keys.size() > 1) function.param3 = keys[1];
  return function;
}

std::optional<KeyFunction> FunctionWords::ParseMacro(std::string_view name) const {
  if (!HasMacroWords()) return std::nullopt;
  const std::string folded = Fold(name);
  for (const auto& macro : macros_) {
    // Names are compared folded, and the first macro whose name matches wins.
    if (Fold(macro.name) != folded) continue;
    if (family_ == DeviceFamily::kK58) {
      return KeyFunction{static_cast<std::uint8_t>(assign::kKeyboardMacroFirst + macro.id), 0, 0,
                         0};
    }
    // 48xx: the macro's id; 27Q families: its address in the macro memory.
    const std::uint8_t type =
        assign::Is27Q(family_) ? assign::type27q::kStoredMacro : assign::type48xx::kStoredMacro;
    // The id is split big-endian into param1 and param2; for example, id 0x0123 gives 0x01 and
    // 0x23.
    return KeyFunction{type, static_cast<std::uint8_t>(macro.id >> 8),
                       static_cast<std::uint8_t>(macro.id & 0xFF), 0};
  }
  return std::nullopt;
}

// Lists every form this device accepts: the table's names, then the key and mouse forms for the
// mouse families, the held macro names when the family has macro words, and the raw form.
std::string FunctionWords::Refusal(std::string_view words) const {
  std::string text = "unknown function \"" + std::string(words) + "\"; accepted: ";
  for (const auto& named : Table()) text += "\"" + named.name + "\", ";
  if (family_ != DeviceFamily::kK58) {
    text += "key KEYS (e.g. key Ctrl+Shift+A), mouse left|right|middle|back|forward, ";
  }
  if (HasMacroWords()) {
    text += "macro NAME (";
    if (macros_.empty()) text += "the device holds no macros";
    for (std::size_t i = 0; i < macros_.size(); ++i) {
      text += (i ? ", " : "") + macros_[i].name;
    }
    text += "), ";
  }
  text += family_ == DeviceFamily::kK58 ? "raw CODE" : "raw T,P1,P2,P3";
  return text;
}

// A leading keyword ("macro", "raw", "key" or "mouse") decides the parser, and when that parser
// fails no other form is tried. Plain words are tried as a table name first and then as a key
// combination.
ParsedFunction FunctionWords::Parse(std::string_view words) const {
  while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
  while (!words.empty() && words.back() == ' ') words.remove_suffix(1);
  if (words.empty()) return {std::nullopt, Refusal(words)};
  if (const auto rest = After(words, kMacroWord)) {
    if (auto function = ParseMacro(*rest)) return {function, {}};
    return {std::nullopt, Refusal(words)};
  }
  if (const auto rest = After(words, kRawWord)) {
    const bool k58 = family_ == DeviceFamily::kK58;
    if (auto function = ParseRaw(*rest, k58 ? kRawBytesK58 : kRawBytesMouse)) {
      return {function, {}};
    }
    // A malformed raw form gets its own usage text rather than the full list of accepted words.
    return {std::nullopt, k58 ? "raw takes one code 0-255: raw CODE"
                              : "raw takes four bytes 0-255: raw T,P1,P2,P3"};
  }
  if (const auto rest = After(words, kKeyWord)) {
    if (auto function = ParseKeys(*rest)) return {function, {}};
    return {std::nullopt, Refusal(words)};
  }
  if (const auto rest = After(words, kMouseWord)) {
    const std::string button = std::string(*rest) + " " + std::string(kButtonWord);
    // "mouse left" first tries "left button", then "left" on its own.
    if (auto function = FindName(button)) return {function, {}};
    if (auto function = FindName(*rest)) return {function, {}};
    return {std::nullopt, Refusal(words)};
  }
  if (auto function = FindName(words)) return {function, {}};
  if (auto function = ParseKeys(words)) return {function, {}};
  return {std::nullopt, Refusal(words)};
}

}  // namespace korvane::ctl
