// Export and import of macro files, checked before the lists change.
#include "pages/macro/MacroFileTransfer.h"

#include <algorithm>

#include "macros/MacroCodec.h"
#include "macros/MacroFamilyLayout.h"
#include "macros/MacroFileIo.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroNameCodec.h"
#include "macros/MacroNames.h"
#include "macros/MacroRecords.h"

namespace korvane::pages::macro {
namespace {

namespace fs = std::filesystem;

// The mark joins a name and its number, so "Name" becomes "Name~2".
constexpr std::string_view kSuffixMark = "~";
// Once numbers 2 to 9999 are all refused, DistinctName returns the name unchanged.
constexpr int kMaxSuffix = 9999;

std::string NotMacroFile(const fs::path& path) {
  return "\"" + path.filename().string() +
         "\" is not a macro file of this device; nothing was imported.";
}

// `text` without its last UTF-8 character.
std::string DropLastCharacter(std::string text) {
  // Pops continuation bytes (10xxxxxx) up to and including the lead byte. For "aé" (bytes 'a',
  // 0xC3, 0xA9) it pops 0xA9, then 0xC3, and stops, leaving "a". Empty text stays empty.
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) break;  // reached the lead byte of the character
  }
  return text;
}

}  // namespace

MacroFileTransfer::MacroFileTransfer(assign::DeviceFamily family, bool folder_panel)
    : family_(family), folder_panel_(folder_panel) {}

bool MacroFileTransfer::ExportAll(std::span<const macros::MacroEntryPtr> entries,
                                  const fs::path& path) const {
  const macros::MacroFamilyLayout& layout = macros::LayoutOf(family_);
  return macros::SaveMacroFile(entries, path, {}, layout.data_size, layout.name_size, false, {});
}

bool MacroFileTransfer::ExportOne(const macros::MacroEntry& entry, const fs::path& path) const {
  const macros::MacroFamilyLayout& layout = macros::LayoutOf(family_);
  return macros::ExportMacro(entry, layout.data_size, layout.name_size, path);
}

MacroFileTransfer::ImportError MacroFileTransfer::ReadChecked(
    const fs::path& path, std::vector<macros::MacroEntryPtr>& out) const {
  const auto bytes = macros::ReadFileBytes(path);
  if (!bytes)
    return "\"" + path.filename().string() + "\" could not be read; nothing was imported.";
  // Every record of the family takes this many bytes. With 100-byte records, a 250-byte file is
  // refused.
  const std::size_t record = macros::LayoutOf(family_).record_size();
  // Only whole records of this family: anything else is damaged or another device's.
  // A longer file than the read limit would be cut: refuse it rather than import part of it.
  std::error_code error;
  // If the size on disk differs from the bytes read, the read was cut short. A failed size query
  // is refused the same way.
  const auto size = fs::file_size(path, error);
  if (error || size != bytes->size() || bytes->empty() || bytes->size() % record != 0)
    return NotMacroFile(path);
  out = macros::DecodeFamilyRecords(family_, *bytes);
  if (out.empty()) return NotMacroFile(path);
  for (const macros::MacroEntryPtr& entry : out) {
    if (entry->data.empty()) return NotMacroFile(path);  // no terminator: cut or foreign
  }
  return {};
}

MacroFileTransfer::ImportError MacroFileTransfer::ImportAll(
    const fs::path& path, std::vector<macros::MacroEntryPtr>& list) const {
  std::vector<macros::MacroEntryPtr> read;
  if (ImportError error = ReadChecked(path, read); !error.empty()) return error;
  // Names are made distinct only among the file's own records, because the list is replaced. Two
  // records named "A" become "A" and "A~2".
  std::vector<macros::MacroEntryPtr> kept;
  for (const macros::MacroEntryPtr& entry : read) {
    entry->name = DistinctName(entry->name, [&kept](std::string_view name) {
      return std::any_of(kept.begin(), kept.end(), [&](const macros::MacroEntryPtr& e) {
        return macros::SameMacroName(e->name, name);
      });
    });
    kept.push_back(entry);
  }
  // `list` changes only after every record has passed the check.
  list = std::move(kept);
  return {};
}

MacroFileTransfer::ImportError MacroFileTransfer::ImportOne(
    const fs::path& path, std::vector<macros::MacroEntryPtr>& target, const NameTaken& taken,
    macros::MacroEntryPtr* added) const {
  std::vector<macros::MacroEntryPtr> read;
  if (ImportError error = ReadChecked(path, read); !error.empty()) return error;
  const macros::MacroFamilyLayout& layout = macros::LayoutOf(family_);
  // The folder panel imports with the 48xx folder encoding whatever the family is.
  const macros::ImportEncoding kind =
      folder_panel_ ? macros::ImportEncoding::k48xxFolder : macros::ImportEncodingOf(family_);
  std::vector<macros::MacroEntryPtr> one;
  // The first record is the one imported: without a name it would vanish at the next start.
  if (!macros::ImportMacro(path, one, layout.data_size, layout.name_size, kind) || one.empty() ||
      !macros::IsUsableMacroName(one.front()->name))
    return NotMacroFile(path);
  one.front()->name = DistinctName(one.front()->name, taken);
  target.push_back(one.front());
  if (added != nullptr) *added = one.front();
  return {};
}

std::string MacroFileTransfer::DistinctName(const std::string& name, const NameTaken& taken) const {
  // A name that `taken` does not report is kept as it is.
  if (!taken(name)) return name;
  const std::size_t field = macros::LayoutOf(family_).name_size;
  // Text fits when encoding it into the name field and decoding it back returns the same text, so
  // nothing was cut off.
  const auto fits = [field](const std::string& text) {
    return macros::DecodeNameField(macros::EncodeNameField(text, field)) == text;
  };
  for (int n = 2; n <= kMaxSuffix; ++n) {
    const std::string suffix = std::string(kSuffixMark) + std::to_string(n);
    std::string base = name;
    while (!base.empty() && !fits(base + suffix)) base = DropLastCharacter(base);
    const std::string candidate = base + suffix;
    // When even the suffix alone does not fit, or the candidate is taken, the loop tries the next
    // number.
    if (fits(candidate) && !taken(candidate)) return candidate;
  }
  return name;
}

}  // namespace korvane::pages::macro
