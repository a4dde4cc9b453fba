// Benchmarks of the 4820 page's panel editors in the whole application (PageBenchApp: all six
// simulated devices read, the 4820 as the standard model with fire presets of one, two and
// three records):
//   - switching the fire key editor between its seven presets (goal: at most 1 ms CPU each);
//   - switching the LED strip editor between effects with different sections (goal: at most
//     1 ms CPU each). The standard model reads no strip effects, so the store is given the
//     32 entries a strip model's read leaves there.
// Both measure what a click on a preset or a slot costs before the window paints.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/pages/PageBenchApp.h"
#include "config/MouseConfig4820.h"
#include "toolkit/CPaintManagerUI.h"

namespace korvane::bench {
namespace {

PageBenchApp& App() {
  static PageBenchApp app;
  return app;
}

pages::CMouse48xxPage* ReadyPage(benchmark::State& state, pages::PageSection section) {
  if (!App().Error().empty() || !App().ShowFamilyPage(shell::DeviceFamily::k4820)) {
    state.SkipWithError(App().Error().empty() ? "no 4820 page in the main skin"
                                              : App().Error().c_str());
    return nullptr;
  }
  pages::CMouse48xxPage* page = App().Page4820();
  page->OpenSection(section);
  toolkit::CPaintManagerUI::PumpUntilIdle();
  return page;
}

void BM_SwitchFirePreset(benchmark::State& state) {
  pages::CMouse48xxPage* page = ReadyPage(state, pages::PageSection::kFire);
  if (page == nullptr) return;
  pages::fire::FireKeyEdit* editor = page->FireEditor();
  if (editor == nullptr) {
    state.SkipWithError("the 4820 page has no fire key editor");
    return;
  }
  int preset = 0;
  int segments = 0;
  for (auto _ : state) {
    preset = (preset + 1) % pages::fire::kFirePresetCount;
    editor->ShowFirePreset(preset);
    segments += editor->ShownSegments();
  }
  // Proof that presets of several lengths were shown.
  state.counters["segments_per_switch"] =
      benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SwitchFirePreset)->Unit(benchmark::kMicrosecond);

void BM_SwitchStripEffect(benchmark::State& state) {
  pages::CMouse48xxPage* page = ReadyPage(state, pages::PageSection::kStrip);
  if (page == nullptr) return;
  pages::strip::UartLedEdit* editor = page->StripEditor();
  if (editor == nullptr) {
    state.SkipWithError("the 4820 page has no strip editor");
    return;
  }
  auto& store = config::MouseConfig4820::Instance();
  store.strip_effects.clear();
  for (std::uint8_t i = 0; i < config::kStripEffectCount; ++i) {
    store.strip_effects.push_back(config::StripLed{1, static_cast<std::uint8_t>(i * 8),
                                                   static_cast<std::uint8_t>(255 - i * 8), 40});
  }
  const int effects = editor->EffectCount();
  if (effects == 0) {
    state.SkipWithError("the strip editor lists no effects");
    return;
  }
  int effect = 0;
  for (auto _ : state) {
    effect = (effect + 1) % effects;
    editor->ShowEffect(effect);
  }
  state.counters["effects"] = effects;
  store.strip_effects.clear();
}
BENCHMARK(BM_SwitchStripEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane::bench

BENCHMARK_MAIN();
