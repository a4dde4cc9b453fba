// File store, folder store, export and import of ".hex" macro files.
#include "macros/MacroFileStore.h"

#include <algorithm>
#include <cctype>

#include "macros/MacroFileIo.h"
#include "macros/MacroNameCodec.h"
#include "macros/MacroRecords.h"

namespace korvane::macros {
namespace fs = std::filesystem;
namespace {

MacroRecordFormat FormatOf(DeviceFamily family) {
  const MacroFamilyLayout& layout = LayoutOf(family);
  return {layout.name_size, layout.data_size};
}

bool HasHexExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".hex";
}

// The "*.hex" regular files of `dir`, in name order.
std::vector<fs::path> ListHexFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) && HasHexExtension(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<MacroEntryPtr> DecodeFamilyRecords(DeviceFamily family,
                                               std::span<const std::uint8_t> bytes) {
  const MacroRecordFormat format = FormatOf(family);
  const std::size_t count = bytes.size() / format.record_size();
  std::vector<MacroEntryPtr> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto record = bytes.subspan(i * format.record_size(), format.record_size());
    std::string name = DecodeNameField(record.first(format.name_size));
    if (name.empty()) continue;
    entries.push_back(std::make_shared<MacroEntry>(MacroEntry{
        std::move(name), TrimFileData(family, record.subspan(format.name_size)), kNotInDevice}));
  }
  return entries;
}

bool SaveMacroFile(std::span<const MacroEntryPtr> list, const fs::path& file_name,
                   const fs::path& sub_path, std::size_t data_size, std::size_t name_size,
                   bool in_root, const fs::path& root) {
  fs::path path = file_name;
  if (in_root) {
    if (!IsPlainFileName(file_name.string()) || !IsContainedRelativePath(sub_path)) return false;
    path = root / sub_path / file_name;
  }
  if (path.empty()) return false;
  const auto bytes = EncodeMacroRecords(list, {name_size, data_size});
  return WriteFileAtomically(path, bytes);
}

bool LoadFileStore(DeviceFamily family, const MacroFolders& folders, const fs::path& file_name,
                   bool absolute, FileMacroList& list) {
  fs::path path = file_name;
  if (!absolute) {
    if (!IsPlainFileName(file_name.string())) return false;
    std::error_code ec;
    path = folders.data_root / file_name;
    if (!fs::exists(path, ec)) path = folders.program_folder / file_name;
  }
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return false;
  list.entries = DecodeFamilyRecords(family, *bytes);
  return true;
}

bool LoadGroupFile(DeviceFamily family, const fs::path& full_path, MacroGroupMap& groups) {
  const std::string key = full_path.filename().string();
  if (!IsPlainFileName(key)) return false;
  const auto bytes = ReadFileBytes(full_path);
  if (!bytes) return false;
  auto& group = groups.groups[key];
  for (MacroEntryPtr& entry : DecodeFamilyRecords(family, *bytes))
    group.push_back(std::move(entry));
  return true;
}

bool LoadFolderStore(DeviceFamily family, const MacroFolders& folders, std::string_view folder_name,
                     MacroGroupMap& groups) {
  groups.groups.clear();
  if (!IsPlainFileName(folder_name)) return false;
  const fs::path dir = folders.data_root / folder_name;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) {
    for (const fs::path& file : ListHexFiles(dir)) LoadGroupFile(family, file, groups);
    return true;
  }
  const std::vector<fs::path> seeds = ListHexFiles(folders.seed_root / folder_name);
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) return false;
  for (const fs::path& seed : seeds) {
    std::error_code copy_ec;
    fs::copy_file(seed, dir / seed.filename(), fs::copy_options::skip_existing, copy_ec);
    LoadGroupFile(family, seed, groups);
  }
  return true;
}

bool ExportMacro(const MacroEntry& entry, std::size_t data_size, std::size_t name_size,
                 const fs::path& path) {
  return WriteFileAtomically(path, EncodeMacroRecord(entry, {name_size, data_size}));
}

bool ImportMacro(const fs::path& path, std::vector<MacroEntryPtr>& target, std::size_t data_size,
                 std::size_t name_size, ImportEncoding kind) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return false;
  DecodedRecords decoded = DecodeMacroRecords(*bytes, {name_size, data_size});
  if (decoded.records.empty()) return false;
  MacroEntry& first = decoded.records.front();
  if (first.name.empty()) first.name.push_back(' ');  // a macro must have a name
  first.data = TrimImportData(kind, first.data);
  first.id = kNotInDevice;
  target.push_back(std::make_shared<MacroEntry>(std::move(first)));
  return true;
}

bool SaveFileStore(DeviceFamily family, const MacroFolders& folders, const FileMacroList& list) {
  const MacroFamilyLayout& layout = LayoutOf(family);
  return SaveMacroFile(list.entries, fs::path(std::string(layout.file_store)), {}, layout.data_size,
                       layout.name_size, true, folders.data_root);
}

std::optional<fs::path> GroupFilePath(DeviceFamily family, const MacroFolders& folders,
                                      std::string_view group_key) {
  const MacroFamilyLayout& layout = LayoutOf(family);
  if (layout.folder_store.empty() || !IsPlainFileName(group_key)) return std::nullopt;
  return folders.data_root / layout.folder_store / group_key;
}

bool SaveGroupFile(DeviceFamily family, const MacroFolders& folders, const MacroGroupMap& groups,
                   std::string_view group_key) {
  const auto path = GroupFilePath(family, folders, group_key);
  const auto it = groups.groups.find(std::string(group_key));
  if (!path || it == groups.groups.end()) return false;
  const MacroFamilyLayout& layout = LayoutOf(family);
  return SaveMacroFile(it->second, fs::path(std::string(group_key)),
                       fs::path(std::string(layout.folder_store)), layout.data_size,
                       layout.name_size, true, folders.data_root);
}

}  // namespace korvane::macros
