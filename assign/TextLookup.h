// How the name functions reach the language texts. The application wires the
// toolkit's process-wide text table in (lookup by id, the id itself when missing);
// tests pass a small map. Nothing here depends on the toolkit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvane::assign {

// Text of an id such as "*095". Contract: returns the id itself when the table has
// no entry for it, as the toolkit's lookup does.
using TextLookup = std::function<std::string(std::string_view id)>;

// Resolves `id` through `texts`; without a lookup the id stands for itself.
inline std::string LookupText(const TextLookup& texts, std::string_view id) {
  return texts ? texts(id) : std::string(id);
}

// Which legends the key names follow. Key codes always stand for physical key
// positions; only the names and the virtual-key mapping change.
enum class KeyboardLayout { kQwerty, kAzerty };

// Id of the display name of the language whose keyboard layout is AZERTY.
inline constexpr std::string_view kAzertyLanguageTextId = "*200";

// AZERTY when the current language's display name equals the text of "*200",
// ignoring case. An empty name never selects AZERTY.
KeyboardLayout LayoutForLanguage(const TextLookup& texts, std::string_view language_name);

}  // namespace korvane::assign
