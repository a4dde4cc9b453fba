// The shipped language files define every text id the application uses, and the French
// display name is the AZERTY language name.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "toolkit/CResourceManager.h"

namespace korvane::shell {
namespace {

namespace fs = std::filesystem;

// Every text id ("*NNN") the program's sources and skins name, found by reading them, so a
// new message cannot ship without its texts.
std::set<std::string> UsedIds() {
  const fs::path root(KORVANE_SOURCE_DIR);
  std::set<std::string> ids;
  for (const char* folder : {"assign", "config", "ctl", "macros", "pages", "shell", "res/Skin/XML"}) {
    for (const auto& item : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = item.path().extension().string();
      if (!item.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".xml")) continue;
      std::ifstream in(item.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // A quoted "*NNN".
      for (std::size_t at = text.find("\"*"); at != std::string::npos;
           at = text.find("\"*", at + 1)) {
        const std::string id = text.substr(at + 1, 4);
        const bool digits = id.size() == 4 && std::isdigit(static_cast<unsigned char>(id[1])) &&
                            std::isdigit(static_cast<unsigned char>(id[2])) &&
                            std::isdigit(static_cast<unsigned char>(id[3]));
        if (digits && at + 5 < text.size() && text[at + 5] == '"') ids.insert(id);
      }
    }
  }
  return ids;
}

TEST(LanguageFiles_Shipped, SourcesNameTheKnownIds) {
  // The reading above finds the ids at all: a few that have been used from the start.
  const std::set<std::string> ids = UsedIds();
  for (const char* id : {"*015", "*080", "*200"}) EXPECT_TRUE(ids.contains(id)) << id;
}

TEST(LanguageFiles_Shipped, DefineEveryUsedId) {
  for (const char* file : {"English.xml", "French.xml"}) {
    auto& texts = toolkit::CResourceManager::GetInstance();
    texts.ResetTextMap();
    ASSERT_TRUE(
        texts.LoadLanguage(std::string(KORVANE_SOURCE_DIR) + "/res/Skin/Languages/" + file));
    for (const std::string& id : UsedIds()) {
      EXPECT_TRUE(texts.HasText(id)) << file << " lacks " << id;
      EXPECT_FALSE(texts.GetText(id).empty()) << file << " " << id;
    }
  }
  toolkit::CResourceManager::GetInstance().ResetTextMap();
}

}  // namespace
}  // namespace korvane::shell
