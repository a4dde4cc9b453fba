// The text form of macros: building per family, printing, round trips, and errors
// reported with their line.
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroFileStore.h"
#include "macros/MacroRecords.h"
#include "macros/MacroTextFormat.h"

namespace korvane::macros {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Parses text that must build without error into exactly one macro and returns its data; any other
// macro count gives an empty vector, which fails the caller's comparison.
Bytes Only(DeviceFamily family, std::string_view text) {
  const MacroTextResult r = ParseMacroText(family, text);
  // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value; the
  // message shows the parser's error.
  EXPECT_FALSE(r.error.has_value()) << (r.error ? r.error->message : "");
  if (r.macros.size() != 1) return {};
  return r.macros[0].data;
}

// Each case compares the bytes built for one family with a fixed encoding, so a change in any
// family's encoding shows as a mismatch.
TEST(TextFormat_Build, EncodesPerFamily) {
  EXPECT_EQ(Only(DeviceFamily::k4820,
                 "macro \"M1\"\n  loop 1\n  press key A\n  pause 50\n  release key A\n"),
            (Bytes{0xFD, 0x01, 0x82, 0x04, 0xFE, 0x00, 0x32, 0x02, 0x04, 0xFC, 0x00}));
  EXPECT_EQ(Only(DeviceFamily::k4890, "macro \"S\"\nloop stop\nmove 5 -3\npress mouse 5\n"),
            (Bytes{0xFD, 0x80, 0x04, 0x05, 0xFD, 0xB0, 0xFC, 0x00}));
  EXPECT_EQ(Only(DeviceFamily::k4890, "macro \"S\"\nloop stop-any-key\n"),
            (Bytes{0xFD, 0x00, 0xFC, 0x00}));
  EXPECT_EQ(Only(DeviceFamily::k27Q, "macro \"Q\"\nloop 1\nend stop\npress key A\n"),
            (Bytes{0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF}));
  EXPECT_EQ(Only(DeviceFamily::kK58,
                 "macro \"K\"\nend continue\npress mod Shift\nmove 1 -1\npause 300\n"),
            (Bytes{0x08, 0x05, 0xFF, 0x81, 0x02, 0x03, 0x01, 0xFF, 0x04, 0x01, 0x2C, 0x06}));
  // Quoted key names, keys given by number after "#", comment lines and blank lines are all
  // accepted.
  EXPECT_EQ(Only(DeviceFamily::k4820,
                 "macro \"R\"\npress key \"Space bar\"\nrelease key #192\n"
                 "press mod RWin\n# a comment\n\n"),
            (Bytes{0x82, 0x2C, 0x02, 0xC0, 0x81, 0x80, 0xFC, 0x00}));
  EXPECT_EQ(Only(DeviceFamily::k4820, "\xEF\xBB\xBFmacro \"Bom\"\r\n  press key A\r\n"),
            (Bytes{0x82, 0x04, 0xFC, 0x00}))
      << "a byte order mark and Windows line ends are accepted";
}

// A faulty text, the family it is parsed for, the line the error must name and a phrase its
// message must contain.
struct ErrorCase {
  DeviceFamily family;
  const char* text;
  int line;
  const char* contains;
};

TEST(TextFormat_Build, ReportsTheLineOfTheFirstFault) {
  const ErrorCase cases[] = {
      {DeviceFamily::k4820, "macro \"A\"\n  press key Foo\n", 2, "unknown key name"},
      {DeviceFamily::k4820, "press key A\n", 1, "outside a macro block"},
      {DeviceFamily::k4820, "macro \"A\"\n\n  jump 3\n", 3, "unknown word \"jump\""},
      {DeviceFamily::k4820, "macro \"A\"\n  move 5 200\n", 2, "out of range"},
      {DeviceFamily::k4820, "macro \"A\"\n  pause 65535\n", 2, "out of range"},
      {DeviceFamily::k4820, "macro \"A\"\n  pause fast\n", 2, "whole number"},
      {DeviceFamily::k4820, "macro \"A\"\n  loop 0\n", 2, "out of range"},
      {DeviceFamily::k4890, "macro \"A\"\n  loop 127\n", 2, "out of range"},
      {DeviceFamily::k4890, "macro \"A\"\n  loop all\n", 2, "not a loop setting"},
      {DeviceFamily::k4820, "macro \"A\"\n  loop stop\n", 2, "4890 family only"},
      {DeviceFamily::k4820, "macro \"A\"\n  loop 2\n  loop 3\n", 3, "twice"},
      {DeviceFamily::k4820, "macro \"A\"\n  end stop\n", 2, "not a setting of the 48xx"},
      {DeviceFamily::k27Q, "macro \"A\"\n  end later\n", 2, "end stop"},
      {DeviceFamily::k27Q, "macro \"A\"\n  move 1 1\n", 2, "move-x"},
      {DeviceFamily::k27Q, "macro \"A\"\n  pause 2048\n", 2, "out of range"},
      {DeviceFamily::k4820, "macro \"A\"\n  move-x 1\n", 2, "27Q families"},
      {DeviceFamily::kK58, "macro \"A\"\n  press mouse left\n", 2, "mouse buttons"},
      {DeviceFamily::kK58, "macro \"A\"\n  loop 2\n  end stop\n", 3, "either"},
      {DeviceFamily::k4820, "macro \"A\"\n  press mouse 6\n", 2, "unknown mouse button"},
      {DeviceFamily::k4820, "macro \"A\"\n  press mod Hyper\n", 2, "unknown modifier"},
      {DeviceFamily::k4820, "macro \"A\"\n  press key #256\n", 2, "out of range"},
      {DeviceFamily::k4820, "macro \"A\"\n  press key Space bar\n", 2, "quote names"},
      {DeviceFamily::k4820, "macro \"A\"\n  press button A\n", 2, "expected key, mod or mouse"},
      {DeviceFamily::k4820, "macro A\n", 1, "double quotes"},
      {DeviceFamily::k4820, "macro \"A\n", 1, "closing quote"},
      {DeviceFamily::k4820, "macro \"\"\n", 1, "empty"},
      {DeviceFamily::k4820, "macro \"ABCDEFGHI\"\n", 1, "longer than the 8 characters"},
      {DeviceFamily::k27Q, "macro \"ABCDEFGHIJKLMNOPQ\"\n", 1, "longer than the 16"},
  };
  for (const auto& c : cases) {
    const MacroTextResult r = ParseMacroText(c.family, c.text);
    // ASSERT ends the test at the first case that builds cleanly, because r.error is dereferenced
    // on the next lines.
    ASSERT_TRUE(r.error.has_value()) << c.text;
    EXPECT_EQ(r.error->line, c.line) << c.text;
    EXPECT_NE(r.error->message.find(c.contains), std::string::npos)
        << c.text << " -> " << r.error->message;
    // A fault discards macros already built, not just the faulty one.
    EXPECT_TRUE(r.macros.empty()) << "nothing is produced after a fault";
  }
}

TEST(TextFormat_Build, ReportsAMacroTooLongAtItsFirstLine) {
  std::string text = "macro \"ok\"\npress key A\nmacro \"big\"\n";
  for (int i = 0; i < 80; ++i) text += "pause 10\n";
  // A macro after the faulty one must not hide the error.
  text += "macro \"after\"\n";
  const MacroTextResult r = ParseMacroText(DeviceFamily::k4820, text);
  ASSERT_TRUE(r.error.has_value());
  EXPECT_EQ(r.error->line, 3);
  EXPECT_NE(r.error->message.find("242 bytes"), std::string::npos) << r.error->message;
}

// Each text is already in the printed form, indentation and blank lines between macros included,
// so the output must equal the header followed by the input.
TEST(TextFormat_RoundTrip, ShowThenBuildGivesTheSameText) {
  const std::pair<DeviceFamily, const char*> cases[] = {
      {DeviceFamily::k4820,
       "macro \"Alpha\"\n  loop 3\n  press mod Control\n  press key \"Left Arrow\"\n"
       "  pause 120\n  release key \"Left Arrow\"\n  release mod Control\n"
       "\nmacro \"Q\\\"uote\"\n  loop all\n  press mouse right\n  move -128 127\n"
       "  release mouse right\n  press key #200\n  press key Win\n  press key #152\n"},
      {DeviceFamily::k4870, "macro \"Empty\"\n"},
      {DeviceFamily::k4890,
       "macro \"Any\"\n  loop stop-any-key\n  press mouse 4\n\nmacro \"Stop\"\n  loop stop\n"
       "\nmacro \"Count\"\n  loop 126\n  press mouse middle\n\nmacro \"None\"\n  press key F24\n"},
      {DeviceFamily::k27Q,
       "macro \"Spray\"\n  loop all\n  end stop\n  press mouse left\n  move-x -5\n"
       "  move-y 7\n  pause 48\n  release mouse left\n"},
      {DeviceFamily::k27QDriver, "macro \"D\"\n  loop 254\n  end continue\n  press key Z\n"},
      {DeviceFamily::kK58,
       "macro \"Kb\"\n  loop 2\n  press key A\n  move 3 -4\n  pause 65535\n  release key A\n"
       "\nmacro \"Kc\"\n  end stop\n"},
  };
  for (const auto& [family, body] : cases) {
    const MacroTextResult built = ParseMacroText(family, body);
    // The streamed message is evaluated only when the assertion fails, which is when built.error
    // holds a value.
    ASSERT_FALSE(built.error.has_value()) << body << built.error->message;
    // Through a file, as korvane-macro does.
    std::vector<MacroEntryPtr> entries;
    for (const auto& m : built.macros) entries.push_back(std::make_shared<MacroEntry>(m));
    const MacroFamilyLayout& layout = LayoutOf(family);
    // Encodes the entries into the family's record layout and decodes them again, so the round
    // trip covers the record codec as well as the text.
    const Bytes file = *EncodeMacroRecords(entries, {layout.name_size, layout.data_size});
    const std::string shown = FormatMacroText(family, DecodeFamilyRecords(family, file));
    const std::string header =
        "# korvane-macro, family " + std::string(FamilyCode(family)) + "\n\n";
    EXPECT_EQ(shown, header + body) << FamilyCode(family);
  }
}

TEST(TextFormat_Show, NotesChecksumsAndTrailingBytes) {
  // Differs from the 27Q encoding built above only in its last byte; the printed text must note
  // the checksum mismatch.
  const Bytes bad{0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0x00};
  const std::vector<MacroEntryPtr> entries{MakeMacroEntry("Bad", bad)};
  // {2, 12} gives the counts the notes report: 2 records without a name skipped and 12 trailing
  // bytes.
  const std::string shown = FormatMacroText(DeviceFamily::k27Q, entries, {2, 12});
  EXPECT_NE(shown.find("# the stored checksum does not match"), std::string::npos) << shown;
  EXPECT_NE(shown.find("# 12 bytes after the last whole record ignored"), std::string::npos);
  EXPECT_NE(shown.find("# 2 records without a name skipped"), std::string::npos);
  // The notes are comments: the text builds again.
  EXPECT_FALSE(ParseMacroText(DeviceFamily::k27Q, shown).error.has_value());
}

// Codes match regardless of case, with either an underscore or a hyphen before "driver"; an
// unknown code gives no value.
TEST(TextFormat_Family, ParsesFamilyCodes) {
  EXPECT_EQ(FamilyFromCode("4820"), DeviceFamily::k4820);
  EXPECT_EQ(FamilyFromCode("27q_driver"), DeviceFamily::k27QDriver);
  EXPECT_EQ(FamilyFromCode("27Q-Driver"), DeviceFamily::k27QDriver);
  EXPECT_EQ(FamilyFromCode("k58"), DeviceFamily::kK58);
  EXPECT_FALSE(FamilyFromCode("4830").has_value());
}

}  // namespace
}  // namespace korvane::macros
