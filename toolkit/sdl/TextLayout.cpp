// Line breaking, ellipsis and alignment of plain text for the SDL canvas.
#include "toolkit/sdl/TextLayout.h"

#include "toolkit/TextStyle.h"

namespace korvane::toolkit::sdl {
namespace {

// Splits on '\n' (a '\r' before it is dropped).
std::vector<std::string_view> SplitParagraphs(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view part =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
    out.push_back(part);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace

size_t TextLayout::CodePointLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t len = 1;
  if (lead >= 0xF0) {
    len = 4;
  } else if (lead >= 0xE0) {
    len = 3;
  } else if (lead >= 0xC0) {
    len = 2;
  }
  if (pos + len > text.size()) return 1;
  for (size_t i = 1; i < len; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

std::string TextLayout::FitWithEllipsis(std::string_view text, int max_width,
                                        const MeasureFn& measure, bool always_mark) {
  if (!always_mark && measure(text) <= max_width) return std::string(text);
  // Code point boundaries, so a cut never splits a character.
  std::vector<size_t> cuts{0};
  for (size_t pos = 0; pos < text.size();) {
    pos += CodePointLength(text, pos);
    cuts.push_back(pos);
  }
  // Binary search for the longest prefix that fits with the ellipsis.
  size_t lo = 0;
  size_t hi = cuts.size() - 1;
  if (always_mark && measure(std::string(text) + std::string(kEllipsis)) <= max_width) lo = hi;
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    std::string candidate(text.substr(0, cuts[mid]));
    candidate += kEllipsis;
    if (measure(candidate) <= max_width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  std::string result(text.substr(0, cuts[lo]));
  result += kEllipsis;
  return result;
}

std::vector<std::string> TextLayout::WrapParagraph(std::string_view paragraph, int max_width,
                                                   const MeasureFn& measure) {
  std::vector<std::string> lines;
  auto trimmed_width = [&](const std::string& s) {
    std::string_view v(s);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return measure(v);
  };
  // A single word wider than the line is broken between characters; the last piece stays
  // open for the words that follow.
  auto break_long = [&](std::string& current) {
    if (max_width <= 0 || trimmed_width(current) <= max_width) return;
    std::string piece;
    for (size_t i = 0; i < current.size();) {
      const size_t len = CodePointLength(current, i);
      std::string next = piece + current.substr(i, len);
      if (!piece.empty() && trimmed_width(next) > max_width) {
        lines.push_back(piece);
        piece = current.substr(i, len);
      } else {
        piece = std::move(next);
      }
      i += len;
    }
    current = std::move(piece);
  };
  std::string current;
  size_t pos = 0;
  while (pos < paragraph.size()) {
    // Next word, with the spaces that follow it.
    size_t end = paragraph.find(' ', pos);
    end = end == std::string_view::npos ? paragraph.size() : end + 1;
    const std::string word(paragraph.substr(pos, end - pos));
    std::string candidate = current + word;
    if (current.empty() || trimmed_width(candidate) <= max_width) {
      current = std::move(candidate);
    } else {
      while (!current.empty() && current.back() == ' ') current.pop_back();
      lines.push_back(std::move(current));
      current = word;
    }
    break_long(current);
    pos = end;
  }
  while (!current.empty() && current.back() == ' ') current.pop_back();
  lines.push_back(std::move(current));
  return lines;
}

std::vector<TextLine> TextLayout::Layout(std::string_view text, const UIRect& rect, uint32_t format,
                                         int line_height, const MeasureFn& measure) {
  const int max_width = rect.Width();
  std::vector<std::string> lines;
  if ((format & kTextSingleLine) != 0) {
    // A single line shows line breaks as nothing, as the system's single-line labels do.
    std::string flat;
    for (char c : text) {
      if (c != '\n' && c != '\r') flat.push_back(c);
    }
    lines.push_back(std::move(flat));
  } else {
    for (std::string_view paragraph : SplitParagraphs(text)) {
      if ((format & kTextWordBreak) != 0) {
        for (auto& line : WrapParagraph(paragraph, max_width, measure)) {
          lines.push_back(std::move(line));
        }
      } else {
        lines.emplace_back(paragraph);
      }
    }
  }

  // With an ellipsis, lines that do not fit the rectangle's height are dropped and the last
  // shown line ends in the ellipsis.
  if ((format & kTextEndEllipsis) != 0 && line_height > 0 && lines.size() > 1) {
    size_t fit = static_cast<size_t>(std::max(1, rect.Height() / line_height));
    if (lines.size() > fit) {
      lines.resize(fit);
      lines.back() = FitWithEllipsis(lines.back(), max_width, measure, /*always_mark=*/true);
    }
  }

  std::vector<TextLine> out;
  out.reserve(lines.size());
  const int total_height = static_cast<int>(lines.size()) * line_height;
  int y = rect.top;
  if ((format & kTextVCenter) != 0) {
    y = rect.top + (rect.Height() - total_height) / 2;
  } else if ((format & kTextBottom) != 0) {
    y = rect.bottom - total_height;
  }
  for (auto& line : lines) {
    if ((format & kTextEndEllipsis) != 0) line = FitWithEllipsis(line, max_width, measure);
    TextLine placed;
    placed.width = measure(line);
    int x = rect.left;
    if ((format & kTextCenter) != 0) {
      x = rect.left + (max_width - placed.width) / 2;
    } else if ((format & kTextRight) != 0) {
      x = rect.right - placed.width;
    }
    placed.origin = {x, y};
    placed.text = std::move(line);
    out.push_back(std::move(placed));
    y += line_height;
  }
  return out;
}

}  // namespace korvane::toolkit::sdl
