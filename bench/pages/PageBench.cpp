// Benchmarks of the device pages in the whole application (PageBenchApp: MainFrame on the
// SDL backend's off-screen surfaces, all six simulated devices read):
//   - a full refresh of the 4820 page from its store (goal: at most 1 ms CPU);
//   - switching sections of "Setting_switch_4820": layout and software paint of the whole
//     1310 x 749 window (goal: at most 8 ms);
//   - resident memory with all six pages built and shown and every 4820 section painted
//     (goal: at most 30 MB; the benchmark library itself adds well under 1 MB).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "bench/pages/PageBenchApp.h"
#include "config/MouseConfig4820.h"
#include "shell/FamilyRegistry.h"
#include "toolkit/CGifAnimUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "tools/sdldemo/ProcessProbe.h"

namespace korvane::bench {
namespace {

using pages::PageSection;

constexpr std::array<PageSection, 6> kSections{PageSection::kButtons,  PageSection::kMacros,
                                               PageSection::kAdvanced, PageSection::kStrip,
                                               PageSection::kLed,      PageSection::kFire};

// One application for every benchmark of the run: the start reads six devices and loads
// every skin, which a benchmark should not pay again and again.
PageBenchApp& App() {
  static PageBenchApp app;
  return app;
}

bool Ready(benchmark::State& state) {
  if (App().Error().empty() && App().ShowFamilyPage(shell::DeviceFamily::k4820)) return true;
  state.SkipWithError(App().Error().empty() ? "no 4820 page in the main skin"
                                            : App().Error().c_str());
  return false;
}

// RefreshPage of the connected 4820 page with an unchanged store: what every
// "Update_Profile" after a transfer costs when nothing changed.
void BM_Refresh4820Page(benchmark::State& state) {
  if (!Ready(state)) return;
  pages::CMouse48xxPage* page = App().Page4820();
  for (auto _ : state) page->RefreshPage();
}
BENCHMARK(BM_Refresh4820Page)->Unit(benchmark::kMicrosecond);

// The same with a store that changed since the last refresh (another profile whose buttons
// differ, and another DPI stage, as after a read of a device the user changed): every button
// text is composed and set anew.
void BM_Refresh4820PageChangedStore(benchmark::State& state) {
  if (!Ready(state)) return;
  pages::CMouse48xxPage* page = App().Page4820();
  config::MouseConfig48xx& store = config::MouseConfig4820::Instance();
  const config::MouseConfig48xx saved = store;
  // Profile 2 gets profile 1's buttons in reverse order, so that no text stays the same.
  store.key_lists[1] = store.key_lists[0];
  std::reverse(store.key_lists[1].begin(), store.key_lists[1].end());
  for (size_t i = 0; i < store.key_lists[1].size(); ++i)
    store.key_lists[1][i].index = store.key_lists[0][i].index;
  const int stages = std::max(1, static_cast<int>(store.stage_count));
  int round = 0;
  for (auto _ : state) {
    ++round;
    store.current_profile = round % 2;
    store.current_stage = 1 + round % stages;
    page->RefreshPage();
  }
  state.counters["buttons"] = static_cast<double>(store.key_lists[0].size());
  // Proof that the texts really change from one refresh to the next.
  toolkit::CControlUI* first = App().Manager().FindControl("profile_key_4820_1");
  const std::string before = first != nullptr ? first->GetText() : std::string();
  ++round;
  store.current_profile = round % 2;
  page->RefreshPage();
  state.counters["first_text_changed"] = first != nullptr && first->GetText() != before ? 1.0 : 0.0;
  store = saved;
  page->RefreshPage();
}
BENCHMARK(BM_Refresh4820PageChangedStore)->Unit(benchmark::kMicrosecond);

// One section switch per iteration, through all six sections in turn: the tab layout
// selects, the window lays out again and the whole window is painted in software.
void BM_Switch4820Section(benchmark::State& state) {
  if (!Ready(state)) return;
  pages::CMouse48xxPage* page = App().Page4820();
  toolkit::CPaintManagerUI& manager = App().Manager();
  size_t next = 0;
  for (auto _ : state) {
    next = (next + 1) % kSections.size();
    page->ShowSection(kSections[next]);
    benchmark::DoNotOptimize(manager.Paint());
  }
  page->ShowSection(PageSection::kButtons);
  manager.Paint();
}
BENCHMARK(BM_Switch4820Section)->Unit(benchmark::kMillisecond);

// Layout and full paint of one section that stays shown (argument: the section number),
// to see which section makes a switch expensive.
void BM_LayoutAndPaint4820Section(benchmark::State& state) {
  if (!Ready(state)) return;
  pages::CMouse48xxPage* page = App().Page4820();
  toolkit::CPaintManagerUI& manager = App().Manager();
  page->ShowSection(kSections[static_cast<size_t>(state.range(0))]);
  for (auto _ : state) {
    manager.NeedUpdate();
    benchmark::DoNotOptimize(manager.Paint());
  }
  page->ShowSection(PageSection::kButtons);
  manager.Paint();
}
BENCHMARK(BM_LayoutAndPaint4820Section)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Resident memory once every page has been shown and painted and the 4820 page has painted
// every section (all their images and fonts loaded). One iteration; the numbers are counters.
void BM_ResidentAllPages(benchmark::State& state) {
  if (!Ready(state)) return;
  toolkit::CPaintManagerUI& manager = App().Manager();
  for (auto _ : state) {
    for (const auto& family : shell::Families()) {
      if (App().ShowFamilyPage(family.family)) manager.Paint();
    }
    App().ShowFamilyPage(shell::DeviceFamily::k4820);
    for (PageSection section : kSections) {
      App().Page4820()->ShowSection(section);
      manager.Paint();
    }
    App().Page4820()->ShowSection(PageSection::kButtons);
    manager.Paint();
  }
  state.counters["rss_MB"] = static_cast<double>(tools::ResidentKb()) / 1024.0;
  // The mouse picture decodes its other frames once it plays (the pointer over it).
  toolkit::CControlUI* control = App().Manager().FindControl("mouse_led_gif_4820");
  auto* picture = control != nullptr
                      ? static_cast<toolkit::CGifAnimUI*>(control->GetInterface("GifAnim"))
                      : nullptr;
  if (picture != nullptr) {
    state.counters["picture_frames"] = picture->GetFrameCount();
    state.counters["rss_MB_picture_played"] = static_cast<double>(tools::ResidentKb()) / 1024.0;
  }
}
BENCHMARK(BM_ResidentAllPages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench

BENCHMARK_MAIN();
