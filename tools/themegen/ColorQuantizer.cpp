// Median cut: the box of colours with the widest channel is split at its pixel-weighted
// median until there are enough boxes; each box becomes its weighted mean colour.
#include "tools/themegen/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

namespace korvane::tools {
namespace {

// One distinct colour and the number of pixels that have it.
struct Entry {
  uint32_t rgb;
  uint32_t count;
};

// Channel 0 is red, 1 green and 2 blue, read from 0xRRGGBB.
int Channel(uint32_t rgb, int c) {
  return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF);
}

// A half-open range [begin, end) of entries; the boxes never overlap and together cover every
// entry.
struct Box {
  size_t begin;
  size_t end;
  // Widest channel and its range; a range of 0 cannot be split.
  int channel = 0;
  int range = 0;
};

// Finds the lowest and highest value of each channel over the box's entries.
void Measure(const std::vector<Entry>& entries, Box& box) {
  std::array<int, 3> lo{255, 255, 255};
  std::array<int, 3> hi{0, 0, 0};
  for (size_t i = box.begin; i < box.end; ++i) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], Channel(entries[i].rgb, c));
      hi[c] = std::max(hi[c], Channel(entries[i].rgb, c));
    }
  }
  // Starting at -1 makes some channel always win, even in a one-colour box; on ties the earlier
  // channel (red, then green) is kept.
  box.range = -1;
  for (int c = 0; c < 3; ++c) {
    if (hi[c] - lo[c] > box.range) {
      box.range = hi[c] - lo[c];
      box.channel = c;
    }
  }
}

// Weighted by pixel count and rounded to nearest; weight is never 0 because every box holds at
// least one entry with a count of at least 1.
uint32_t MeanColor(const std::vector<Entry>& entries, const Box& box) {
  std::array<uint64_t, 3> sum{};
  uint64_t weight = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    for (int c = 0; c < 3; ++c)
      sum[c] += static_cast<uint64_t>(Channel(entries[i].rgb, c)) * entries[i].count;
    weight += entries[i].count;
  }
  uint32_t rgb = 0;
  for (int c = 0; c < 3; ++c)
    rgb = (rgb << 8) | static_cast<uint32_t>((sum[c] + weight / 2) / weight);
  return rgb;
}

// Squared RGB distance; at most 3 * 255 * 255 = 195075, which fits an int.
int Distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int c = 0; c < 3; ++c) {
    const int diff = Channel(a, c) - Channel(b, c);
    d += diff * diff;
  }
  return d;
}

}  // namespace

IndexedImage ColorQuantizer::Quantize(const std::vector<uint32_t>& pixels) {
  IndexedImage out;
  std::unordered_map<uint32_t, uint32_t> histogram;
  // Alpha is masked off, so pixels that differ only in alpha count as one colour.
  for (uint32_t p : pixels) ++histogram[p & 0xFFFFFFu];
  std::vector<Entry> entries;
  entries.reserve(histogram.size());
  for (const auto& [rgb, count] : histogram) entries.push_back({rgb, count});
  // Sorting by value gives the same palette for the same input, whatever order the hash map
  // yields.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.rgb < b.rgb; });

  std::vector<Box> boxes;
  if (!entries.empty()) {
    boxes.push_back({0, entries.size()});
    Measure(entries, boxes.back());
  }
  // Splitting stops at kMaxColors boxes or at one box per distinct colour, so a picture with at
  // most 256 colours keeps each of them exactly.
  while (boxes.size() < kMaxColors && boxes.size() < entries.size()) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.range < b.range; });
    // Entries are distinct, so only one-entry boxes have range 0; when the widest box is one of
    // them, nothing can be split.
    if (widest->range <= 0) break;
    Box box = *widest;
    const int c = box.channel;
    // Only the box's own slice is reordered by the chosen channel, so the other boxes keep their
    // ranges.
    std::sort(
        entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
        entries.begin() + static_cast<std::ptrdiff_t>(box.end),
        [c](const Entry& a, const Entry& b) { return Channel(a.rgb, c) < Channel(b.rgb, c); });
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += entries[i].count;
    // The split leaves at least one colour on each side.
    size_t split = box.begin + 1;
    uint64_t running = entries[box.begin].count;
    while (split < box.end - 1 && running * 2 < total) running += entries[split++].count;
    Box low{box.begin, split};
    Box high{split, box.end};
    Measure(entries, low);
    Measure(entries, high);
    *widest = low;
    boxes.push_back(high);
  }

  std::unordered_map<uint32_t, uint8_t> index_of;
  for (const Box& box : boxes) {
    // There are at most 256 boxes, so the index fits a uint8_t.
    const auto index = static_cast<uint8_t>(out.palette.size());
    out.palette.push_back(box.end - box.begin == 1 ? entries[box.begin].rgb
                                                   : MeanColor(entries, box));
    for (size_t i = box.begin; i < box.end; ++i) index_of[entries[i].rgb] = index;
  }
  // Empty input leaves no boxes, so one black entry keeps the palette non-empty while indices
  // stays empty.
  if (out.palette.empty()) out.palette.push_back(0);
  // A mean can sit nearer to a neighbouring box's colour; map each colour to its nearest entry.
  for (auto& [rgb, index] : index_of) {
    int best = std::numeric_limits<int>::max();
    for (size_t i = 0; i < out.palette.size(); ++i) {
      const int d = Distance(rgb, out.palette[i]);
      if (d < best) {
        best = d;
        index = static_cast<uint8_t>(i);
      }
    }
  }
  out.indices.reserve(pixels.size());
  // Each pixel's colour is already in index_of, as every entry belongs to exactly one box.
  for (uint32_t p : pixels) out.indices.push_back(index_of[p & 0xFFFFFFu]);
  return out;
}

}  // namespace korvane::tools
