// The colour picker on the SDL backend's off-screen surface, with its shipped skin and images.
// Goals: click to first frame (create, skin, layout, first software paint) within 16 ms; one
// drag step in the field (pick, edits, preview, repaint) within 4 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "assign/ColorPicker.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/UIMessages.h"
#include "toolkit/sdl/SdlBackend.h"

namespace {

using namespace korvane;
using toolkit::CPaintManagerUI;
using toolkit::CWindowWnd;
using Clock = std::chrono::steady_clock;

// Runs `inside` in every picker opened while it lives, with an off-screen SDL backend and
// the paths the program uses (the skin below <instance>/res/KorvaneSkin/).
class PickerBench {
 public:
  explicit PickerBench(benchmark::State& state) {
    if (!backend_.Init()) {
      state.SkipWithError(backend_.Error().c_str());
      return;
    }
    ok_ = true;
    previous_ = CPaintManagerUI::SetBackend(&backend_);
    CPaintManagerUI::SetInstancePath(std::string(KORVANE_SOURCE_DIR) + "/");
    CPaintManagerUI::SetResourcePath(std::string(KORVANE_SOURCE_DIR) + "/res/Skin/");
    CPaintManagerUI::SetAllDPI(100);
  }
  ~PickerBench() {
    CWindowWnd::SetModalHook(nullptr);
    if (ok_) CPaintManagerUI::SetBackend(previous_);
  }
  bool ok() const { return ok_; }
  void Open(const std::function<void(CWindowWnd&)>& inside) {
    CWindowWnd::SetModalHook([&](CWindowWnd& window) {
      inside(window);
      window.Close(toolkit::kIdCancel);
    });
    assign::ColorPicker picker(nullptr);
    uint32_t color = 0xFF3D8BFD;
    picker.ShowColorPicker(color);
    CPaintManagerUI::PumpUntilIdle(100);
  }

 private:
  toolkit::sdl::SdlBackend backend_{toolkit::sdl::SdlBackend::Mode::kOffscreen};
  toolkit::IWindowBackend* previous_ = nullptr;
  bool ok_ = false;
};

void BM_ColorPickerOpenToFirstFrame(benchmark::State& state) {
  PickerBench bench(state);
  if (!bench.ok()) return;
  bench.Open([](CWindowWnd&) { CPaintManagerUI::PumpUntilIdle(1000); });  // warm the caches
  for (auto _ : state) {
    const auto start = Clock::now();
    Clock::time_point painted;
    bench.Open([&](CWindowWnd&) {
      CPaintManagerUI::PumpUntilIdle(1000);  // "windowinit", layout, first paint
      painted = Clock::now();
    });
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
  }
}
BENCHMARK(BM_ColorPickerOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ColorPickerDragStep(benchmark::State& state) {
  PickerBench bench(state);
  if (!bench.ok()) return;
  bench.Open([&](CWindowWnd& window) {
    CPaintManagerUI::PumpUntilIdle(1000);
    auto* manager = CPaintManagerUI::FromWindow(window.GetHWND());
    const toolkit::UIRect field =
        manager->FindControl(assign::ColorPicker::kFieldControl)->GetPos();
    window.SendMessage(toolkit::kWmLButtonDown, 0,
                       toolkit::MakePointParam({field.left + 1, field.top + 1}));
    CPaintManagerUI::PumpUntilIdle(1000);
    int step = 0;
    for (auto _ : state) {
      // Across the field and back, a little lower each pass.
      const int x = field.left + (step * 7) % field.Width();
      const int y = field.top + (step / 37) % field.Height();
      ++step;
      window.SendMessage(toolkit::kWmMouseMove, 0, toolkit::MakePointParam({x, y}));
      CPaintManagerUI::PumpUntilIdle(1000);  // layout of what moved and the repaint
    }
    window.SendMessage(toolkit::kWmLButtonUp, 0, toolkit::MakePointParam({field.left, field.top}));
  });
}
BENCHMARK(BM_ColorPickerDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
