// Benchmarks of the macro manager's lists in the whole application (PageBenchApp: MainFrame on
// the SDL backend's off-screen surfaces, real fonts and images), on the 4820 page's macro
// section with the folder panel in place of the file panel:
//   - scrolling a macro of 2 000 steps in the step list: one wheel step and the repaint of
//     the window (goal: at most 4 ms per frame; the rows outside the view must cost nothing
//     to paint, so the frame of 2 000 rows is compared with the frame of 20);
//   - a folder store of 100 groups of 40 macros: the panel's tree built (goal: at most
//     30 ms), and built and painted. The panel makes the macro nodes of the open group only.
//
// On the shared 2-core machine under a load of about 10, medians of 7 runs (CPU time; the
// wall time was about three times as much): a scroll frame 1.8 ms with 20 rows and 2.0 ms
// with 2 000, the tree 1.6 ms, tree and paint 4.5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/pages/PageBenchApp.h"
#include "config/MouseConfig4820.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroRowText.h"
#include "pages/macro/MacroListUI.h"
#include "pages/macro/MacroMangerFolder.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CScrollBarUI.h"

namespace korvane::bench {
namespace {

namespace sc = macros::stepcode;

PageBenchApp& App() {
  static PageBenchApp app;
  return app;
}

// The folder panel, put in the file panel's place of the 4820 page's macro section once.
pages::macro::MacroMangerFolder* FolderPanel(benchmark::State& state) {
  static pages::macro::MacroMangerFolder* panel = nullptr;
  if (panel != nullptr) return panel;
  if (!App().Error().empty() || !App().ShowFamilyPage(shell::DeviceFamily::k4820)) {
    state.SkipWithError(App().Error().empty() ? "no 4820 page" : App().Error().c_str());
    return nullptr;
  }
  App().Page4820()->ShowSection(pages::PageSection::kMacros);
  toolkit::CControlUI* file_panel = App().Manager().FindControl("macro_file_panel_4820");
  auto* section = file_panel != nullptr ? toolkit::InterfaceOf<toolkit::CContainerUI>(
                                              file_panel->GetParent(), "Container")
                                        : nullptr;
  if (section == nullptr) {
    state.SkipWithError("no file panel in the 4820 page skin");
    return nullptr;
  }
  file_panel->SetVisible(false);
  panel = new pages::macro::MacroMangerFolder(config::MouseConfig4820::Instance(),
                                              App().Page4820()->Services());
  section->Add(panel);
  App().Manager().Paint();
  return panel;
}

// Rows of a long recording: key taps with pauses and clicks.
void FillSteps(pages::macro::MacroListUI& list, std::int64_t rows) {
  constexpr std::uint8_t kCodes[] = {sc::kKeyPress, sc::kPause, sc::kKeyRelease, 0xA1, 0x21};
  macros::RowTextContext texts;
  texts.texts = [](std::string_view id) { return std::string(id); };
  list.RemoveAllRows();
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::uint8_t code = kCodes[i % std::size(kCodes)];
    macros::MacroStep row(code, code == sc::kPause ? 40 : (code >= 0x21 ? code : 4));
    row.text = macros::MacroRowText(assign::DeviceFamily::k4820, row, texts);
    list.AddRow(row);
  }
}

// One frame of scrolling: the list moves by one wheel step (back to the top at the end) and
// the window paints what changed.
void BM_ScrollStepList(benchmark::State& state) {
  pages::macro::MacroMangerFolder* panel = FolderPanel(state);
  if (panel == nullptr) return;
  pages::macro::MacroListUI* list = panel->StepList();
  FillSteps(*list, state.range(0));
  App().Manager().Paint();
  constexpr int kWheelStep = 30;
  for (auto _ : state) {
    const int next = list->GetScrollPos() + kWheelStep;
    list->SetScrollPos(next > list->GetScrollRange() ? 0 : next);
    App().Manager().Paint();
  }
  state.counters["rows"] = static_cast<double>(list->RowCount());
  state.counters["scroll_range"] = static_cast<double>(list->GetScrollRange());
}
BENCHMARK(BM_ScrollStepList)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

// 100 groups of 40 macros in memory, as a folder store of 100 files would load.
void FillGroups() {
  auto& groups = macros::FamilyMacros::Of(assign::DeviceFamily::k4820).groups.groups;
  groups.clear();
  for (int g = 0; g < 100; ++g) {
    auto& group = groups["Group" + std::to_string(1000 + g) + ".hex"];
    for (int m = 0; m < 40; ++m) {
      group.push_back(macros::MakeMacroEntry("M" + std::to_string(g * 40 + m),
                                             {0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00}));
    }
  }
}

void BM_BuildFolderTree(benchmark::State& state) {
  pages::macro::MacroMangerFolder* panel = FolderPanel(state);
  if (panel == nullptr) return;
  FillGroups();
  for (auto _ : state) panel->Rebuild();
  state.counters["groups"] = 100;
  state.counters["macros"] = 100 * 40;
}
BENCHMARK(BM_BuildFolderTree)->Unit(benchmark::kMillisecond);

void BM_BuildFolderTreeAndPaint(benchmark::State& state) {
  pages::macro::MacroMangerFolder* panel = FolderPanel(state);
  if (panel == nullptr) return;
  FillGroups();
  for (auto _ : state) {
    panel->Rebuild();
    App().Manager().Paint();
  }
}
BENCHMARK(BM_BuildFolderTreeAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench

BENCHMARK_MAIN();
