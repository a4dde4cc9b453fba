// Key name and virtual-key tables, QWERTY with the AZERTY replacements.
#include "assign/KeyCodes.h"

#include <array>
#include <cctype>
#include <utility>

namespace korvane::assign {
namespace {

// The lengths are compared first, so the loop can index both strings. Each char is cast to
// unsigned char before std::tolower, which is undefined for negative values other than EOF.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}

// Names of the QWERTY table, indexed by code; empty entries have no name.
using NameTable = std::array<std::string_view, 256>;

// Built at compile time. Letters A-Z take codes 4-29, and the digits "1" to "9" then "0" take
// codes 30-39. Codes that are never assigned, such as 50, keep an empty name.
constexpr NameTable BuildQwertyNames() {
  NameTable t{};
  constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                           "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                           "S", "T", "U", "V", "W", "X", "Y", "Z"};
  for (int i = 0; i < 26; ++i) t[4 + i] = kLetters[i];
  constexpr std::string_view kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  for (int i = 0; i < 10; ++i) t[30 + i] = kDigits[i];
  t[40] = "Enter";
  t[41] = "Esc";
  t[42] = "Backspace";
  t[43] = "Tab";
  t[44] = "Space bar";
  t[45] = "OEM_Minus";
  t[46] = "OEM_Plus";
  t[47] = "OEM_4";
  t[48] = "OEM_6";
  t[49] = "OEM_5";
  t[51] = "OEM_1";
  t[52] = "OEM_7";
  t[53] = "OEM_3";
  t[54] = "OEM_Comma";
  t[55] = "OEM_Period";
  t[56] = "OEM_2";
  t[57] = "Caps Lock";
  constexpr std::string_view kF[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                     "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                     "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
  // F1-F12 fill codes 58-69. F13-F24 are placed later, at 104-115.
  for (int i = 0; i < 12; ++i) t[58 + i] = kF[i];
  t[70] = "Print Screen";
  t[71] = "Scroll Lock";
  t[72] = "Pause";
  t[73] = "Insert";
  t[74] = "Home";
  t[75] = "Page Up";
  t[76] = "Delete";
  t[77] = "End";
  t[78] = "Page Down";
  t[79] = "Right Arrow";
  t[80] = "Left Arrow";
  t[81] = "Down Arrow";
  t[82] = "Up Arrow";
  t[83] = "Num Lock";
  t[84] = "Divide (numeric pad)";
  t[85] = "Multiply (numeric pad)";
  t[86] = "Subtract (numeric pad)";
  t[87] = "Add (numeric pad)";
  t[88] = "Separator (numeric pad)";
  constexpr std::string_view kPad[] = {"1 (numeric pad)", "2 (numeric pad)", "3 (numeric pad)",
                                       "4 (numeric pad)", "5 (numeric pad)", "6 (numeric pad)",
                                       "7 (numeric pad)", "8 (numeric pad)", "9 (numeric pad)"};
  // Keypad 1-9 take codes 89-97, and keypad 0 follows at 98.
  for (int i = 0; i < 9; ++i) t[89 + i] = kPad[i];
  t[98] = "0 (numeric pad)";
  t[99] = "Decimal (numeric pad)";
  t[101] = "Applications";
  for (int i = 0; i < 12; ++i) t[104 + i] = kF[12 + i];
  t[117] = "Help";
  t[119] = "Select";
  t[126] = "UKB_Fn";
  t[127] = "UKB_LED";
  t[129] = "Left Ctrl";
  t[130] = "Left Shift";
  t[132] = "Left Alt";
  t[136] = "Win";
  t[145] = "Right Ctrl";
  t[146] = "Right Shift";
  t[148] = "Right Alt";
  // Code 152 repeats the name "Win" of code 136. KeyCodeFromName scans upward, so the name "Win"
  // resolves to 136.
  t[152] = "Win";
  t[156] = "Clear";
  return t;
}

// On an AZERTY keyboard the same positions carry other legends.
constexpr std::pair<KeyCode, std::string_view> kAzertyNames[] = {
    {4, "Q"},          {20, "A"},          {26, "Z"},     {29, "W"},     {51, "M"},
    {16, "OEM_COMMA"}, {54, "OEM_Period"}, {55, "OEM_2"}, {52, "OEM_3"}, {56, "OEM_8"},
};

using CodeTable = std::array<KeyCode, 256>;

// Maps a virtual-key number, used as the index, to a key code in the name table. Indices that are
// never assigned stay 0.
constexpr CodeTable BuildQwertyVirtualKeys() {
  CodeTable t{};
  t[8] = 42;
  t[9] = 43;
  t[12] = 156;
  t[13] = 40;
  t[17] = 145;
  t[18] = 226;
  t[19] = 72;
  t[20] = 57;
  t[27] = 41;
  t[32] = 44;
  constexpr KeyCode kNav[] = {75, 78, 77, 74, 80, 82, 79, 81};  // VK 33-40
  // For example, VK 36 maps to code 74, whose name is "Home".
  for (int i = 0; i < 8; ++i) t[33 + i] = kNav[i];
  t[41] = 119;
  t[44] = 70;
  t[45] = 73;
  t[46] = 76;
  t[47] = 117;
  t[48] = 39;
  // VK 49-57 map to codes 30-38, the names "1" to "9". VK 48 was mapped to 39, the name "0", just
  // above.
  for (int i = 1; i <= 9; ++i) t[48 + i] = static_cast<KeyCode>(29 + i);
  // VK 65-90 map to codes 4-29, so VK 65 gives code 4, named "A".
  for (int i = 0; i < 26; ++i) t[65 + i] = static_cast<KeyCode>(4 + i);
  t[91] = 136;
  t[92] = 152;
  t[93] = 101;
  t[96] = 98;
  // VK 97-105 map to the keypad codes 89-97, and VK 96 was mapped to keypad 0 (98).
  for (int i = 1; i <= 9; ++i) t[96 + i] = static_cast<KeyCode>(88 + i);
  constexpr KeyCode kPadOps[] = {85, 87, 88, 86, 99, 84};  // VK 106-111
  for (int i = 0; i < 6; ++i) t[106 + i] = kPadOps[i];
  for (int i = 0; i < 12; ++i) t[112 + i] = static_cast<KeyCode>(58 + i);
  // VK 112-123 give F1-F12 (58-69), and VK 124-135 give F13-F24 (104-115).
  for (int i = 0; i < 12; ++i) t[124 + i] = static_cast<KeyCode>(104 + i);
  t[144] = 83;
  t[145] = 71;
  t[160] = 130;
  t[161] = 146;
  t[162] = 129;
  t[163] = 145;
  constexpr KeyCode kBrowser[] = {202, 203, 205, 204, 200, 206, 201};  // VK 166-172
  for (int i = 0; i < 7; ++i) t[166 + i] = kBrowser[i];
  t[173] = 196;
  t[174] = 198;
  t[175] = 197;
  t[176] = 192;
  t[177] = 193;
  t[178] = 194;
  t[179] = 195;
  t[180] = 199;
  t[181] = 209;
  constexpr KeyCode kOem[] = {51, 46, 54, 45, 55, 56, 53};  // VK 186-192
  for (int i = 0; i < 7; ++i) t[186 + i] = kOem[i];
  t[219] = 47;
  t[220] = 49;
  t[221] = 48;
  t[222] = 52;
  return t;
}

// AZERTY overrides are keyed by virtual key and checked before the QWERTY table. For example, VK
// 65 yields code 20, which the AZERTY name list calls "A".
constexpr std::pair<unsigned, KeyCode> kAzertyVirtualKeys[] = {
    {65, 20},  {81, 4},   {87, 29},  {90, 26},  {77, 51},
    {188, 16}, {190, 54}, {191, 55}, {192, 52}, {223, 56},
};

// Both tables are evaluated once, at compile time.
constexpr NameTable kQwertyNames = BuildQwertyNames();
constexpr CodeTable kQwertyVirtualKeys = BuildQwertyVirtualKeys();

// The AZERTY list is searched first when it applies. Any code it does not cover falls back to the
// QWERTY name.
constexpr std::string_view NameOf(KeyCode code, KeyboardLayout layout) {
  if (layout == KeyboardLayout::kAzerty) {
    for (const auto& [azerty_code, name] : kAzertyNames) {
      if (azerty_code == code) return name;
    }
  }
  return kQwertyNames[code];
}

}  // namespace

KeyboardLayout LayoutForLanguage(const TextLookup& texts, std::string_view language_name) {
  // An empty language name skips the text lookup and means QWERTY.
  if (language_name.empty()) return KeyboardLayout::kQwerty;
  // Only the single language whose text matches this entry, ignoring ASCII case, selects AZERTY.
  const std::string azerty_name = LookupText(texts, kAzertyLanguageTextId);
  return EqualsIgnoringAsciiCase(language_name, azerty_name) ? KeyboardLayout::kAzerty
                                                             : KeyboardLayout::kQwerty;
}

KeyCode VirtualKeyToKeyCode(unsigned virtual_key, KeyboardLayout layout) {
  if (layout == KeyboardLayout::kAzerty) {
    for (const auto& [vk, code] : kAzertyVirtualKeys) {
      if (vk == virtual_key) return code;
    }
  }
  // Values beyond the 256-entry table return keycode::kNone instead of indexing past it.
  if (virtual_key >= kQwertyVirtualKeys.size()) return keycode::kNone;
  return kQwertyVirtualKeys[virtual_key];
}

std::string KeyCodeName(KeyCode code, KeyboardLayout layout) {
  return std::string(NameOf(code, layout));
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name, KeyboardLayout layout) {
  // An empty name is rejected up front; otherwise it would match the first unnamed code in the
  // scan.
  if (name.empty()) return std::nullopt;
  // The scan runs from the lowest code upward, so a name shared by several codes yields the lowest
  // one.
  for (int code = 0; code < 256; ++code) {
    if (EqualsIgnoringAsciiCase(NameOf(static_cast<KeyCode>(code), layout), name)) {
      return static_cast<KeyCode>(code);
    }
  }
  return std::nullopt;
}

// The prefix always follows the fixed order Ctrl, Shift, Alt, Win, whatever the bit order. For
// example, Shift|Ctrl gives "Ctrl+Shift+", and a zero mask gives "".
std::string ModifierPrefix(ModifierMask mask) {
  constexpr std::pair<ModifierMask, std::string_view> kPrefixes[] = {
      {modifier::kCtrl, "Ctrl+"},
      {modifier::kShift, "Shift+"},
      {modifier::kAlt, "Alt+"},
      {modifier::kWin, "Win+"},
  };
  std::string prefix;
  for (const auto& [bit, text] : kPrefixes) {
    if (mask & bit) prefix += text;
  }
  return prefix;
}

}  // namespace korvane::assign
