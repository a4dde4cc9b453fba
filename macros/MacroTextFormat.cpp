// Text form of macros: tokenizer, line parser and printer.
//
// Index
//   words and values (keys, modifiers, mouse buttons, numbers)
//   tokenizer
//   parser (block state, loop/end lines, step lines, finishing a block)
//   printer
#include "macros/MacroTextFormat.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "assign/KeyCodes.h"
#include "base/TerminalText.h"
#include "assign/MouseButtonNames.h"
#include "macros/MacroCodec.h"
#include "macros/MacroCodec27Q.h"
#include "macros/MacroNameCodec.h"
#include "macros/MacroRowText.h"
#include "macros/MacroStep.h"

namespace korvane::macros {
namespace {

using assign::KeyboardLayout;

// Key names in text files always follow the QWERTY legends: a code stands for a key
// position, and a shared file must not depend on the reader's language.
constexpr KeyboardLayout kTextLayout = KeyboardLayout::kQwerty;

// Shared by MouseStep (parsing, ignoring case) and MouseWord (printing). The values are button
// bits, which are added to the press or release base to form the step code.
constexpr std::pair<std::string_view, std::uint8_t> kMouseWords[] = {
    {"left", assign::mousebit::kLeft},     {"right", assign::mousebit::kRight},
    {"middle", assign::mousebit::kMiddle}, {"4", assign::mousebit::kFourth},
    {"5", assign::mousebit::kFifth},
};

// Matched ignoring case by ModifierStep; the values are the one-bit modifier step values that
// ModifierWord prints back through ModifierStepName.
constexpr std::pair<std::string_view, std::int32_t> kModifierWords[] = {
    {"Control", stepmodifier::kControl}, {"Shift", stepmodifier::kShift},
    {"Alt", stepmodifier::kAlt},         {"LWin", stepmodifier::kLWin},
    {"RWin", stepmodifier::kRWin},
};

// Inclusive bounds checked by Number.
struct Range {
  int min;
  int max;
};
// kSignedByte bounds movements; kRawByte bounds "#N" raw codes.
constexpr Range kSignedByte{-128, 127};
constexpr Range kRawByte{0, 255};

// ASCII case-insensitive compare; the casts to unsigned char keep tolower defined for bytes above
// 127.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Allows a leading '+', which from_chars rejects, and requires the whole word to be used. So
// "12ms", "", "+" and values beyond int all give nothing.
std::optional<int> ParseInt(std::string_view word) {
  int value = 0;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
  return value;
}

// "..." with \" and \\ escapes, and control characters as \xHH: a name read from a downloaded
// file must not reach the terminal as an escape sequence, and Tokenize reads it back.
std::string Quoted(std::string_view text) {
  // Quotes and backslashes are escaped before control characters are. Doing it the other way would
  // double the backslash of each \xHH, and Tokenize would then read it back as literal text.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return base::EscapeControlCharacters(out) + "\"";
}

// Returns -1 for a non-hex character, so callers test for >= 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---- Tokenizer -----------------------------------------------------------------

struct Token {
  std::string text;
  // Set for "..." words. It makes a quoted "all" or "stop" ordinary text rather than a keyword,
  // and lets Line refuse a quoted first word.
  bool quoted = false;
};

// Splits a line into words; "..." is one word with \", \\ and \xHH (one byte) escapes.
std::optional<std::vector<Token>> Tokenize(std::string_view line, std::string& error) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // CR counts as a blank, so files with CRLF line ends tokenize the same as LF files.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    Token token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // Both hex digits must exist before the line's end; "\x1b" adds the single byte 27. An
        // incomplete "\x4" falls to the next branch and keeps the 'x' as text.
        if (d == '\\' && i + 2 < line.size() && line[i] == 'x' && HexDigit(line[i + 1]) >= 0 &&
            HexDigit(line[i + 2]) >= 0) {
          token.text += static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
          i += 3;
          continue;
        }
        if (d == '\\' && i < line.size()) {
          token.text += line[i++];
          continue;
        }
        token.text += d;
      }
      // An unclosed quote refuses the whole text through Line's Fail.
      if (!closed) {
        error = "missing closing quote";
        return std::nullopt;
      }
    } else {
      // An unquoted word runs to the next blank; a quote inside it, as in ab"c, stays part of the
      // word.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// ---- Parser --------------------------------------------------------------------

class TextParser {
 public:
  // layout_ is a reference to what LayoutOf returns and is used until Run ends.
  explicit TextParser(DeviceFamily family) : family_(family), layout_(LayoutOf(family)) {}

  MacroTextResult Run(std::string_view text) {
    // Without this, a file saved with a UTF-8 BOM would start with an unknown word instead of
    // "macro".
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    int line_number = 0;
    std::size_t pos = 0;
    while (pos <= text.size() && !failed_) {
      const std::size_t end = std::min(text.find('\n', pos), text.size());
      ++line_number;
      line_ = line_number;
      Line(text.substr(pos, end - pos));
      if (end == text.size()) break;
      pos = end + 1;
    }
    // Closes the last block. Its own size check may still fail here, reporting the block's macro
    // line.
    if (!failed_) FinishBlock();
    MacroTextResult result;
    // On any failure all macros are dropped, so a refused text produces nothing.
    if (failed_) {
      result.error = MacroTextError{error_line_, error_};
    } else {
      result.macros = std::move(macros_);
    }
    return result;
  }

 private:
  void Fail(std::string message, int line = 0) {
    if (failed_) return;
    failed_ = true;
    error_line_ = line ? line : line_;
    error_ = std::move(message);
  }

  void Line(std::string_view raw) {
    std::size_t first = raw.find_first_not_of(" \t\r");
    // Only a '#' as the first non-blank makes a comment line. A '#' later in a line is part of a
    // word, such as the raw code "#65". Any remaining line has at least one token, so t[0] exists.
    if (first == std::string_view::npos || raw[first] == '#') return;
    std::string tokenize_error;
    auto tokens = Tokenize(raw, tokenize_error);
    if (!tokens) return Fail(tokenize_error);
    const std::vector<Token>& t = *tokens;
    const std::string& word = t[0].text;
    if (t[0].quoted) return Fail("a line must start with a word, not a quoted text");
    // "macro" is taken anywhere, since it also ends the open block; every other word needs an open
    // block.
    if (word == "macro") return MacroLine(t);
    if (!in_block_)
      return Fail("\"" + word + "\" outside a macro block; start one with macro \"NAME\"");
    if (word == "loop") return LoopLine(t);
    if (word == "end") return EndLine(t);
    if (word == "press" || word == "release") return ButtonLine(t, word == "press");
    if (word == "move") return MoveLine(t);
    if (word == "move-x" || word == "move-y") return AxisLine(t, word == "move-x");
    if (word == "pause") return PauseLine(t);
    Fail("unknown word \"" + word + "\"");
  }

  // The count includes the leading word, so "pause 50" has 2 tokens.
  bool ExpectCount(const std::vector<Token>& t, std::size_t n, std::string_view usage) {
    if (t.size() == n) return true;
    Fail("expected: " + std::string(usage));
    return false;
  }

  // Both failures call Fail and return nothing, so callers only need to return.
  std::optional<int> Number(const Token& token, Range range, std::string_view what) {
    const auto value = ParseInt(token.text);
    if (!value) {
      Fail(std::string(what) + " must be a whole number, not \"" + token.text + "\"");
      return std::nullopt;
    }
    if (*value < range.min || *value > range.max) {
      Fail(std::string(what) + " " + token.text + " is out of range " + std::to_string(range.min) +
           " to " + std::to_string(range.max));
      return std::nullopt;
    }
    return value;
  }

  // "#N" names a raw code.
  std::optional<int> RawCode(const Token& token) {
    // A token that is not "#..." gives nothing without failing, so the caller tries names next. A
    // bad "#..." fails inside Number, and callers tell the two cases apart by failed_. A lone "#"
    // is treated as a name.
    if (token.quoted || token.text.size() < 2 || token.text[0] != '#') return std::nullopt;
    return Number(Token{token.text.substr(1), false}, kRawByte, "code");
  }

  void MacroLine(const std::vector<Token>& t) {
    if (!ExpectCount(t, 2, "macro \"NAME\"")) return;
    if (!t[1].quoted) return Fail("the macro name must be in double quotes");
    // The previous block is encoded before this line is checked, so its size fault is reported
    // first and at its own line.
    FinishBlock();
    if (failed_) return;
    const std::string& name = t[1].text;
    if (name.empty()) return Fail("the macro name is empty; files skip macros without a name");
    // Length is counted in UTF-16 units, the unit of the name field, not in UTF-8 bytes.
    if (Utf16Length(name) > layout_.name_units()) {
      return Fail("the macro name \"" + name + "\" is longer than the " +
                  std::to_string(layout_.name_units()) + " characters a " +
                  std::string(assign::FamilyCode(family_)) + " file holds");
    }
    in_block_ = true;
    block_line_ = line_;
    name_ = name;
    steps_ = {};
    // The per-block flags are reset so each macro may give loop and end once.
    loop_set_ = end_set_ = false;
  }

  void LoopLine(const std::vector<Token>& t) {
    if (!ExpectCount(t, 2, "loop N | loop all | loop stop-any-key | loop stop")) return;
    if (loop_set_) return Fail("the loop is given twice in this macro");
    const std::string& w = t[1].text;
    const bool f4890 = family_ == DeviceFamily::k4890;
    const bool k58 = family_ == DeviceFamily::kK58;
    // Keywords count only when unquoted; a quoted "all" reaches the count branch and fails as not
    // a whole number.
    if (!t[1].quoted && w == "all") {
      if (f4890 || k58) return Fail("\"loop all\" is not a loop setting of this family");
      steps_.loop = {LoopMode::kAll, 0};
    } else if (!t[1].quoted && (w == "stop-any-key" || w == "stop")) {
      if (!f4890) return Fail("\"loop " + w + "\" is a loop setting of the 4890 family only");
      steps_.loop = {w == "stop" ? LoopMode::kStop : LoopMode::kStopAnyKey, 0};
    } else {
      // K58 keeps both the loop count and the end setting in steps_.loop, so only one of them can
      // be given.
      if (k58 && end_set_)
        return Fail("the keyboard takes either \"loop N\" or \"end ...\", not both");
      // Counts run from 1 to 126 for 4890 and from 1 to 254 for the other families.
      const auto count = Number(t[1], f4890 ? Range{1, 126} : Range{1, 254}, "loop count");
      if (!count) return;
      steps_.loop = {LoopMode::kCount, *count};
    }
    loop_set_ = true;
  }

  void EndLine(const std::vector<Token>& t) {
    if (!ExpectCount(t, 2, "end stop | end continue")) return;
    if (assign::Is48xx(family_)) return Fail("\"end\" is not a setting of the 48xx families");
    if (end_set_) return Fail("the end setting is given twice in this macro");
    const std::string& w = t[1].text;
    if (t[1].quoted || (w != "stop" && w != "continue")) {
      return Fail("expected \"end stop\" or \"end continue\", not \"end " + w + "\"");
    }
    const bool stop = w == "stop";
    // K58 stores the end as a loop mode (kStop or kContinue); 27Q families store it in steps_.end.
    if (family_ == DeviceFamily::kK58) {
      if (loop_set_) return Fail("the keyboard takes either \"loop N\" or \"end ...\", not both");
      steps_.loop = {stop ? LoopMode::kStop : LoopMode::kContinue, 0};
    } else {
      steps_.end = stop ? EndMode::kStop : EndMode::kContinue;
    }
    end_set_ = true;
  }

  // Dispatches on the second word, compared case-sensitively whether quoted or not.
  void ButtonLine(const std::vector<Token>& t, bool press) {
    const std::string verb = press ? "press" : "release";
    if (t.size() < 2) return Fail("expected: " + verb + " key|mod|mouse NAME");
    const std::string& kind = t[1].text;
    if (kind == "key") return KeyStep(t, press);
    if (kind == "mod") return ModifierStep(t, press);
    if (kind == "mouse") return MouseStep(t, press);
    Fail("unknown word \"" + kind + "\" after " + verb + "; expected key, mod or mouse");
  }

  void KeyStep(const std::vector<Token>& t, bool press) {
    if (!ExpectCount(t, 3, "press|release key NAME (quote names with blanks)")) return;
    int code = 0;
    // A "#N" raw code comes first, so any byte from 0 to 255 can be written even when it has no
    // name. Otherwise the name is looked up by its QWERTY legend.
    if (auto raw = RawCode(t[2])) {
      code = *raw;
    } else if (failed_) {
      return;
    } else if (auto named = assign::KeyCodeFromName(t[2].text, kTextLayout)) {
      code = *named;
    } else {
      return Fail("unknown key name \"" + t[2].text + "\"");
    }
    Add(press ? stepcode::kKeyPress : stepcode::kKeyRelease, code);
  }

  void ModifierStep(const std::vector<Token>& t, bool press) {
    if (!ExpectCount(t, 3, "press|release mod Control|Shift|Alt|LWin|RWin")) return;
    // Takes a "#N" raw code first, else one of the five words ignoring case; unlike mouse names, a
    // quoted word is also accepted here.
    std::optional<int> value = RawCode(t[2]);
    if (failed_) return;
    for (const auto& [word, bit] : kModifierWords) {
      if (!value && EqualsIgnoringCase(word, t[2].text)) value = bit;
    }
    if (!value) return Fail("unknown modifier \"" + t[2].text + "\"");
    Add(press ? stepcode::kModifierPress : stepcode::kModifierRelease, *value);
  }

  void MouseStep(const std::vector<Token>& t, bool press) {
    if (!ExpectCount(t, 3, "press|release mouse left|right|middle|4|5")) return;
    if (family_ == DeviceFamily::kK58) {
      return Fail("mouse buttons are not part of the keyboard's macro steps");
    }
    for (const auto& [word, bit] : kMouseWords) {
      if (!t[2].quoted && EqualsIgnoringCase(word, t[2].text)) {
        // The step code and the row value are the same number: the press or release base plus the
        // button bit.
        const int code = (press ? assign::kMousePressBase : assign::kMouseReleaseBase) + bit;
        return Add(static_cast<std::uint8_t>(code), code);
      }
    }
    Fail("unknown mouse button \"" + t[2].text + "\"");
  }

  // 27Q families are refused before the count check, so their error names the right words. K58
  // gets an X row and then a Y row, which PrintRows joins back into one line. Others get one
  // packed row: move 5 -2 gives 0x05FE.
  void MoveLine(const std::vector<Token>& t) {
    if (assign::Is27Q(family_))
      return Fail("27Q families move along one axis: use move-x N or move-y N");
    if (!ExpectCount(t, 3, "move X Y")) return;
    const auto x = Number(t[1], kSignedByte, "movement");
    if (!x) return;
    const auto y = Number(t[2], kSignedByte, "movement");
    if (!y) return;
    if (family_ == DeviceFamily::kK58) {
      Add(stepcode::kMoveX, *x);
      Add(stepcode::kMoveY, *y);
    } else {
      Add(stepcode::kMove, MoveValue(*x, *y));
    }
  }

  void AxisLine(const std::vector<Token>& t, bool x_axis) {
    // Only 27Q families take single-axis words; each gives one row of the matching code.
    if (!assign::Is27Q(family_))
      return Fail("move-x and move-y belong to the 27Q families; use move X Y");
    if (!ExpectCount(t, 2, x_axis ? "move-x N" : "move-y N")) return;
    const auto v = Number(t[1], kSignedByte, "movement");
    if (!v) return;
    Add(x_axis ? stepcode::kMoveX : stepcode::kMoveY, *v);
  }

  void PauseLine(const std::vector<Token>& t) {
    if (!ExpectCount(t, 2, "pause MS")) return;
    // The default range is 0 to 65534. 27Q families are capped at kMaxPauseMs, and K58 allows 0 to
    // 65535.
    Range range{0, 65534};
    if (assign::Is27Q(family_)) range = {0, MacroCodec27Q::kMaxPauseMs};
    if (family_ == DeviceFamily::kK58) range = {0, 65535};
    const auto ms = Number(t[1], range, "pause");
    if (!ms) return;
    Add(stepcode::kPause, *ms);
  }

  // Row texts stay empty; serializing uses only codes and values.
  void Add(std::uint8_t code, int value) { steps_.rows.push_back({code, value, {}}); }

  // Refused when the serializer returns nothing or the data exceeds the family's data field. The
  // error message then says "too many bytes" or gives the actual size.
  void FinishBlock() {
    if (!in_block_) return;
    in_block_ = false;
    auto data = SerializeMacroSteps(family_, steps_);
    if (!data || !FitsDataField(family_, *data)) {
      const std::string size = data ? std::to_string(data->size()) + " bytes" : "too many bytes";
      return Fail("macro \"" + name_ + "\" needs " + size + "; a " +
                      std::string(assign::FamilyCode(family_)) + " macro holds " +
                      std::to_string(layout_.data_size),
                  block_line_);
    }
    macros_.push_back(MacroEntry{name_, std::move(*data), kNotInDevice});
  }

  DeviceFamily family_;
  // Supplies name_units for name checks and data_size for error messages.
  const MacroFamilyLayout& layout_;
  int line_ = 0;
  bool failed_ = false;
  int error_line_ = 0;
  std::string error_;
  // Finished macros, in the order their blocks appear in the text.
  std::vector<MacroEntry> macros_;
  // The block being read.
  bool in_block_ = false;
  // Line of the current block's macro line, used for size errors reported after its last step.
  int block_line_ = 0;
  std::string name_;
  MacroSteps steps_;
  bool loop_set_ = false;
  bool end_set_ = false;
};

// ---- Printer -------------------------------------------------------------------

std::string KeyWord(int code) {
  // A name is used only if it reads back to the same code; otherwise "#N" is used. Names holding a
  // blank, tab, quote or '#' are quoted, since Tokenize splits on blanks and RawCode reads a
  // leading '#'.
  const std::string name = assign::KeyCodeName(static_cast<assign::KeyCode>(code), kTextLayout);
  if (name.empty() || assign::KeyCodeFromName(name, kTextLayout) != code) {
    return "#" + std::to_string(code);
  }
  return name.find_first_of(" \t\"#") == std::string::npos ? name : Quoted(name);
}

std::string ModifierWord(int value) {
  const std::string_view name = ModifierStepName(value);
  // A value outside the table prints as "#N" of its low byte (3 gives "#3"), which ModifierStep
  // reads back as a raw code.
  return name.empty() ? "#" + std::to_string(value & 0xFF) : std::string(name);
}

std::string MouseWord(std::uint8_t code) {
  const std::uint8_t bit = assign::MouseStepCodeBit(code);
  // Returns an empty word for a bit outside the table.
  for (const auto& [word, b] : kMouseWords) {
    if (b == bit) return std::string(word);
  }
  return {};
}

std::string LoopLineText(DeviceFamily family, const LoopSetting& loop) {
  switch (loop.mode) {
    case LoopMode::kCount:
      return "loop " + std::to_string(loop.count);
    case LoopMode::kAll:
      return "loop all";
    case LoopMode::kStopAnyKey:
      return "loop stop-any-key";
    case LoopMode::kStop:
      // K58 keeps its end setting as a loop mode, so kStop prints as an "end" line there; kNone
      // prints no line at all.
      return family == DeviceFamily::kK58 ? "end stop" : "loop stop";
    case LoopMode::kContinue:
      return "end continue";
    case LoopMode::kNone:
      break;
  }
  return {};
}

// Each row becomes one indented line; codes with no text form print nothing.
void PrintRows(DeviceFamily family, const std::vector<MacroStep>& rows, std::string& out) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MacroStep& row = rows[i];
    std::string line;
    switch (row.code) {
      case stepcode::kModifierPress:
        line = "press mod " + ModifierWord(row.value);
        break;
      case stepcode::kModifierRelease:
        line = "release mod " + ModifierWord(row.value);
        break;
      case stepcode::kKeyPress:
        line = "press key " + KeyWord(row.value & 0xFF);
        break;
      case stepcode::kKeyRelease:
        line = "release key " + KeyWord(row.value & 0xFF);
        break;
      case stepcode::kMove:
        line = "move " + std::to_string(MoveX(row.value)) + " " + std::to_string(MoveY(row.value));
        break;
      case stepcode::kPause:
        line = "pause " + std::to_string(row.value);
        break;
      case stepcode::kMoveX:
        if (family == DeviceFamily::kK58) {
          int y = 0;
          // A K58 X row followed by a Y row prints as one "move X Y", undoing MoveLine's split; an
          // X row alone prints with Y 0.
          if (i + 1 < rows.size() && rows[i + 1].code == stepcode::kMoveY) y = rows[++i].value;
          line = "move " + std::to_string(row.value) + " " + std::to_string(y);
        } else {
          line = "move-x " + std::to_string(row.value);
        }
        break;
      case stepcode::kMoveY:
        // A K58 Y row alone prints as "move 0 Y", which parses back into an X row of 0 followed by
        // this Y row.
        line = family == DeviceFamily::kK58 ? "move 0 " + std::to_string(row.value)
                                            : "move-y " + std::to_string(row.value);
        break;
      default:
        if (assign::IsMouseStepCode(row.code)) {
          line =
              std::string(row.code & 0x80 ? "press" : "release") + " mouse " + MouseWord(row.code);
        }
        break;
    }
    if (!line.empty()) out += "  " + line + "\n";
  }
}

}  // namespace

MacroTextResult ParseMacroText(DeviceFamily family, std::string_view text) {
  // A fresh parser per call, so no state carries between texts.
  return TextParser(family).Run(text);
}

std::string FormatMacroText(DeviceFamily family, std::span<const MacroEntryPtr> macros,
                            const MacroFileNotes& notes) {
  // Every macro is printed as a quoted name, an optional loop line and its rows. 27Q families
  // always get an end line and, on a bad checksum, a '#' comment that parsing skips. Null entries
  // are skipped.
  std::string out = "# korvane-macro, family " + std::string(assign::FamilyCode(family)) + "\n";
  for (const MacroEntryPtr& entry : macros) {
    if (!entry) continue;
    out += "\nmacro " + Quoted(entry->name) + "\n";
    const MacroSteps steps = ParseMacroSteps(family, entry->data);
    if (std::string loop = LoopLineText(family, steps.loop); !loop.empty())
      out += "  " + loop + "\n";
    if (assign::Is27Q(family)) {
      const bool driver = family == DeviceFamily::k27QDriver;
      out += steps.end == EndMode::kStop ? "  end stop\n" : "  end continue\n";
      if (!MacroCodec27Q::ChecksumMatches(entry->data, driver)) {
        out += "  # the stored checksum does not match the steps\n";
      }
    }
    PrintRows(family, steps.rows, out);
  }
  // Chooses the singular for 1: "1 byte", "3 bytes".
  auto count = [](std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
  };
  if (notes.unnamed_records > 0) {
    out += "\n# " + count(notes.unnamed_records, "record", "records") + " without a name skipped\n";
  }
  if (notes.trailing_bytes > 0) {
    out += "\n# " + count(notes.trailing_bytes, "byte", "bytes") +
           " after the last whole record ignored\n";
  }
  return out;
}

std::optional<DeviceFamily> FamilyFromCode(std::string_view code) {
  // Defers to the shared parser so every tool accepts the same spellings.
  return assign::ParseDeviceFamily(code);
}

}  // namespace korvane::macros
