// Input hook benchmarks.
//
// BM_HookDeliveryLatency: a key press injected into a private Xvfb with XTest until the hook
//   procedure runs on the "UI thread" (the benchmark thread serving a task queue): XRecord
//   delivery, the backend thread's translation and the hand-over. Goal: median under 2 ms.
// BM_HookUiThreadCostPerEvent: the part that runs on the UI thread per event (finding the
//   installed procedures and calling one that appends the event, as the macro recorder does),
//   with the fake backend. Goal: under 20 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/FakeInputSource.h"
#include "platform/InputHooks.h"
#include "platform/XRecordInputSource.h"
#include "tests/platform/MessageQueue.h"
#include "tests/platform/XvfbServer.h"

// Xlib macros clash with C++ names; these come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace korvane::platform {
namespace {

using testing::TaskQueue;
using testing::XvfbServer;

// A full-screen window of another client holding the focus, as on a desktop where key events
// always reach some client. (With no client receiving them, the server holds the recorded data
// back until other output is due, which is not what a desktop shows.)
class FocusedWindow {
 public:
  explicit FocusedWindow(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    if (display_ == nullptr) return;
    const Window window =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 640, 480, 0, 0, 0);
    XSelectInput(display_, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(display_, window);
    for (XEvent e;;) {
      XNextEvent(display_, &e);
      if (e.type == MapNotify) break;
    }
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  ~FocusedWindow() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool Ok() const { return display_ != nullptr; }
  void Drain() {
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
    }
  }

 private:
  Display* display_;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
  return values[index];
}

void BM_HookDeliveryLatency(benchmark::State& state) {
  XvfbServer server;
  if (server.Display().empty()) {
    state.SkipWithError("Xvfb could not start");
    return;
  }
  Display* injector = XOpenDisplay(server.Display().c_str());
  if (injector == nullptr) {
    state.SkipWithError("cannot open the Xvfb display");
    return;
  }
  const KeyCode key_a = XKeysymToKeycode(injector, XK_a);
  FocusedWindow window(server.Display());
  if (!window.Ok()) {
    XCloseDisplay(injector);
    state.SkipWithError("cannot open the Xvfb display");
    return;
  }
  TaskQueue ui;
  InputHooks hooks(std::make_unique<XRecordInputSource>(server.Display()), ui.Dispatcher());
  int64_t delivered_at = 0;
  int presses = 0;
  const HookId id = hooks.InstallKeyboardHook([&](const KeyboardHookEvent& e) {
    if (e.message == kWmKeyDown) {
      delivered_at = PerformanceCounter();
      ++presses;
    }
  });
  if (id == kNoHook) {
    XCloseDisplay(injector);
    state.SkipWithError("XRecord not available");
    return;
  }
  // The first key event makes the server load its keyboard description; keep that out.
  XTestFakeKeyEvent(injector, key_a, True, 0);
  XTestFakeKeyEvent(injector, key_a, False, 0);
  XSync(injector, False);
  ui.RunUntil([&] { return presses > 0; });

  std::vector<double> latencies_ms;
  for (auto _ : state) {
    const int before = presses;
    const int64_t sent_at = PerformanceCounter();
    XTestFakeKeyEvent(injector, key_a, True, 0);
    XFlush(injector);
    if (!ui.RunUntil([&] { return presses > before; })) {
      state.SkipWithError("event not delivered");
      break;
    }
    const double ms = static_cast<double>(delivered_at - sent_at) * 1000.0 /
                      static_cast<double>(PerformanceFrequency());
    state.SetIterationTime(ms / 1000.0);
    latencies_ms.push_back(ms);
    XTestFakeKeyEvent(injector, key_a, False, 0);
    XSync(injector, False);
    window.Drain();
  }
  ui.RunUntil([] { return false; }, std::chrono::milliseconds(50));
  hooks.RemoveHook(id);
  XCloseDisplay(injector);
  state.counters["median_ms"] = Percentile(latencies_ms, 0.5);
  state.counters["p95_ms"] = Percentile(latencies_ms, 0.95);
  state.counters["max_ms"] = Percentile(latencies_ms, 1.0);
}
BENCHMARK(BM_HookDeliveryLatency)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_HookUiThreadCostPerEvent(benchmark::State& state) {
  constexpr int kBatch = 1000;
  std::vector<std::function<void()>> queued;
  auto fake = std::make_unique<FakeInputSource>();
  FakeInputSource* source = fake.get();
  InputHooks hooks(std::move(fake),
                   [&](std::function<void()> task) { queued.push_back(std::move(task)); });
  std::vector<KeyboardHookEvent> recorded;
  recorded.reserve(kBatch);
  hooks.InstallMouseHook([](const MouseHookEvent&) {});
  hooks.InstallKeyboardHook([&](const KeyboardHookEvent& e) { recorded.push_back(e); });
  int64_t total_ticks = 0;
  int64_t total_events = 0;
  for (auto _ : state) {
    queued.clear();
    recorded.clear();
    for (int i = 0; i < kBatch; ++i) {
      source->InjectKeyboard({kWmKeyDown, 65, 30, 0, static_cast<uint32_t>(i)});
    }
    const int64_t start = PerformanceCounter();
    for (auto& task : queued) task();
    const int64_t ticks = PerformanceCounter() - start;
    benchmark::DoNotOptimize(recorded.data());
    state.SetIterationTime(static_cast<double>(ticks) /
                           static_cast<double>(PerformanceFrequency()));
    total_ticks += ticks;
    total_events += kBatch;
  }
  state.SetItemsProcessed(total_events);
  state.counters["us_per_event"] = static_cast<double>(total_ticks) * 1e6 /
                                   static_cast<double>(PerformanceFrequency()) /
                                   static_cast<double>(std::max<int64_t>(total_events, 1));
}
BENCHMARK(BM_HookUiThreadCostPerEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane::platform

BENCHMARK_MAIN();
