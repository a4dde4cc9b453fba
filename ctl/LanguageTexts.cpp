// Reading a language file: <Language><Text id="*095" value="Disabled"/>...</Language>.
#include "ctl/LanguageTexts.h"

#include <pugixml.hpp>

#include "platform/ProgramFolders.h"

namespace korvane::ctl {

bool LanguageTexts::Load(const std::filesystem::path& file) {
  texts_.clear();
  pugi::xml_document document;
  if (!document.load_file(file.c_str())) return false;
  for (const pugi::xml_node text : document.child("Language").children("Text")) {
    const char* id = text.attribute("id").value();
    if (id[0] != '\0') texts_[id] = text.attribute("value").value();
  }
  return true;
}

std::filesystem::path LanguageTexts::DefaultFile() {
  return platform::ProgramFolders::Running().ResourceFolder() / "Skin" / "Languages" / "English.xml";
}

assign::TextLookup LanguageTexts::Lookup() const {
  return [this](std::string_view id) {
    const auto found = texts_.find(id);
    return found == texts_.end() ? std::string(id) : found->second;
  };
}

}  // namespace korvane::ctl
