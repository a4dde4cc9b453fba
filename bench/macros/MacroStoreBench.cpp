// Loading a full 4890 file store (204800 bytes: 406 records of 504 bytes and a
// partial one) and parsing every macro, as a 4890 page does when it is built.
// Goal: under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "macros/MacroCodec.h"
#include "macros/MacroFileIo.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroRecords.h"
#include "macros/MacroRowText.h"

namespace korvane::macros {
namespace {

namespace fs = std::filesystem;

// A macro that fills most of the 488-byte field: key presses, pauses, movements and
// mouse buttons, with a loop count.
std::vector<std::uint8_t> FullMacro(int seed) {
  // Rows cycle through four kinds and are added until the serialized steps exceed 480 bytes. Then
  // the last row is dropped, so the result is the longest such list that serializes to at most 480
  // bytes.
  MacroSteps steps;
  // The loop count depends on the seed and runs from 1 to 100.
  steps.loop = {LoopMode::kCount, 1 + seed % 100};
  while (true) {
    const int i = static_cast<int>(steps.rows.size());
    switch (i % 4) {
      case 0:
        steps.rows.push_back({0x82, 4 + (i + seed) % 26, {}});
        break;
      case 1:
        steps.rows.push_back({0xFE, 10 + i, {}});
        break;
      case 2:
        steps.rows.push_back({0x04, MoveValue(i % 7, -(i % 5)), {}});
        break;
      default:
        steps.rows.push_back({0xA1, 0xA1, {}});
        break;
    }
    // The whole list is serialized again after each row; this is setup and is never timed.
    const auto data = SerializeMacroSteps(DeviceFamily::k4890, steps);
    if (data->size() > 480) {
      steps.rows.pop_back();
      return *SerializeMacroSteps(DeviceFamily::k4890, steps);
    }
  }
}

class FullStore {
 public:
  FullStore() {
    std::string pattern = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
    // There is no benchmark state to report to in a constructor, so a missing folder aborts.
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    const MacroFamilyLayout& layout = LayoutOf(DeviceFamily::k4890);
    std::vector<std::uint8_t> bytes;
    // Records are appended while another whole record still fits. With the header's 504-byte
    // records and 204800-byte limit, 406 records fit (204624 bytes), and the remaining 176 bytes
    // are padding.
    for (int i = 0; bytes.size() + layout.record_size() <= kMacroFileReadLimit; ++i) {
      const auto record = *EncodeMacroRecord({"Mac" + std::to_string(i), FullMacro(i), -1},
                                             {layout.name_size, layout.data_size});
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // Fills the rest up to the read limit with 0x5A bytes, the partial record that follows the 406
    // whole ones.
    bytes.resize(kMacroFileReadLimit, 0x5A);
    path_ = folder_ / "MacroMouse4890Data.hex";
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  ~FullStore() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path folder_;
  fs::path path_;
};

void BM_LoadAndParse4890Store(benchmark::State& state) {
  // The file is written once outside the loop, so only loading and parsing are timed.
  const FullStore store;
  MacroFolders folders;
  std::size_t rows = 0;
  std::size_t macros = 0;
  for (auto _ : state) {
    FileMacroList list;
    if (!LoadFileStore(DeviceFamily::k4890, folders, store.path(), true, list)) {
      state.SkipWithError("store not readable");
      break;
    }
    // Reset on every pass, so the counters describe a single load rather than a running total.
    rows = 0;
    for (const MacroEntryPtr& entry : list.entries) {
      const MacroSteps steps = ParseMacroSteps(DeviceFamily::k4890, entry->data);
      rows += steps.rows.size();
      benchmark::DoNotOptimize(steps.rows.data());
    }
    macros = list.entries.size();
  }
  // Both counters come from the last iteration.
  state.counters["macros"] = static_cast<double>(macros);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LoadAndParse4890Store)->Unit(benchmark::kMicrosecond);

// The same, with the row texts a step list shows.
void BM_LoadParseAndName4890Store(benchmark::State& state) {
  const FullStore store;
  MacroFolders folders;
  RowTextContext context;
  // Each text id is returned as its own text, so no text table is needed.
  context.texts = [](std::string_view id) { return std::string(id); };
  for (auto _ : state) {
    FileMacroList list;
    // Unlike the benchmark above, the load result is not checked here.
    LoadFileStore(DeviceFamily::k4890, folders, store.path(), true, list);
    for (const MacroEntryPtr& entry : list.entries) {
      MacroSteps steps = ParseMacroSteps(DeviceFamily::k4890, entry->data);
      FillRowTexts(DeviceFamily::k4890, steps, context);
      benchmark::DoNotOptimize(steps.rows.data());
    }
  }
}
BENCHMARK(BM_LoadParseAndName4890Store)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane::macros
