// Benchmarks of the K58 keyboard page in the whole application (PageBenchApp: all six
// simulated devices read, the keyboard page in front):
//   - switching the profile as the profile options do: one pass that gives the 104 key
//     buttons the other profile's images and texts and shows its lighting, then the
//     software paint of the window (goal: at most 4 ms);
//   - the refresh pass alone, before any paint.
// Profile 2 has every fourth key changed, so each switch changes images and texts.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/pages/PageBenchApp.h"
#include "config/KeyboardConfigK58.h"
#include "pages/CDialogKeySetting.h"
#include "toolkit/CPaintManagerUI.h"

namespace korvane::bench {
namespace {

constexpr std::size_t kChangedEvery = 4;
constexpr std::uint8_t kChangedCode = 6;  // "C"

PageBenchApp& App() {
  static PageBenchApp app;
  return app;
}

pages::CDialogKeySetting* ReadyPage(benchmark::State& state) {
  if (!App().Error().empty() || !App().ShowFamilyPage(shell::DeviceFamily::kK58)) {
    state.SkipWithError(App().Error().empty() ? "no keyboard page in the main skin"
                                              : App().Error().c_str());
    return nullptr;
  }
  auto* page = static_cast<pages::CDialogKeySetting*>(
      App().Frame().Page(shell::DeviceFamily::kK58)->GetInterface("KeyboardPage"));
  auto& store = config::KeyboardConfigK58::Instance();
  const std::string changed_name = "Changed";
  for (std::size_t i = 0; i < store.key_names.size(); i += kChangedEvery) {
    config::KeyboardKeyRecord& record = store.key_maps[1][store.key_names[i]];
    record.current_code = kChangedCode;
    record.display_name = changed_name;
  }
  store.leds[1].brightness = 2;
  toolkit::CPaintManagerUI::PumpUntilIdle();
  App().Manager().Paint();
  return page;
}

void SwitchProfile(pages::CDialogKeySetting& page) {
  auto& store = config::KeyboardConfigK58::Instance();
  store.current_profile = 1 - store.current_profile;
  page.ShowProfile();
}

void BM_KeyboardProfileSwitchAndPaint(benchmark::State& state) {
  pages::CDialogKeySetting* page = ReadyPage(state);
  if (page == nullptr) return;
  toolkit::CPaintManagerUI& manager = App().Manager();
  for (auto _ : state) {
    SwitchProfile(*page);
    benchmark::DoNotOptimize(manager.Paint());
  }
}
BENCHMARK(BM_KeyboardProfileSwitchAndPaint)->Unit(benchmark::kMillisecond);

void BM_KeyboardProfileSwitchRefreshOnly(benchmark::State& state) {
  pages::CDialogKeySetting* page = ReadyPage(state);
  if (page == nullptr) return;
  for (auto _ : state) SwitchProfile(*page);
  App().Manager().Paint();
}
BENCHMARK(BM_KeyboardProfileSwitchRefreshOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane::bench

BENCHMARK_MAIN();
