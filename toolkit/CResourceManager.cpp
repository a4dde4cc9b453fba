// Text table of the resource manager.
#include "toolkit/CResourceManager.h"

#include <pugixml.hpp>

#include <vector>

#include "toolkit/AttributeValue.h"
#include "toolkit/IQueryControlText.h"
#include "toolkit/XmlFile.h"

namespace korvane::toolkit {
namespace {

// Collects every "Text" element with both attributes, anywhere in the document.
void CollectTexts(const pugi::xml_node& node,
                  std::vector<std::pair<std::string, std::string>>& out) {
  // Every element child is searched recursively, so Text elements at any depth, including inside
  // other Text elements, are collected in document order.
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (EqualsNoCase(child.name(), "text")) {
      const char* id = nullptr;
      const char* value = nullptr;
      // Each matching attribute overwrites the last, so with both "ID" and "id" present the later
      // one is used.
      for (pugi::xml_attribute attr : child.attributes()) {
        if (EqualsNoCase(attr.name(), "id")) id = attr.value();
        if (EqualsNoCase(attr.name(), "value")) value = attr.value();
      }
      // A Text element that lacks either attribute is skipped silently.
      if (id != nullptr && value != nullptr) out.emplace_back(id, value);
    }
    CollectTexts(child, out);
  }
}

}  // namespace

// The instance is a function-local static, so it is created on the first call, and the language
// guarantees that creation happens once even if threads race.
CResourceManager& CResourceManager::GetInstance() {
  static CResourceManager instance;
  return instance;
}

// The file is parsed and its texts collected before the lock is taken, so a file that fails to
// load leaves the table untouched and readers wait only for the map assignments.
bool CResourceManager::LoadLanguage(const std::string& path) {
  pugi::xml_document doc;
  if (!LoadXmlFile(doc, NormalizePath(path))) return false;
  std::vector<std::pair<std::string, std::string>> entries;
  CollectTexts(doc, entries);
  std::lock_guard lock(mutex_);
  // If one file repeats an id, the later entry wins, because each assignment replaces the one
  // before.
  for (auto& [id, value] : entries) texts_[id] = value;
  return true;
}

bool CResourceManager::LoadLanguageFromString(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return false;
  std::vector<std::pair<std::string, std::string>> entries;
  CollectTexts(doc, entries);
  std::lock_guard lock(mutex_);
  for (auto& [id, value] : entries) texts_[id] = value;
  return true;
}

void CResourceManager::SetText(const std::string& id, const std::string& value) {
  std::lock_guard lock(mutex_);
  texts_[id] = value;
}

// The lock covers only the table lookup, so the query callback runs unlocked; a callback that
// calls GetText again therefore does not deadlock on the non-recursive mutex.
std::string CResourceManager::GetText(const std::string& id, IQueryControlText* query,
                                      const std::string& type) const {
  {
    std::lock_guard lock(mutex_);
    if (auto it = texts_.find(id); it != texts_.end()) return it->second;
  }
  if (query != nullptr) {
    std::string answer = query->QueryControlText(id, type);
    // An empty answer counts as no answer and falls through to the id. An empty value stored in
    // the table is still returned as it is.
    if (!answer.empty()) return answer;
  }
  return id;
}

bool CResourceManager::HasText(const std::string& id) const {
  std::lock_guard lock(mutex_);
  return texts_.count(id) != 0;
}

void CResourceManager::ResetTextMap() {
  std::lock_guard lock(mutex_);
  texts_.clear();
}

}  // namespace korvane::toolkit
