// Reading a language file: <Language><Text id="*095" value="Disabled"/>...</Language>.
#include "ctl/LanguageTexts.h"

#include <pugixml.hpp>

#include "platform/Folders.h"
#include "platform/ProgramFolders.h"
#include "toolkit/XmlFile.h"

namespace korvane::ctl {

bool LanguageTexts::Load(const std::filesystem::path& file) {
  texts_.clear();
  pugi::xml_document document;
  // The window program's checked reader: a regular file of sane size only, so a FIFO or a
  // device named as the language file fails instead of hanging or filling the memory.
  if (!toolkit::LoadXmlFile(document, file.string())) return false;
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
