// Benchmarks of macro recording: one desktop input event turned into rows of the step list
// (the recorder's rules, the row text, the appended list row), and a recording of many
// events, which must stay linear - nothing is re-encoded or renumbered per event.
// Goal: at most 1 ms per event on the user interface thread.
#include <benchmark/benchmark.h>

#include "pages/macro/MacroListUI.h"
#include "pages/macro/MacroRecorder.h"
#include "platform/Clock.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::bench {
namespace {

using pages::macro::MacroListUI;
using pages::macro::MacroRecorder;
using pages::macro::RecorderRules;

// The 4820 rules with room for any number of rows, so that long recordings can be measured.
RecorderRules UnlimitedRules() {
  RecorderRules rules = pages::macro::RecorderRulesOf(assign::DeviceFamily::k4820);
  rules.limit = static_cast<std::size_t>(-1) / 2;
  return rules;
}

void RecordEvents(benchmark::State& state) {
  toolkit::TestDriver driver;  // headless backend for the list's manager-less use
  const RecorderRules rules = UnlimitedRules();
  platform::FakeClock clock;
  const auto events = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<MacroListUI>();
    MacroRecorder recorder(rules, clock, {});
    recorder.SetRowListener([&](const macros::MacroStep& row) { list->AddRow(row); });
    recorder.Start(5);
    recorder.SetOverRecordButton(false);
    state.ResumeTiming();
    platform::KeyboardHookEvent event;
    for (std::int64_t i = 0; i < events; ++i) {
      event.message = (i & 1) ? platform::kWmKeyUp : platform::kWmKeyDown;
      event.vk_code = 0x41 + static_cast<std::uint32_t>((i / 2) % 26);
      event.time = static_cast<std::uint32_t>(i * 7 + 1);
      recorder.OnKeyboard(event);
    }
    benchmark::DoNotOptimize(list->RowCount());
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * events);
  state.SetComplexityN(events);
}
BENCHMARK(RecordEvents)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane::bench

BENCHMARK_MAIN();
