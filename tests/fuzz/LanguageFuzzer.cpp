// Language files: any text loads into the text table or is refused, leaving the table usable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/CResourceManager.h"
#include "toolkit/TextMarkup.h"

using korvane::toolkit::CResourceManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CResourceManager& resources = CResourceManager::GetInstance();
  resources.ResetTextMap();
  (void)resources.LoadLanguageFromString(text);
  // The texts a window looks up are shown through the markup parser.
  for (const char* id : {"*088", "*015", "*001"}) {
    if (resources.HasText(id)) (void)korvane::toolkit::TextMarkup::Parse(resources.GetText(id));
  }
  return 0;
}
