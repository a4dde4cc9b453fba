// Languages of the main window.
#include "shell/LanguageManager.h"

#include <map>
#include <mutex>

#include "platform/PlainFileName.h"
#include "platform/RegularFile.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/XmlFile.h"

namespace korvane::shell {

namespace {

// Process-wide language state; read by other parts from the user interface thread, guarded
// so that a reader on another thread is safe as well.
struct LanguageState {
  // Every read and write of current_name and cached takes this mutex; it is held only while the
  // state itself is touched.
  std::mutex mutex;
  std::string current_name;
  // The transparent comparator lets CachedText find a std::string_view key without building a
  // std::string first.
  std::map<std::string, std::string, std::less<>> cached;
};

// A function-local static is built on first use, and C++ makes that first construction
// thread-safe.
LanguageState& State() {
  static LanguageState state;
  return state;
}

std::string Lookup(const std::string& id) {
  return toolkit::CResourceManager::GetInstance().GetText(id);
}

void SetCurrentName(std::string name) {
  std::lock_guard lock(State().mutex);
  State().current_name = std::move(name);
}

// The lock is held across all five lookups, so a reader waits and then sees a complete set.
// Entries are overwritten and never erased.
void RefreshCachedTexts() {
  std::lock_guard lock(State().mutex);
  for (std::string_view id : kCachedTextIds)
    State().cached[std::string(id)] = Lookup(std::string(id));
}

}  // namespace

std::string LanguageManager::CurrentLanguageName() {
  std::lock_guard lock(State().mutex);
  return State().current_name;
}

std::string LanguageManager::CachedText(std::string_view id) {
  std::lock_guard lock(State().mutex);
  auto it = State().cached.find(id);
  // An id that was never cached comes back as itself; CachedText("*015") before any language is
  // applied returns "*015".
  return it != State().cached.end() ? it->second : std::string(id);
}

// The window title and cached texts are set again even when loading fails, from whatever table is
// in force. The combo follows only a successful load.
bool LanguageManager::ApplyLanguage(const std::string& file_name) {
  const bool loaded = LoadLanguageFile(file_name);
  window_.SetWindowText(Lookup(kWindowTitleTextId));
  RefreshCachedTexts();
  if (loaded) ShowInCombo(file_name);
  Relayout();
  return loaded;
}

bool LanguageManager::LoadLanguageFile(const std::string& file_name) {
  // The name comes from the skin's user data: it names a file inside the language folder,
  // never one elsewhere (no separators, no "..").
  if (!platform::IsPlainFileName(file_name)) return false;
  const std::string path =
      toolkit::CPaintManagerUI::ResolveResourcePath(std::string(kLanguageFolder) + file_name);
  std::string text;
  if (platform::ReadRegularFile(path, toolkit::kMaxXmlFileBytes, &text) !=
      platform::RegularFileStatus::kOk) {
    return false;
  }
  return toolkit::CResourceManager::GetInstance().LoadLanguageFromString(text);
}

void LanguageManager::ShowInCombo(const std::string& file_name) {
  auto* combo =
      toolkit::InterfaceOf<toolkit::CComboUI>(window_.FindControl(kLanguageCombo), "Combo");
  if (combo == nullptr) return;
  // Items are matched by user data and the first match wins. No match leaves the combo as it is.
  for (int i = 0; i < combo->GetCount(); ++i) {
    if (combo->GetItemAt(i)->GetUserData() == file_name) {
      // Shows the language in force; no selection notification, so nothing is applied twice.
      if (combo->GetCurSel() != i) combo->SelectItem(i, false, false);
      return;
    }
  }
}

void LanguageManager::Relayout() {
  // Both the root control and the paint manager are marked for update and repaint, so text whose
  // length changed is laid out again.
  if (auto* root = window_.GetPaintManager().GetRoot()) {
    root->NeedUpdate();
    root->Invalidate();
  }
  window_.GetPaintManager().NeedUpdate();
  window_.GetPaintManager().Invalidate();
}

int LanguageManager::LanguageOptionCount() const {
  auto* control = window_.FindControl(kLanguageOptionContainer);
  auto* container = control != nullptr
                        ? static_cast<toolkit::CContainerUI*>(control->GetInterface("Container"))
                        : nullptr;
  // A missing control, or one that is not a container, counts as zero options.
  return container != nullptr ? container->GetCount() : 0;
}

toolkit::CControlUI* LanguageManager::LanguageOption(int index) const {
  // The index is 1-based, e.g. 3 looks up "language_3".
  return window_.FindControl("language_" + std::to_string(index));
}

// Index 0 is never an option, so callers can test the result with "> 0". The search is linear over
// 1..count.
int LanguageManager::OptionIndexOf(const toolkit::CControlUI* control) const {
  if (control == nullptr) return 0;
  const int count = LanguageOptionCount();
  for (int i = 1; i <= count; ++i) {
    if (LanguageOption(i) == control) return i;
  }
  return 0;
}

void LanguageManager::RecordLanguageFonts() {
  // The set is rebuilt from scratch each time. It holds the font indexes of the option labels,
  // which PropagateFont leaves untouched.
  language_fonts_.clear();
  const int count = LanguageOptionCount();
  for (int i = 1; i <= count; ++i) {
    auto* option = LanguageOption(i);
    auto* label = option != nullptr ? static_cast<toolkit::CLabelUI*>(option->GetInterface("Label"))
                                    : nullptr;
    if (label != nullptr) language_fonts_.insert(label->GetFont());
  }
}

void LanguageManager::ApplyStartLanguage() {
  if (LanguageOptionCount() > 0) {
    if (auto* first = LanguageOption(1)) {
      ApplyLanguage(first->GetUserData());
      // The option's raw text is a text id. It is looked up after the file is applied, so the name
      // comes from the new table.
      SetCurrentName(Lookup(first->GetRawText()));
      window_.SetWindowText(Lookup(kWindowTitleTextId));
    }
  }
  // Runs even when there are no options; the font set is then left empty.
  RecordLanguageFonts();
}

bool LanguageManager::OnOptionClick(int index) {
  // Out-of-range indexes are rejected before any control lookup.
  if (index < 1 || index > LanguageOptionCount()) return false;
  auto* option = LanguageOption(index);
  if (option == nullptr) return false;
  ApplyLanguage(option->GetUserData());
  SetCurrentName(Lookup(option->GetRawText()));
  PropagateFont(*option);
  return true;
}

void LanguageManager::PropagateFont(const toolkit::CControlUI& option) {
  auto* label = static_cast<toolkit::CLabelUI*>(
      const_cast<toolkit::CControlUI&>(option).GetInterface("Label"));
  if (label == nullptr) return;
  toolkit::CPaintManagerUI& pm = window_.GetPaintManager();
  const toolkit::FontInfo* chosen = pm.GetFontInfo(label->GetFont());
  if (chosen == nullptr) return;
  const toolkit::FontInfo font = *chosen;  // the record may be replaced below
  pm.SetDefaultFont(font.face_name, font.size, font.bold, font.underline, font.italic);
  // Fonts of the language options keep their faces, so each option renders its own name.
  for (int id : pm.GetFontIndexes()) {
    if (language_fonts_.count(id) != 0) continue;
    const toolkit::FontInfo* own = pm.GetFontInfo(id);
    if (own == nullptr) continue;
    const toolkit::FontInfo copy = *own;
    // Every other font takes the chosen face but keeps its own size and styles.
    pm.AddFont(id, font.face_name, copy.size, copy.bold, copy.underline, copy.italic);
  }
  Relayout();
}

void LanguageManager::OnComboSelect() {
  auto* combo =
      toolkit::InterfaceOf<toolkit::CComboUI>(window_.FindControl(kLanguageCombo), "Combo");
  if (combo == nullptr) return;
  const int selected = combo->GetCurSel();
  if (selected < 0 || selected >= combo->GetCount()) return;
  toolkit::CControlUI* item = combo->GetItemAt(selected);
  ApplyLanguage(item->GetUserData());
  // Unlike an option click, the item text is stored without a lookup, and no font changes.
  SetCurrentName(item->GetRawText());
  Relayout();
}

}  // namespace korvane::shell
