// korvane-macro: shows ".hex" macro files as text and builds them from text, for
// users who share macros.
//
//   korvane-macro show  --family F FILE.hex
//   korvane-macro build --family F IN.txt OUT.hex
//
// Exit status: 0 done, 1 the input was refused (nothing written), 2 usage. The help text
// and the manual page come from korvane-macro.usage.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/FamilyNames.h"
#include "base/TerminalText.h"
#include "macros/MacroFileIo.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroRecords.h"
#include "macros/MacroTextFormat.h"
#include "korvane-macro.usage.h"  // generated from korvane-macro.usage

namespace {

using namespace korvane::macros;

// Success returns the literal 0; refusals and usage errors return 1 and 2 as documented.
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// Prints to stderr and returns the usage status, so every bad-argument path ends the same way.
int Usage() {
  std::cerr << korvane::usage::kShortUsage << "families: " << korvane::base::FamilyNameList()
            << " (any case; '-', '_' or a space between the parts)\n";
  return kExitUsage;
}

int Show(DeviceFamily family, const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) {
    std::cerr << path << ": cannot be read\n";
    return kExitRefused;
  }
  const MacroFamilyLayout& layout = LayoutOf(family);
  const std::vector<MacroEntryPtr> macros = DecodeFamilyRecords(family, *bytes);
  MacroFileNotes notes;
  // With a record size of 100 and 350 bytes, 50 trailing bytes and 3 whole records result; if 2
  // macros were decoded, 1 record counts as unnamed.
  notes.trailing_bytes = bytes->size() % layout.record_size();
  notes.unnamed_records = bytes->size() / layout.record_size() - macros.size();
  std::cout << FormatMacroText(family, macros, notes);
  return 0;
}

int Build(DeviceFamily family, const std::string& in_path, const std::string& out_path) {
  // Read in binary so the parser sees the bytes unchanged; it removes a BOM and CRs itself.
  std::ifstream in(in_path, std::ios::binary);
  if (!in) {
    std::cerr << in_path << ": cannot be read\n";
    return kExitRefused;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const MacroTextResult result = ParseMacroText(family, text.str());
  if (result.error) {
    // The message quotes the input, which may hold control characters.
    std::cerr << in_path << ":" << result.error->line << ": "
              << korvane::base::EscapeControlCharacters(result.error->message) << "\n";
    return kExitRefused;
  }
  std::vector<MacroEntryPtr> entries;
  for (const MacroEntry& macro : result.macros)
    entries.push_back(std::make_shared<MacroEntry>(macro));
  const MacroFamilyLayout& layout = LayoutOf(family);
  // Checked before writing, so a refused build leaves no output file.
  if (entries.size() > MaxMacrosPerFile(family)) {
    std::cerr << in_path << ": " << entries.size() << " macros; a file of this family is read back"
              << " with at most " << MaxMacrosPerFile(family) << "\n";
    return kExitRefused;
  }
  // The field sizes come from the family's layout, the same layout the parser checked names and
  // data against.
  if (!SaveMacroFile(entries, out_path, {}, layout.data_size, layout.name_size, false, {})) {
    std::cerr << out_path << ": cannot be written\n";
    return kExitRefused;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments are positional: the command, "--family", the family, then one path for show or two
  // for build. --help and --version count only when given alone.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << korvane::usage::kHelp;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << korvane::usage::kVersion;
    return 0;
  }
  // The size test comes first, so args[1] and args[2] exist when they are read.
  if (args.size() < 4 || args[1] != "--family") return Usage();
  const auto family = FamilyFromCode(args[2]);
  if (!family) {
    std::cerr << "unknown family \"" << args[2] << "\"\n";
    return Usage();
  }
  if (args[0] == "show" && args.size() == 4) return Show(*family, args[3]);
  if (args[0] == "build" && args.size() == 5) return Build(*family, args[3], args[4]);
  return Usage();
}
