// korvane-usagegen: turns one program's usage text (PROGRAM.usage, kept beside the program's
// code) into the header its --help and --version print from and its manual page, so the
// two can never say different things.
//
//   korvane-usagegen USAGE_FILE VERSION HEADER_OUT MANPAGE_OUT
//
// A usage file is plain text. A line in capitals from the list below starts a section;
// '#' starts a comment line. NAME holds "program - summary"; SYNOPSIS holds the usage
// lines as they are printed; DESCRIPTION and SEE ALSO are paragraphs (a blank line between
// two); the other sections are lists: an unindented line is a term (an option, a status,
// a file, a command line), the indented lines below it say what it means.
#include <cctype>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Item {
  std::string term;
  std::vector<std::string> text;
};

struct Section {
  std::string title;
  bool list = false;
  std::vector<std::string> lines;  // verbatim and paragraph sections
  std::vector<Item> items;         // list sections
};

struct Usage {
  std::string program;
  std::string summary;
  std::vector<Section> sections;
  const Section* Find(const std::string& title) const {
    for (const Section& s : sections)
      if (s.title == title) return &s;
    return nullptr;
  }
};

const char* const kListSections[] = {"COMMANDS", "OPTIONS", "EXIT STATUS", "ENVIRONMENT",
                                     "FILES", "EXAMPLES"};
const char* const kTextSections[] = {"NAME", "SYNOPSIS", "DESCRIPTION", "SEE ALSO"};

bool IsOneOf(const std::string& line, const char* const* begin, const char* const* end) {
  for (auto it = begin; it != end; ++it)
    if (line == *it) return true;
  return false;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool Parse(std::istream& in, Usage& usage, std::string& error) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line[0] == '#') continue;
    if (IsOneOf(line, std::begin(kListSections), std::end(kListSections)) ||
        IsOneOf(line, std::begin(kTextSections), std::end(kTextSections))) {
      Section section;
      section.title = line;
      section.list = IsOneOf(line, std::begin(kListSections), std::end(kListSections));
      usage.sections.push_back(section);
      continue;
    }
    if (usage.sections.empty()) {
      if (Trim(line).empty()) continue;
      error = "line " + std::to_string(number) + ": text before the first section";
      return false;
    }
    Section& section = usage.sections.back();
    if (!section.list) {
      section.lines.push_back(section.title == "SYNOPSIS" ? line : Trim(line));
      continue;
    }
    if (Trim(line).empty()) continue;
    if (line[0] != ' ') {
      section.items.push_back({line, {}});
    } else if (section.items.empty()) {
      error = "line " + std::to_string(number) + ": indented text without a term";
      return false;
    } else {
      section.items.back().text.push_back(Trim(line));
    }
  }
  const Section* name = usage.Find("NAME");
  const auto dash = name && !name->lines.empty() ? name->lines[0].find(" - ") : std::string::npos;
  if (dash == std::string::npos) {
    error = "NAME must hold \"program - summary\"";
    return false;
  }
  usage.program = name->lines[0].substr(0, dash);
  usage.summary = name->lines[0].substr(dash + 3);
  if (!usage.Find("SYNOPSIS")) {
    error = "no SYNOPSIS";
    return false;
  }
  return true;
}

// Paragraphs without leading and trailing blank lines, one blank line between two.
std::vector<std::vector<std::string>> Paragraphs(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> paragraphs(1);
  for (const std::string& line : lines) {
    if (line.empty()) {
      if (!paragraphs.back().empty()) paragraphs.emplace_back();
    } else {
      paragraphs.back().push_back(line);
    }
  }
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

std::vector<std::string> SynopsisLines(const Usage& usage) {
  std::vector<std::string> lines;
  for (const std::string& line : usage.Find("SYNOPSIS")->lines)
    if (!Trim(line).empty()) lines.push_back(line);
  return lines;
}

std::string ShortUsage(const Usage& usage) {
  std::string text;
  bool first = true;
  for (const std::string& line : SynopsisLines(usage)) {
    text += (first ? "usage: " : "       ") + line + "\n";
    first = false;
  }
  return text;
}

// One list entry of --help: the term, then its text filled to kHelpWidth from column
// kHelpColumn (on the term's line when the term leaves room).
constexpr std::size_t kHelpColumn = 24;
constexpr std::size_t kHelpWidth = 79;

// The words of `lines` filled to kHelpWidth; the first line continues `first` (a prefix
// already padded), the others start with `indent`.
std::string Fill(const std::vector<std::string>& lines, const std::string& first,
                 const std::string& indent) {
  std::string out;
  std::string line = first;
  bool line_has_text = false;
  for (const std::string& text_line : lines) {
    std::size_t start = 0;
    while (start < text_line.size()) {
      const std::size_t end = std::min(text_line.find(' ', start), text_line.size());
      const std::string word = text_line.substr(start, end - start);
      start = end + 1;
      if (word.empty()) continue;
      if (line_has_text && line.size() + 1 + word.size() > kHelpWidth) {
        out += line + "\n";
        line = indent;
        line_has_text = false;
      }
      if (line_has_text) line += ' ';
      line += word;
      line_has_text = true;
    }
  }
  return line_has_text ? out + line + "\n" : out;
}

// One list entry of --help: the term, then its text from column kHelpColumn (on the term's
// line when the term leaves room).
std::string HelpItem(const Item& item) {
  const std::string term = "  " + item.term;
  const std::string indent(kHelpColumn, ' ');
  if (item.text.empty()) return term + "\n";
  if (term.size() + 2 <= kHelpColumn)
    return Fill(item.text, term + std::string(kHelpColumn - term.size(), ' '), indent);
  return term + "\n" + Fill(item.text, indent, indent);
}

// What --help prints: the usage lines, the summary, the description and every list but the
// examples, in the order of the usage file.
std::string HelpText(const Usage& usage) {
  std::string summary = usage.summary;
  if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
  std::string text = ShortUsage(usage) + "\n" + summary + ".\n";
  for (const Section& section : usage.sections) {
    if (section.title == "DESCRIPTION") {
      for (const auto& paragraph : Paragraphs(section.lines)) text += "\n" + Fill(paragraph, "", "");
    }
    if (!section.list || section.title == "EXAMPLES") continue;
    std::string heading = section.title;
    for (char& c : heading) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    text += "\n" + heading + ":\n";
    for (const Item& item : section.items) text += HelpItem(item);
  }
  return text;
}

// Text for roff: backslashes and hyphens escaped, no line taken for a request.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string ManPage(const Usage& usage, const std::string& version) {
  std::string upper = usage.program;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string page = ".\\\" Generated from " + usage.program +
                     ".usage by korvane-usagegen; edit that file instead.\n";
  page += ".TH \"" + upper + "\" 1 \"\" \"Korvane " + version + "\" \"User Commands\"\n";
  page += ".SH NAME\n" + Roff(usage.program) + " \\- " + Roff(usage.summary) + "\n";
  for (const Section& section : usage.sections) {
    if (section.title == "NAME") continue;
    page += ".SH \"" + section.title + "\"\n";
    if (section.title == "SYNOPSIS") {
      page += ".nf\n";
      for (const std::string& line : SynopsisLines(usage)) page += Roff(line) + "\n";
      page += ".fi\n";
    } else if (!section.list) {
      bool first = true;
      for (const auto& paragraph : Paragraphs(section.lines)) {
        if (!first) page += ".PP\n";
        first = false;
        for (const std::string& line : paragraph) page += Roff(line) + "\n";
      }
    } else {
      for (const Item& item : section.items) {
        page += ".TP\n.B \"" + Roff(item.term) + "\"\n";
        for (const std::string& line : item.text) page += Roff(line) + "\n";
      }
    }
  }
  return page;
}

std::string CString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n\"\n    \""; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string Header(const Usage& usage, const std::string& version) {
  std::string header = "// Generated from " + usage.program +
                       ".usage by korvane-usagegen; edit that file instead.\n"
                       "#pragma once\n\nnamespace korvane::usage {\n\n";
  header += "// What --help prints.\ninline constexpr char kHelp[] =\n    " +
            CString(HelpText(usage)) + ";\n\n";
  header += "// The usage lines, printed after a mistake on the command line.\n"
            "inline constexpr char kShortUsage[] =\n    " +
            CString(ShortUsage(usage)) + ";\n\n";
  header += "// What --version prints.\ninline constexpr char kVersion[] = " +
            CString(usage.program + " (Korvane) " + version + "\n") + ";\n\n";
  header += "}  // namespace korvane::usage\n";
  return header;
}

bool Write(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: korvane-usagegen USAGE_FILE VERSION HEADER_OUT MANPAGE_OUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "korvane-usagegen: cannot read %s\n", argv[1]);
    return 1;
  }
  Usage usage;
  std::string error;
  if (!Parse(in, usage, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!Write(argv[3], Header(usage, argv[2])) || !Write(argv[4], ManPage(usage, argv[2]))) {
    std::fprintf(stderr, "korvane-usagegen: cannot write the output\n");
    return 1;
  }
  return 0;
}
