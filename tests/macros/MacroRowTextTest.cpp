// Step list row texts.
#include <gtest/gtest.h>

#include "macros/MacroRowText.h"

namespace korvane::macros {
namespace {

// The text lookup echoes each id in angle brackets, so an expected string shows which text id a
// row asked for: id "*054" comes back as "<*054>".
RowTextContext Context() {
  RowTextContext context;
  context.texts = [](std::string_view id) { return "<" + std::string(id) + ">"; };
  return context;
}

// Family and step fed to MacroRowText, and the whole string it must return.
struct Case {
  DeviceFamily family;
  MacroStep step;
  const char* text;
};

// Each case holds a step and the exact row text expected for it. The 4820 case with value 3
// expects nothing after the icon, so a value with no name gives an empty label. The K58 cases
// expect the icon path without the "Image\" folder and labels without colons. The last case
// expects an empty string, so a step of that code yields no row at all.
TEST(RowText_Format, GivesIconAndValue) {
  const Case cases[] = {
      {DeviceFamily::k4820, {0x82, 4, {}}, "{x 4}{i Image\\macroicons.png 18 2}{x 4}A"},
      {DeviceFamily::k4820, {0x02, 44, {}}, "{x 4}{i Image\\macroicons.png 18 1}{x 4}Space bar"},
      {DeviceFamily::k4820, {0x81, 1, {}}, "{x 4}{i Image\\macroicons.png 18 2}{x 4}Control"},
      {DeviceFamily::k4820, {0x01, 128, {}}, "{x 4}{i Image\\macroicons.png 18 1}{x 4}RWin"},
      {DeviceFamily::k4820, {0x81, 3, {}}, "{x 4}{i Image\\macroicons.png 18 2}{x 4}"},
      {DeviceFamily::k4820, {0xA1, 0xA1, {}}, "{x 4}{i Image\\macroicons.png 18 2}{x 4}<*054>"},
      {DeviceFamily::k4870, {0x28, 0x28, {}}, "{x 4}{i Image\\macroicons.png 18 1}{x 4}<*078>"},
      {DeviceFamily::k4890, {0xB0, 0xB0, {}}, "{x 4}{i Image\\macroicons.png 18 2}{x 4}<*079>"},
      {DeviceFamily::k4820,
       {0x04, MoveValue(5, -3), {}},
       "{x 4}{i Image\\macroicons.png 18 3}{x 4}X: 5  Y: -3"},
      {DeviceFamily::k4820, {0xFE, 50, {}}, "{x 4}{i Image\\macroicons.png 18 0}{x 4}50 ms"},
      {DeviceFamily::k27Q, {0xFB, -7, {}}, "{x 4}{i Image\\macroicons.png 18 3}{x 4}X: -7"},
      {DeviceFamily::k27QDriver, {0xFA, 9, {}}, "{x 4}{i Image\\macroicons.png 18 3}{x 4}Y: 9"},
      {DeviceFamily::kK58, {0xFB, -7, {}}, "{x 4}{i macroicons.png 18 3}{x 4}X -7"},
      {DeviceFamily::kK58, {0xFA, 9, {}}, "{x 4}{i macroicons.png 18 3}{x 4}Y 9"},
      {DeviceFamily::kK58, {0xFE, 8, {}}, "{x 4}{i macroicons.png 18 0}{x 4}8 ms"},
      {DeviceFamily::k4820, {0xFC, 0, {}}, ""},
  };
  const RowTextContext context = Context();
  for (const auto& c : cases) {
    // All cases share one loop, so the failure message names the family and the step code of the
    // case that failed.
    EXPECT_EQ(MacroRowText(c.family, c.step, context), c.text)
        << FamilyCode(c.family) << " code " << int(c.step.code);
  }
}

TEST(RowText_Format, FolderPanelNamesModifiersFromTheLanguage) {
  RowTextContext context = Context();
  // With this flag set, modifier values are named through the context's text lookup instead of
  // fixed names, so each expected name is a bracketed id.
  context.language_modifier_names = true;
  // The five modifier values, each mapped to its own text id.
  const std::pair<int, const char*> cases[] = {
      {1, "<*015>"}, {2, "<*017>"}, {4, "<*016>"}, {8, "<*195>"}, {128, "<*196>"}};
  for (const auto& [value, name] : cases) {
    EXPECT_EQ(MacroRowText(DeviceFamily::k4820, {0x81, value, {}}, context),
              std::string("{x 4}{i Image\\macroicons.png 18 2}{x 4}") + name);
  }
}

TEST(RowText_Format, AzertyNamesKeys) {
  RowTextContext context = Context();
  // The first test's step names "A" under the default layout; under AZERTY the same key value must
  // be named "Q".
  context.layout = assign::KeyboardLayout::kAzerty;
  EXPECT_EQ(MacroRowText(DeviceFamily::k4820, {0x82, 4, {}}, context),
            "{x 4}{i Image\\macroicons.png 18 2}{x 4}Q");
}

}  // namespace
}  // namespace korvane::macros
