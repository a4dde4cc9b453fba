// Edit text model: anchor, caret, word boundaries and range replacement on UTF-8 text.
#include "toolkit/EditTextModel.h"

#include <algorithm>

#include "base/Utf8.h"

namespace korvane::toolkit {
namespace {

struct CodeRange {
  uint32_t first;
  uint32_t last;
};

// Code points above ASCII that are spaces, punctuation or symbols rather than letters or
// digits. Everything else above ASCII counts as part of a word, which keeps accented Latin,
// Cyrillic, Greek, CJK and other scripts together without a full Unicode table.
constexpr CodeRange kNonWordRanges[] = {
    {0x0080, 0x00BF},    // C1 controls, no-break space, Latin-1 punctuation and signs
    {0x00D7, 0x00D7},    // multiplication sign
    {0x00F7, 0x00F7},    // division sign
    {0x2000, 0x206F},    // general punctuation and spaces
    {0x20A0, 0x20CF},    // currency signs
    {0x2190, 0x2BFF},    // arrows, maths, technical, box drawing, shapes, dingbats
    {0x3000, 0x303F},    // CJK symbols and punctuation
    {0xFE30, 0xFE4F},    // CJK compatibility forms
    {0xFF00, 0xFF0F},    // full-width punctuation
    {0xFF1A, 0xFF20},    // full-width punctuation
    {0xFF3B, 0xFF40},    // full-width punctuation
    {0xFF5B, 0xFF65},    // full-width punctuation
    {0xFFF0, 0xFFFF},    // specials
    {0x1F000, 0x1FAFF},  // emoji and pictographs
};

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

int EditTextModel::CountChars(std::string_view text) {
  // The first byte always starts a character (as in ByteOffset), so stray continuation bytes
  // at the front still make one character.
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || !IsContinuation(text[i])) ++count;
  }
  return count;
}

size_t EditTextModel::ByteOffset(std::string_view text, int index) {
  size_t pos = 0;
  int count = 0;
  while (pos < text.size() && count < index) {
    ++pos;
    while (pos < text.size() && IsContinuation(text[pos])) ++pos;
    ++count;
  }
  return pos;
}

std::vector<uint32_t> EditTextModel::Decode(std::string_view text) {
  // One value per character as CountChars and ByteOffset see them; a sequence that is cut
  // off or malformed stands for its first byte.
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    size_t end = i + 1;
    while (end < text.size() && IsContinuation(text[end])) ++end;
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead >= 0xF8   ? 0
                       : lead >= 0xF0 ? 4
                       : lead >= 0xE0 ? 3
                       : lead >= 0xC0 ? 2
                                      : 1;
    if (len <= 1 || end - i != len) {
      out.push_back(lead);
    } else {
      uint32_t cp = lead & (0x7F >> len);
      for (size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      out.push_back(cp);
    }
    i = end;
  }
  return out;
}

std::string EditTextModel::Encode(uint32_t cp) {
  std::string out;
  base::AppendUtf8(out, cp);
  return out;
}

bool EditTextModel::IsWordChar(uint32_t cp) {
  if (cp < 0x80) {
    return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  }
  for (const CodeRange& range : kNonWordRanges) {
    if (cp >= range.first && cp <= range.last) return false;
  }
  return true;
}

std::string EditTextModel::SelectedText() const {
  const size_t from = ByteOffset(text_, SelectionStart());
  return text_.substr(from, ByteOffset(text_, SelectionEnd()) - from);
}

void EditTextModel::SetText(std::string text) {
  text_ = std::move(text);
  length_ = CountChars(text_);
  caret_ = anchor_ = length_;
}

void EditTextModel::MoveCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, length_);
  if (!extend) anchor_ = caret_;
}

void EditTextModel::Select(int anchor, int caret) {
  anchor_ = std::clamp(anchor, 0, length_);
  caret_ = std::clamp(caret, 0, length_);
}

int EditTextModel::WordStart(int pos) const {
  if (length_ == 0) return 0;
  pos = std::clamp(pos, 0, length_ - 1);
  const std::vector<uint32_t> cps = Decode(text_);
  if (!IsWordChar(cps[static_cast<size_t>(pos)])) return pos;
  while (pos > 0 && IsWordChar(cps[static_cast<size_t>(pos - 1)])) --pos;
  return pos;
}

int EditTextModel::WordEnd(int pos) const {
  if (length_ == 0) return 0;
  pos = std::clamp(pos, 0, length_ - 1);
  const std::vector<uint32_t> cps = Decode(text_);
  if (!IsWordChar(cps[static_cast<size_t>(pos)])) return pos + 1;
  while (pos < length_ && IsWordChar(cps[static_cast<size_t>(pos)])) ++pos;
  return pos;
}

int EditTextModel::PreviousWordStart(int pos) const {
  pos = std::clamp(pos, 0, length_);
  const std::vector<uint32_t> cps = Decode(text_);
  const auto word = [&](int i) { return IsWordChar(cps[static_cast<size_t>(i)]); };
  while (pos > 0 && !word(pos - 1)) --pos;
  while (pos > 0 && word(pos - 1)) --pos;
  return pos;
}

int EditTextModel::NextWordEnd(int pos) const {
  pos = std::clamp(pos, 0, length_);
  const std::vector<uint32_t> cps = Decode(text_);
  const auto word = [&](int i) { return IsWordChar(cps[static_cast<size_t>(i)]); };
  while (pos < length_ && !word(pos)) ++pos;
  while (pos < length_ && word(pos)) ++pos;
  return pos;
}

void EditTextModel::SelectWordAt(int pos) {
  Select(WordStart(pos), WordEnd(pos));
}

std::string EditTextModel::TextAfterReplace(std::string_view text) const {
  const size_t from = ByteOffset(text_, SelectionStart());
  const size_t to = ByteOffset(text_, SelectionEnd());
  std::string out;
  out.reserve(text_.size() - (to - from) + text.size());
  out.append(text_, 0, from);
  out.append(text);
  out.append(text_, to, std::string::npos);
  return out;
}

void EditTextModel::ReplaceSelection(std::string_view text) {
  const int start = SelectionStart();
  text_ = TextAfterReplace(text);
  length_ = CountChars(text_);
  caret_ = anchor_ = std::min(length_, start + CountChars(text));
}

bool EditTextModel::DeleteBackward() {
  if (!HasSelection()) {
    if (caret_ == 0) return false;
    anchor_ = caret_ - 1;
  }
  ReplaceSelection({});
  return true;
}

bool EditTextModel::DeleteForward() {
  if (!HasSelection()) {
    if (caret_ >= length_) return false;
    anchor_ = caret_ + 1;
  }
  ReplaceSelection({});
  return true;
}

}  // namespace korvane::toolkit
