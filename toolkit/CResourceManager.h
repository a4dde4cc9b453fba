// Process-wide resources of the toolkit: the language text table.
//
// A language file holds "Text" elements with "id" and "value" attributes (names compared
// without regard to case). Loading merges into the table: ids of the file replace or add
// entries, all others stay. Lookup: table, then the window's IQueryControlText, then the id.
// Used from the UI thread; the table is guarded anyway so a reader on another thread is safe.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace korvane::toolkit {

class IQueryControlText;

class CResourceManager {
 public:
  static CResourceManager& GetInstance();

  // Merges a language file into the table. False (table unchanged) when the file is missing
  // or not well-formed XML.
  bool LoadLanguage(const std::string& path);
  // Same, from XML text.
  bool LoadLanguageFromString(const std::string& xml);
  void SetText(const std::string& id, const std::string& value);
  // Looks `id` up: table, then `query`, then the id itself.
  std::string GetText(const std::string& id, IQueryControlText* query = nullptr,
                      const std::string& type = {}) const;
  bool HasText(const std::string& id) const;
  void ResetTextMap();

 private:
  CResourceManager() = default;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> texts_;
};

}  // namespace korvane::toolkit
