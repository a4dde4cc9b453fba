// Markup parser: a flat list of runs with the bold and colour state applied to text runs.
#include "toolkit/TextMarkup.h"

#include <cctype>

#include "toolkit/AttributeValue.h"

namespace korvane::toolkit {
namespace {

// Whitespace-separated words. A blank body yields none.
std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < s.size()) {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    size_t end = pos;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    if (end > pos) words.push_back(s.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// Each stack starts with a base entry that is never popped, so back() is always valid.
struct State {
  std::vector<bool> bold{false};
  std::vector<UIColor> color{0};
};

// Applies one tag body (without its brackets). False when the tag is unknown.
bool ApplyTag(std::string_view body, State& state, std::vector<MarkupRun>& runs) {
  const auto words = SplitWords(body);
  if (words.empty()) return false;
  const std::string tag = ToLower(words[0]);
  // {x n} is a gap of n pixels at 100 % scale.
  if (tag == "x" && words.size() == 2) {
    MarkupRun run;
    run.kind = MarkupRunKind::kGap;
    run.gap = ParseInt(words[1]);
    runs.push_back(run);
    return true;
  }
  // {i file [count [index]]}. A count below 1 becomes 1, and an index outside 0..count-1 becomes
  // 0, so {i a.png 4 7} shows frame 0.
  if (tag == "i" && words.size() >= 2) {
    MarkupRun run;
    run.kind = MarkupRunKind::kImage;
    run.image_file = std::string(words[1]);
    run.image_count = words.size() > 2 ? ParseInt(words[2], 1) : 1;
    run.image_index = words.size() > 3 ? ParseInt(words[3], 0) : 0;
    if (run.image_count < 1) run.image_count = 1;
    if (run.image_index < 0 || run.image_index >= run.image_count) run.image_index = 0;
    runs.push_back(run);
    return true;
  }
  // {n} and {b} count only with no extra words. {n 2} is unknown and stays literal text.
  if (tag == "n" && words.size() == 1) {
    MarkupRun run;
    run.kind = MarkupRunKind::kLineBreak;
    runs.push_back(run);
    return true;
  }
  if (tag == "b" && words.size() == 1) {
    state.bold.push_back(true);
    return true;
  }
  // An unmatched {/b} or {/c} leaves the base entry alone and does nothing.
  if (tag == "/b") {
    if (state.bold.size() > 1) state.bold.pop_back();
    return true;
  }
  if (tag == "c" && words.size() == 2) {
    auto color = ParseColor(words[1]);
    // An unparseable colour makes the tag unknown, so it is shown as text.
    if (!color) return false;
    state.color.push_back(*color);
    return true;
  }
  if (tag == "/c") {
    if (state.color.size() > 1) state.color.pop_back();
    return true;
  }
  return false;
}

void AppendText(std::string_view text, const State& state, std::vector<MarkupRun>& runs) {
  if (text.empty()) return;
  // Text with the same bold and colour as the previous text run is merged into it. Runs split by
  // recognised or literal brackets therefore join up again.
  if (!runs.empty() && runs.back().kind == MarkupRunKind::kText &&
      runs.back().bold == state.bold.back() && runs.back().color == state.color.back()) {
    runs.back().text += text;
    return;
  }
  MarkupRun run;
  run.text = std::string(text);
  run.bold = state.bold.back();
  run.color = state.color.back();
  runs.push_back(std::move(run));
}

}  // namespace

std::vector<MarkupRun> TextMarkup::Parse(std::string_view text) {
  std::vector<MarkupRun> runs;
  State state;
  size_t pos = 0;
  while (pos < text.size()) {
    const char open = text[pos];
    if (open == '{' || open == '<') {
      // The closer must match the opener's kind, so "{b>" is not a tag.
      const char close = open == '{' ? '}' : '>';
      const size_t end = text.find(close, pos + 1);
      if (end != std::string_view::npos &&
          ApplyTag(text.substr(pos + 1, end - pos - 1), state, runs)) {
        pos = end + 1;
        continue;
      }
      // For an unknown or unclosed tag only the opening bracket becomes text, and scanning resumes
      // right after it. Tags nested inside are therefore still read, and "{q}" ends up as one text
      // run "{q}".
      AppendText(text.substr(pos, 1), state, runs);
      ++pos;
      continue;
    }
    size_t next = text.find_first_of("{<", pos);
    if (next == std::string_view::npos) next = text.size();
    AppendText(text.substr(pos, next - pos), state, runs);
    pos = next;
  }
  return runs;
}

// Gaps, images and line breaks are dropped, so "a{n}b" gives "ab".
std::string TextMarkup::PlainText(std::string_view text) {
  std::string plain;
  for (const auto& run : Parse(text)) {
    if (run.kind == MarkupRunKind::kText) plain += run.text;
  }
  return plain;
}

}  // namespace korvane::toolkit
