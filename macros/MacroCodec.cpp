// Family dispatch over the step encodings; trimming of file data.
#include "macros/MacroCodec.h"

#include <algorithm>

#include "macros/MacroCodec27Q.h"
#include "macros/MacroCodec48xx.h"
#include "macros/MacroCodecK58.h"

namespace korvane::macros {

MacroSteps ParseMacroSteps(DeviceFamily family, std::span<const std::uint8_t> data) {
  // Families that are neither 48xx nor 27Q go to the K58 codec. The 27Q codec gets the driver flag
  // only for k27QDriver, and SerializeMacroSteps dispatches the same way.
  if (assign::Is48xx(family)) return MacroCodec48xx::Parse(family, data);
  if (assign::Is27Q(family)) return MacroCodec27Q::Parse(data, family == DeviceFamily::k27QDriver);
  return MacroCodecK58::Parse(data);
}

std::optional<std::vector<std::uint8_t>> SerializeMacroSteps(DeviceFamily family,
                                                             const MacroSteps& steps) {
  if (assign::Is48xx(family)) return MacroCodec48xx::Serialize(steps, family);
  if (assign::Is27Q(family)) {
    return MacroCodec27Q::Serialize(steps, family == DeviceFamily::k27QDriver);
  }
  return MacroCodecK58::Serialize(steps);
}

namespace {

std::size_t EncodedSize(DeviceFamily family, const MacroSteps& steps) {
  const auto data = SerializeMacroSteps(family, steps);
  // An encoding that fails counts as 0 bytes.
  return data ? data->size() : 0;
}

EncodedSizes MeasureEncoding(DeviceFamily family) {
  // The overhead is the largest empty-macro encoding over all six loop modes and both end modes,
  // with count 1. For 48xx an empty macro is FC 00 (2 bytes) with no loop and FD n FC 00 (4 bytes)
  // with one, so the overhead is 4.
  constexpr LoopMode kLoopModes[] = {LoopMode::kNone,       LoopMode::kCount, LoopMode::kAll,
                                     LoopMode::kStopAnyKey, LoopMode::kStop,  LoopMode::kContinue};
  EncodedSizes sizes;
  MacroSteps empty;
  for (LoopMode mode : kLoopModes) {
    for (EndMode end : {EndMode::kContinue, EndMode::kStop}) {
      empty.loop = {mode, 1};
      empty.end = end;
      sizes.overhead = std::max(sizes.overhead, EncodedSize(family, empty));
    }
  }
  // A row's size is how much one row with value 0 grows the empty macro. For 27Q the empty macro
  // is 6 bytes (end mode, length, FD n, FC, checksum), and a key press adds 2. A code the encoder
  // leaves out adds 0.
  empty = {};
  const std::size_t bare = EncodedSize(family, empty);
  for (int code = 0; code < 256; ++code) {
    MacroSteps one;
    one.rows.emplace_back(static_cast<std::uint8_t>(code), 0);
    sizes.row[static_cast<std::size_t>(code)] =
        static_cast<std::uint8_t>(EncodedSize(family, one) - bare);
  }
  return sizes;
}

}  // namespace

const EncodedSizes& EncodedSizesOf(DeviceFamily family) {
  // Built once, on the first call, as a function-local static. It is indexed by the family's enum
  // value.
  static const auto kSizes = [] {
    std::array<EncodedSizes, std::size(kAllFamilies)> sizes;
    for (DeviceFamily f : kAllFamilies) sizes[static_cast<std::size_t>(f)] = MeasureEncoding(f);
    return sizes;
  }();
  return kSizes[static_cast<std::size_t>(family)];
}

bool FitsDataField(DeviceFamily family, std::span<const std::uint8_t> data) {
  // Only the length is compared; a 48xx terminator is part of the data and so is counted.
  return data.size() <= LayoutOf(family).data_size;
}

std::vector<std::uint8_t> TrimByLengthField(std::span<const std::uint8_t> data) {
  if (data.size() < 2) return {data.begin(), data.end()};
  // For example, data[1] = 10 keeps 12 bytes, while data[1] = 200 with only 50 bytes of data keeps
  // all 50.
  const std::size_t keep = std::min<std::size_t>(data[1] + 2u, data.size());
  return {data.begin(), data.begin() + keep};
}

std::vector<std::uint8_t> TrimFileData(DeviceFamily family, std::span<const std::uint8_t> data) {
  switch (LayoutOf(family).trim) {
    case FileTrim::kTerminator:
      return TrimMacroData(data);
    case FileTrim::kLengthField:
      return TrimByLengthField(data);
    // kNone, like any trim value the switch does not name, keeps every byte.
    case FileTrim::kNone:
      break;
  }
  return {data.begin(), data.end()};
}

ImportEncoding ImportEncodingOf(DeviceFamily family) {
  switch (family) {
    case DeviceFamily::k27Q:
      return ImportEncoding::k27Q;
    case DeviceFamily::k4820:
    case DeviceFamily::k4870:
      return ImportEncoding::k48xxFile;
    case DeviceFamily::k4890:
      return ImportEncoding::k4890;
    // Every other family, K58 and 27Q Driver among them, maps to the kind that keeps every byte.
    default:
      return ImportEncoding::k27QDriver;
  }
}

std::vector<std::uint8_t> TrimImportData(ImportEncoding kind, std::span<const std::uint8_t> data) {
  switch (kind) {
    case ImportEncoding::k27Q:
      return TrimByLengthField(data);
    case ImportEncoding::k48xxFile:
    case ImportEncoding::k48xxFolder:
    case ImportEncoding::k4890:
      return TrimMacroData(data);
    // k27QDriver and any value not named above fall through to a full copy.
    default:
      break;
  }
  return {data.begin(), data.end()};
}

}  // namespace korvane::macros
