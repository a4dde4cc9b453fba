// Building and laying out a skin of 500 controls, the size of the largest settings page.
// Goal: build + layout under 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "toolkit/CControlUI.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/headless/HeadlessBackend.h"

namespace korvane::toolkit {
namespace {

// Fifty rows of ten controls each, with the root, give the 501 controls counted below; changing
// kRows scales the skin and the timings together.
constexpr int kRows = 50;  // each row below holds 10 controls
constexpr UIRect kClient{0, 0, 1310, 749};

// 1 root + kRows * (1 row layout + 9 controls) = 501 controls, with the usual mix of
// labels, buttons, options in groups, edits, sliders, a combo and list rows.
std::string MakeSkin() {
  std::string xml = R"(<Window size="1310,749" caption="0,0,0,40">
    <Font id="0" name="Face" size="12" default="true"/><Font id="1" name="Face" size="14" bold="true"/>
    <Default name="Button" value="textcolor=&quot;#FF202020&quot; hottextcolor=&quot;#FF0000FF&quot;"/>
    <VerticalLayout name="root" inset="8,8,8,8" childpadding="2" vscrollbar="true">)";
  // Every name carries the row number, so all names are unique, and each row gets its own group,
  // so its two options form a separate pair with the first one selected.
  for (int r = 0; r < kRows; ++r) {
    const std::string n = std::to_string(r);
    xml += "<HorizontalLayout height=\"28\" childpadding=\"4\" name=\"row_" + n + "\">";
    xml += "<Label name=\"label_" + n + "\" width=\"120\" text=\"Row " + n +
           "\" font=\"1\" align=\"right\"/>";
    xml += "<Button name=\"button_" + n +
           "\" width=\"80\" text=\"Assign\" normalimage=\"file='btn.png' corner='4,4,4,4'\" "
           "hotimage=\"btn_hot.png\"/>";
    xml += "<Option name=\"opt_a_" + n + "\" group=\"g" + n + "\" width=\"40\" selected=\"true\"/>";
    xml += "<Option name=\"opt_b_" + n + "\" group=\"g" + n + "\" width=\"40\"/>";
    xml += "<CheckBox name=\"check_" + n + "\" width=\"24\"/>";
    xml += "<Edit name=\"edit_" + n +
           "\" width=\"60\" numberonly=\"true\" maxchar=\"5\" text=\"100\"/>";
    xml += "<Slider name=\"slider_" + n +
           "\" min=\"0\" max=\"100\" value=\"40\" thumbsize=\"10,20\"/>";
    xml += "<Text name=\"text_" + n +
           "\" width=\"200\" showhtml=\"true\" text=\"{x 4}{b}bold{/b} text\"/>";
    xml += "<Control name=\"spacer_" + n + "\" width=\"10\" bkcolor=\"#FF101010\"/>";
    xml += "</HorizontalLayout>";
  }
  xml += "</VerticalLayout></Window>";
  return xml;
}

// Only the first call builds the string; later calls return the same one, so after that first call
// the XML assembly stays out of the timed loops.
const std::string& Skin() {
  static const std::string skin = MakeSkin();
  return skin;
}

HeadlessBackend& Backend() {
  static HeadlessBackend backend;
  // The comma expression runs SetBackend exactly once, during static initialisation, and the
  // static backend outlives every manager that uses it.
  static bool installed = (CPaintManagerUI::SetBackend(&backend), true);
  (void)installed;
  return backend;
}

void BM_BuildSkin500(benchmark::State& state) {
  // Called before any manager exists, so the headless backend is installed ahead of the first
  // build.
  Backend();
  for (auto _ : state) {
    // A fresh manager and builder per iteration, so parsing, control creation and their
    // destruction at the end of the iteration are all timed.
    CPaintManagerUI manager;
    CDialogBuilder builder;
    manager.AttachDialog(builder.Create(Skin(), nullptr, &manager));
    benchmark::DoNotOptimize(manager.GetRoot());
  }
}
BENCHMARK(BM_BuildSkin500)->Unit(benchmark::kMillisecond);

void BM_LayoutSkin500(benchmark::State& state) {
  Backend();
  // Built once outside the loop, so the loop times layout alone.
  CPaintManagerUI manager;
  CDialogBuilder builder;
  manager.AttachDialog(builder.Create(Skin(), nullptr, &manager));
  CControlUI* root = manager.GetRoot();
  int width = kClient.right;
  for (auto _ : state) {
    // Alternate widths so every pass really moves the controls.
    width = width == kClient.right ? kClient.right - 1 : kClient.right;
    // For example, the first pass lays out at 1309 wide, the second at 1310, then 1309 again.
    root->SetPos({0, 0, width, kClient.bottom}, false);
    benchmark::DoNotOptimize(root->GetPos());
  }
}
BENCHMARK(BM_LayoutSkin500)->Unit(benchmark::kMillisecond);

void BM_BuildAndLayoutSkin500(benchmark::State& state) {
  Backend();
  for (auto _ : state) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    manager.AttachDialog(builder.Create(Skin(), nullptr, &manager));
    // One build and one layout at the full client size per iteration, the sum the 5 ms goal refers
    // to.
    manager.GetRoot()->SetPos(kClient, false);
    benchmark::DoNotOptimize(manager.GetRoot()->GetPos());
  }
}
BENCHMARK(BM_BuildAndLayoutSkin500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::toolkit

BENCHMARK_MAIN();
