// Full-frame software paint time of the 1310 x 749 demo skin (the main window's size) with
// the real toolkit on the SDL backend's off-screen surface. Goal: under 8 ms per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/sdl/SdlBackend.h"
#include "tools/sdldemo/DemoScene.h"

namespace {

using namespace korvane::toolkit;

class BenchWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "PaintBench"; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override {
    return std::string(KORVANE_SOURCE_DIR) + "/tools/skins/demo_main.xml";
  }
  CControlUI* CreateControl(const std::string&) override { return new CContainerUI(); }
};

// Opens the skin window off screen and times `frame` (one repaint request) followed by a paint.
template <typename Frame>
void PaintSkinWindow(benchmark::State& state, Frame frame) {
  sdl::SdlBackend backend(sdl::SdlBackend::Mode::kOffscreen);
  if (!backend.Init()) {
    state.SkipWithError(backend.Error().c_str());
    return;
  }
  IWindowBackend* previous = CPaintManagerUI::SetBackend(&backend);
  CPaintManagerUI::SetResourcePath(std::string(KORVANE_SOURCE_DIR) + "/res/Skin");
  CPaintManagerUI::SetAllDPI(100);
  {
    BenchWindow window;
    window.Create(kNullWindow, "bench", kWindowPopup);
    window.ShowWindow(true, false);
    CPaintManagerUI::PumpUntilIdle(1000);
    CPaintManagerUI& pm = window.GetPaintManager();
    for (auto _ : state) {
      frame(pm);
      benchmark::DoNotOptimize(pm.Paint());
    }
    window.DestroyWindow();
    CPaintManagerUI::PumpUntilIdle(100);
  }
  CPaintManagerUI::SetBackend(previous);
}

// Invalidate + paint of the whole window, layout already done: what every redraw costs.
void BM_SkinFullFramePaint(benchmark::State& state) {
  PaintSkinWindow(state, [](CPaintManagerUI& pm) { pm.Invalidate(); });
}
BENCHMARK(BM_SkinFullFramePaint)->Unit(benchmark::kMillisecond);

// The same with a fresh layout each frame (a resize or a DPI change).
void BM_SkinLayoutAndPaint(benchmark::State& state) {
  PaintSkinWindow(state, [](CPaintManagerUI& pm) { pm.NeedUpdate(); });
}
BENCHMARK(BM_SkinLayoutAndPaint)->Unit(benchmark::kMillisecond);

// The hand-drawn demo scene (denser than the skin: lists, key caps, icon strips).
void BM_DemoSceneFullFrame(benchmark::State& state) {
  sdl::SdlBackend backend(sdl::SdlBackend::Mode::kOffscreen);
  if (!backend.Init()) {
    state.SkipWithError(backend.Error().c_str());
    return;
  }
  NativeWindowParams params;
  params.rect = {0, 0, korvane::tools::DemoScene::kSize.cx, korvane::tools::DemoScene::kSize.cy};
  backend.CreateNativeWindow(1, params);
  korvane::tools::DemoScene scene(std::string(KORVANE_SOURCE_DIR) + "/res/Skin/Image");
  korvane::tools::DemoState demo;
  for (auto _ : state) {
    ICanvas* canvas = backend.BeginPaint(1);
    scene.Paint(*canvas, demo);
    backend.EndPaint(1);
    benchmark::DoNotOptimize(backend.WindowPixel(1, 0, 0));
  }
}
BENCHMARK(BM_DemoSceneFullFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
