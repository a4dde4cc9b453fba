// Benchmarks of the key dialog in the whole application (PageBenchApp: every simulated device
// read, SDL off-screen windows with real fonts):
//   - a click on a button to the dialog's first painted frame, with the full lists of every
//     category built (goal: at most 16 ms);
//   - a key event from the input hooks to the captured text set in the dialog (goal: at most
//     2 ms on the user interface thread).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/pages/PageBenchApp.h"
#include "config/MouseConfig4820.h"
#include "pages/keyedit/MouseKeyEdit.h"
#include "platform/FakeInputSource.h"
#include "platform/InputHooks.h"
#include "toolkit/CPaintManagerUI.h"

namespace korvane::bench {
namespace {

PageBenchApp& App() {
  static PageBenchApp app;
  return app;
}

bool Ready(benchmark::State& state) {
  if (!App().Error().empty() || !App().ShowFamilyPage(shell::DeviceFamily::k4820)) {
    state.SkipWithError(App().Error().empty() ? "no 4820 page" : App().Error().c_str());
    return false;
  }
  return true;
}

void BM_ClickToFirstFrame(benchmark::State& state) {
  if (!Ready(state)) return;
  pages::CMouse48xxPage* page = App().Page4820();
  using Clock = std::chrono::steady_clock;
  Clock::time_point opened;
  double seconds = 0;
  toolkit::CWindowWnd::SetModalHook([&](toolkit::CWindowWnd& window) {
    if (auto* manager = toolkit::CPaintManagerUI::FromWindow(window.GetHWND())) manager->Paint();
    seconds = std::chrono::duration<double>(Clock::now() - opened).count();
    window.Close(toolkit::kIdCancel);
  });
  for (auto _ : state) {
    opened = Clock::now();
    page->OpenKeyDialog(1);
    state.SetIterationTime(seconds);
  }
  toolkit::CWindowWnd::SetModalHook(nullptr);
}
BENCHMARK(BM_ClickToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeyEventToText(benchmark::State& state) {
  if (!Ready(state)) return;
  // Hooks of the benchmark's own: events are delivered at once on this thread, which is the
  // user interface thread here.
  auto source = std::make_unique<platform::FakeInputSource>();
  platform::FakeInputSource* input = source.get();
  platform::InputHooks hooks(std::move(source), [](std::function<void()> task) { task(); });
  auto& store = config::MouseConfig4820::Instance();
  config::KeySlot slot = store.key_lists[0].empty() ? config::KeySlot{} : store.key_lists[0][1];
  pages::KeyEditContext context;
  context.family = assign::DeviceFamily::k4820;
  context.parent = &App().Frame();
  context.hooks = &hooks;
  context.button = 1;
  context.key_lists = store.key_lists;
  std::uint32_t time = 0;
  toolkit::CWindowWnd::SetModalHook([&](toolkit::CWindowWnd& window) {
    auto* manager = toolkit::CPaintManagerUI::FromWindow(window.GetHWND());
    if (auto* option = manager->FindControl("user_defined_setting_4820")) option->Activate();
    for (auto _ : state) {
      time += 1000;  // single keys, no chords
      input->InjectKeyboard({platform::kWmKeyDown, 65 + time / 1000 % 26, 0, 0, time});
    }
    window.Close(toolkit::kIdCancel);
  });
  pages::EditMouseKey(context, slot);
  toolkit::CWindowWnd::SetModalHook(nullptr);
}
BENCHMARK(BM_KeyEventToText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane::bench

BENCHMARK_MAIN();
