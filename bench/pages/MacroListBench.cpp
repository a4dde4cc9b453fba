// Benchmark of showing a long macro in the step list: the rows' texts formed and the rows
// added, as the macro panels do when a macro is selected (the list is emptied first).
// Goal: a macro of 2 000 steps shown in at most 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "macros/MacroRowText.h"
#include "macros/MacroStep.h"
#include "pages/macro/MacroListUI.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::bench {
namespace {

namespace sc = macros::stepcode;

// Key taps with pauses and clicks, the rows of a long recording.
macros::MacroSteps LongMacro(std::int64_t rows) {
  constexpr std::uint8_t kCodes[] = {sc::kKeyPress, sc::kPause, sc::kKeyRelease, 0xA1, 0x21};
  macros::MacroSteps steps;
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::uint8_t code = kCodes[i % std::size(kCodes)];
    steps.rows.emplace_back(code, code == sc::kPause ? 40 : (code >= 0x21 ? code : 4));
  }
  return steps;
}

void ShowLongMacro(benchmark::State& state) {
  toolkit::TestDriver driver;  // headless backend for the list's manager-less use
  const macros::MacroSteps steps = LongMacro(state.range(0));
  macros::RowTextContext texts;
  texts.texts = [](std::string_view id) { return std::string(id); };
  auto list = std::make_unique<pages::macro::MacroListUI>();
  for (auto _ : state) {
    list->RemoveAllRows();
    for (const macros::MacroStep& step : steps.rows) {
      macros::MacroStep row = step;
      row.text = macros::MacroRowText(assign::DeviceFamily::k4820, row, texts);
      list->AddRow(row);
    }
    benchmark::DoNotOptimize(list->RowCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ShowLongMacro)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench

BENCHMARK_MAIN();
