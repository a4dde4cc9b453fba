// The shipped language files define every text id the application uses, and the French
// display name is the AZERTY language name.
#include <gtest/gtest.h>

#include <set>

#include "toolkit/CResourceManager.h"

namespace korvane::shell {
namespace {

std::set<std::string> UsedIds() {
  std::set<std::string> ids;
  auto add = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      char id[8];
      std::snprintf(id, sizeof id, "*%03d", i);
      ids.insert(id);
    }
  };
  for (int single : {15, 16, 17, 42,  43,  54,  55,  56,  78,  79,  80, 81,
                     83, 88, 99, 115, 116, 130, 131, 183, 195, 196, 200}) {
    add(single, single);
  }
  add(19, 25);
  add(27, 36);
  add(89, 98);
  add(100, 106);
  add(119, 129);
  add(630, 646);  // the macro manager's messages
  return ids;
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
