// Reading the user's macros where they live, for the macro model run.
#include "tests/reliability/MacroModelState.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "config/KeyboardConfigK58.h"
#include "devsim/core/Hex.h"
#include "devsim/families/MacroMemory27Q.h"
#include "devsim/families/Mouse27QTraits.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec48xx.h"
#include "macros/MacroFamilyLayout.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroNameCodec.h"
#include "pages/CDevicePage.h"
#include "platform/Folders.h"
#include "shell/FamilyRegistry.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CListUI.h"

namespace korvane::reliability {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kStoredMacro48xx = 16;    // key type of a stored macro, param1/2 its id
constexpr int kBuiltInMacro48xx = 255;  // param3 of the built-in left-click macro
constexpr int kStoredMacro27Q[] = {6, 14};
constexpr int kFirstAddress27Q = 256;    // below: the device's own macros
constexpr int kFirstMacroCodeK58 = 192;  // key codes 192..197 play keyboard macros 1..6
// Codes 192 through 197 pass the range check in ReadKeysK58 and 198 does not; the slot is the code
// minus 192, so code 194 reads device["macros"][2].
constexpr std::size_t kKeyboardMacroSlots = 6;
// Bytes of a profile record past this count are ignored, even if the record is longer.
constexpr std::size_t kKeyboardKeys = 104;

std::string CodeOf(const ModelFamily& row) {
  return std::string(shell::InfoOf(row.family).identity.code);
}

// Anything that is not a string, a missing field included, yields empty bytes, so a device without
// macro data reads as having none.
Bytes FromHex(const Json& value) {
  Bytes bytes;
  if (value.is_string()) devsim::FromHex(value.get<std::string>(), &bytes);
  return bytes;
}

// A missing or non-integer field gives the fallback, so a key without a type never matches any
// macro type checked below.
int Int(const Json& value, int fallback = -1) {
  return value.is_number_integer() ? value.get<int>() : fallback;
}

// Only name and data are copied, in list order; each entry is dereferenced, so none may be null.
std::vector<StoredMacro> Macros(const std::vector<macros::MacroEntryPtr>& entries) {
  std::vector<StoredMacro> out;
  for (const auto& entry : entries) out.push_back({entry->name, entry->data});
  return out;
}

// The file store as the next start loads it.
std::vector<StoredMacro> StoredInFile(assign::DeviceFamily family) {
  macros::FileMacroList list;
  const auto& layout = macros::LayoutOf(family);
  macros::LoadFileStore(family, macros::ProgramMacroFolders(), std::string(layout.file_store),
                        false, list);
  return Macros(list.entries);
}

// Every group file of the folder store, in file name order.
std::vector<StoredMacro> StoredInGroups(assign::DeviceFamily family) {
  // Errors go to ec instead of throwing, so a missing folder yields an empty store.
  const fs::path folder =
      platform::AppDataFolderPath() / std::string(macros::LayoutOf(family).folder_store);
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // All paths share one folder, so sorting them orders by file name and makes the result
  // independent of directory iteration order.
  std::sort(files.begin(), files.end());
  std::vector<StoredMacro> out;
  for (const fs::path& file : files) {
    macros::MacroGroupMap groups;
    // A group file that fails to load is skipped without notice; macros within a file follow the
    // iteration order of groups.groups.
    if (!macros::LoadGroupFile(family, file, groups)) continue;
    for (const auto& [key, entries] : groups.groups) {
      for (const StoredMacro& macro : Macros(entries)) out.push_back(macro);
    }
  }
  return out;
}

// Returns what the app shows for the family: the keyboard and 4820 panels read its in-memory macro
// lists, the others read the rows of the named list control.
std::vector<std::string> ListedRows(const ModelFamily& row, testing::AppHarness& app) {
  std::vector<std::string> rows;
  if (row.panel == ModelPanel::kKeyboard) {
    // The manager window lists the keyboard's file store; it is closed between actions.
    for (const auto& entry : macros::FamilyMacros::Of(row.family).file_list.entries)
      rows.push_back(entry->name);
    return rows;
  }
  if (row.panel == ModelPanel::kFolder4820) {
    // The tree holds the macros of the open group only: the groups it is built from.
    for (const auto& [key, entries] : macros::FamilyMacros::Of(row.family).groups.groups) {
      for (const auto& entry : entries) rows.push_back(entry->name);
    }
    return rows;
  }
  toolkit::CControlUI* control = app.Control("Macro_Info_list_" + CodeOf(row));
  // A missing control, or one without a List interface, gives an empty list.
  if (control == nullptr) return rows;
  if (auto* list = static_cast<toolkit::CListUI*>(control->GetInterface("List"))) {
    for (int i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetItemAt(i)->GetText());
  }
  return rows;
}

// Probes profile_key_<code>_1, _2 and so on until a control is absent, so only buttons numbered
// contiguously from 1 are counted.
int ButtonCount(const std::string& code, testing::AppHarness& app) {
  int count = 0;
  while (app.Control("profile_key_" + code + "_" + std::to_string(count + 1)) != nullptr) ++count;
  return count;
}

void ReadButtons48xx(const ModelFamily& row, testing::AppHarness& app, const Json& device,
                     ModelState& state) {
  const std::string code = CodeOf(row);
  const int profile = Int(device["profile"], 0);
  state.profile = profile;
  const Json& keys = device["keys"][profile];
  // One entry per button, bounded by both the buttons shown and the key entries of the active
  // profile.
  const int count = std::min<int>(ButtonCount(code, app), static_cast<int>(keys.size()));
  for (int i = 0; i < count; ++i) {
    ButtonState button;
    button.number = i + 1;
    button.function = keys[i];
    button.shown = app.Text("profile_key_" + code + "_" + std::to_string(i + 1));
    button.plays_macro =
        Int(keys[i][0]) == kStoredMacro48xx && Int(keys[i][3]) != kBuiltInMacro48xx;
    if (button.plays_macro) {
      // The id packs param1 as high byte and param2 as low byte, e.g. 1 and 4 give 260.
      const int id = Int(keys[i][1]) << 8 | Int(keys[i][2]);
      // There is no break, so if several macros share an id the last one's name and data are kept.
      for (const Json& macro : device["macros"]) {
        if (Int(macro["id"]) != id) continue;
        button.macro_found = true;
        button.macro_name = macro.value("name", "");
        button.device_data = FromHex(macro["data"]);
      }
    }
    state.buttons.push_back(std::move(button));
  }
}

void ReadButtons27Q(const ModelFamily& row, testing::AppHarness& app, const Json& device,
                    ModelState& state) {
  const std::string code = CodeOf(row);
  // The plain 27Q family uses Traits27Q and every other family here the driver traits;
  // SameMacroBytes makes the same choice.
  const devsim::Mouse27QTraits& traits =
      row.family == assign::DeviceFamily::k27Q ? devsim::Traits27Q() : devsim::Traits27QDriver();
  const devsim::MacroMemory27Q memory_model(traits);
  Bytes memory = FromHex(device["macro_memory"]);
  // Padded with zeros, or cut, to the model's size so reads at any address stay within the buffer
  // the model expects.
  memory.resize(memory_model.Size(), 0);
  const int profile = Int(device["key_mode"], 0);
  state.profile = profile;
  const Json& keys = device["keys"][profile];
  const int count = std::min<int>(ButtonCount(code, app), static_cast<int>(keys.size()));
  for (int i = 0; i < count; ++i) {
    ButtonState button;
    button.number = i + 1;
    button.function = keys[i];
    button.shown = app.Text("profile_key_" + code + "_" + std::to_string(i + 1));
    const int type = Int(keys[i][0]);
    // Keys 1 and 0 give address 256, the lowest one counted as a stored macro.
    const int address = Int(keys[i][1]) * 256 + Int(keys[i][2]);
    button.plays_macro = std::find(std::begin(kStoredMacro27Q), std::end(kStoredMacro27Q), type) !=
                             std::end(kStoredMacro27Q) &&
                         address >= kFirstAddress27Q;
    if (button.plays_macro) {
      // The buffer holds 34 bytes, but only the first 32 are decoded as the name.
      std::uint8_t name[34] = {};
      Bytes data(traits.macro_data_read_size, 0);
      // Only a result of 0 counts as found; otherwise macro_found stays false and device_data
      // empty.
      if (memory_model.Get(memory, address, name, data.data()) == 0) {
        button.macro_found = true;
        button.macro_name = macros::DecodeNameField(std::span<const std::uint8_t>(name, 32));
        // Trimmed to the macro's own length so comparisons do not see the rest of the read.
        data.resize(memory_model.MacroLength(data));
        button.device_data = std::move(data);
      }
    }
    state.buttons.push_back(std::move(button));
  }
}

void ReadKeysK58(const Json& device, ModelState& state) {
  const config::KeyboardConfigK58& store = config::KeyboardConfigK58::Instance();
  const int profile = Int(device["profile_index"], 0);
  state.profile = profile;
  const Bytes record = FromHex(device["profiles"][profile]);
  // Unlike the mouse readers, only keys whose code plays a macro become buttons, numbered by key
  // index plus one.
  for (std::size_t i = 0; i < kKeyboardKeys && i < record.size(); ++i) {
    const int code = record[i];
    if (code < kFirstMacroCodeK58 ||
        code >= kFirstMacroCodeK58 + static_cast<int>(kKeyboardMacroSlots))
      continue;
    ButtonState button;
    button.number = static_cast<int>(i) + 1;
    button.function = Json::array({code});
    button.plays_macro = true;
    const std::size_t slot = static_cast<std::size_t>(code - kFirstMacroCodeK58);
    // A slot past the device's macro list leaves the button not found with no name or data.
    if (slot < device["macros"].size()) {
      const Json& macro = device["macros"][slot];
      button.macro_name = macro.value("name", "");
      button.device_data = FromHex(macro["data"]);
      // An empty slot has neither name nor data.
      button.macro_found = !button.macro_name.empty() || !button.device_data.empty();
    }
    // The shown text comes from the app's key map for the same profile index, looked up by key
    // name; a key absent from the map leaves it empty.
    if (static_cast<std::size_t>(profile) < store.key_maps.size()) {
      const auto key = store.key_maps[profile].find(config::KeyboardKeyName(i));
      if (key != store.key_maps[profile].end()) {
        button.shown = key->second.display_name;
        const auto& list = macros::FamilyMacros::Of(assign::DeviceFamily::kK58).keyboard;
        const int played = key->second.macro_slot;
        // True only when the app maps the key to a macro slot that lies inside the keyboard list
        // and that entry still has an unread slot.
        button.shown_unread =
            key->second.kind == config::KeyboardKeyKind::kMacro && played >= 0 &&
            static_cast<std::size_t>(played) < list.entries().size() &&
            list.UnreadSlot(list.entries()[static_cast<std::size_t>(played)]).has_value();
      }
    }
    state.buttons.push_back(std::move(button));
  }
}

}  // namespace

// Linear search returning the first macro with that name, or nullptr when none matches.
const StoredMacro* ModelState::Find(const std::string& name) const {
  for (const StoredMacro& macro : stored) {
    if (macro.name == name) return &macro;
  }
  return nullptr;
}

// Returns the first button with that number, or nullptr; keyboard numbers can have gaps.
const ButtonState* ModelState::Button(int number) const {
  for (const ButtonState& button : buttons) {
    if (button.number == number) return &button;
  }
  return nullptr;
}

ModelState ReadModelState(const ModelFamily& row, testing::AppHarness& app) {
  ModelState state;
  // The 4820 folder panel reads the group files, every other panel the single file store.
  state.stored =
      row.panel == ModelPanel::kFolder4820 ? StoredInGroups(row.family) : StoredInFile(row.family);
  state.listed = ListedRows(row, app);
  const Json device = app.DeviceState(row.device);
  pages::CDevicePage* page = app.Page(row.family);
  // True only when the family's page exists and reports a nonzero connection.
  state.page_current = page != nullptr && page->Connected() != 0;
  // Each reader also sets state.profile from its own device field.
  switch (row.panel) {
    case ModelPanel::kFile48xx:
    case ModelPanel::kFolder4820:
      ReadButtons48xx(row, app, device, state);
      break;
    case ModelPanel::kFile27Q:
      ReadButtons27Q(row, app, device, state);
      break;
    case ModelPanel::kKeyboard:
      ReadKeysK58(device, state);
      break;
  }
  return state;
}

// Compares macro bytes while ignoring what each family treats as lying outside the macro.
bool SameMacroBytes(assign::DeviceFamily family, const Bytes& a, const Bytes& b) {
  if (assign::Is48xx(family)) return macros::TrimMacroData(a) == macros::TrimMacroData(b);
  if (assign::Is27Q(family)) {
    const devsim::MacroMemory27Q model(
        family == assign::DeviceFamily::k27Q ? devsim::Traits27Q() : devsim::Traits27QDriver());
    const std::size_t la = model.MacroLength(a);
    const std::size_t lb = model.MacroLength(b);
    // Both must have the same MacroLength, and only that many bytes are compared, so differing
    // bytes after the macro do not count.
    return la == lb &&
           std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(la), b.begin());
  }
  // The keyboard keeps the whole field; zeros after the macro are padding.
  Bytes ta = a, tb = b;
  while (!ta.empty() && ta.back() == 0) ta.pop_back();
  while (!tb.empty() && tb.back() == 0) tb.pop_back();
  // Any family neither 48xx nor 27Q takes this path, so {1, 2, 0} equals {1, 2} but not {1, 0, 2}.
  return ta == tb;
}

// Two uppercase digits per byte with no separators, e.g. {0x0A, 0xFF} gives "0AFF".
std::string HexOf(const Bytes& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

}  // namespace korvane::reliability
