// Full ReadDevice of every family whose simulated library is built, from plugged devices,
// through DLLFunctionManager: the work of the start-up read-all transfer. The goal for all
// six families together is under 20 ms.
//
// Families without a simulated library (or whose init fails) are skipped and named in the
// benchmark's label, so the total shows which families it covers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/KeyboardK58Device.h"
#include "config/Mouse27QDevice.h"
#include "config/Mouse27QDriverDevice.h"
#include "config/Mouse4820Device.h"
#include "config/Mouse4870Device.h"
#include "config/Mouse4890Device.h"
#include "devicelib/DLLFunctionManager.h"
#include "devsim/control/DeviceControl.h"
#include "platform/Folders.h"

namespace korvane::config {
namespace {

struct Family {
  std::string name;
  std::function<ReadOutcome()> read;
};

class Bench {
 public:
  Bench() {
    char pattern[] = "/tmp/korvane-config-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable array and
    // not a string literal.
    setenv("KORVANE_DEVSIM_DIR", folder_.c_str(), 1);
    // The variable names the same folder that DeviceControl is given on the next line; it is set
    // before the manager is created and removed again in the destructor.
    control_ = std::make_unique<devsim::DeviceControl>(folder_);
    manager_ = devicelib::DLLFunctionManager::CreateFromFolder(platform::ExecutableFolder());
    // A no-op sleep, so any waits a read sequence asks for cost no time in the measurement.
    options_.sleep = [](std::chrono::milliseconds) {};
    options_.instance_folder = platform::ExecutableFolder();
    options_.app_data_folder = folder_ / "appdata";

    // Every family is plugged before any Add, because Add already performs a read and drops the
    // families that do not answer.
    Plug("k58", k58_);
    Plug("27q", q27_);
    Plug("27q-driver", q27d_);
    Plug("4820", m4820_);
    Plug("4870", m4870_);
    Plug("4890", m4890_);
    // Runs after Plug, which sets key_count to 12 on stores that have such a member.
    k58_.SetKeyCount(104);

    // Each call builds a new device object, so every timed read includes its construction. The
    // lambdas capture this, so the Bench must outlive them, which the static in Shared ensures.
    Add("K58", [this] { return KeyboardK58Device(*manager_, k58_, options_).ReadDevice(); });
    Add("27Q", [this] { return Mouse27QDevice(*manager_, q27_, options_).ReadDevice(); });
    Add("27Q Driver",
        [this] { return Mouse27QDriverDevice(*manager_, q27d_, options_).ReadDevice(); });
    Add("4820", [this] { return Mouse4820Device(*manager_, m4820_, options_).ReadDevice(); });
    Add("4870", [this] { return Mouse4870Device(*manager_, m4870_, options_).ReadDevice(); });
    Add("4890", [this] { return Mouse4890Device(*manager_, m4890_, options_).ReadDevice(); });
  }

  ~Bench() {
    unsetenv("KORVANE_DEVSIM_DIR");
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  const std::vector<Family>& Families() const { return families_; }
  const std::string& Skipped() const { return skipped_; }

 private:
  template <typename Store>
  void Plug(const char* family, Store& store) {
    // When plugging or showing fails, Plug returns early and the store keeps its default ids.
    if (!control_->Plug(family).ok) return;
    nlohmann::json state;
    if (!control_->Show(family, &state).ok) return;
    // json::value returns the second argument when the key is missing, so an absent id leaves the
    // store's own value in place.
    store.vendor_id = state.value("vendor_id", store.vendor_id);
    store.product_id = state.value("product_id", store.product_id);
    // Compiled only for store types that have a key_count member; for the others the line does not
    // exist.
    if constexpr (requires { store.key_count; }) store.key_count = 12;
  }

  void Add(std::string name, std::function<ReadOutcome()> read) {
    // Only families that answer take part; the first read also warms the caches.
    if (IsConnected(read())) {
      families_.push_back({std::move(name), std::move(read)});
    } else {
      // Comma-separated without spaces, for example "27Q,4890" when those two families do not
      // answer.
      skipped_ += (skipped_.empty() ? "" : ",") + name;
    }
  }

  std::filesystem::path folder_;
  std::unique_ptr<devsim::DeviceControl> control_;
  std::unique_ptr<devicelib::DLLFunctionManager> manager_;
  SequenceOptions options_;
  KeyboardConfigK58 k58_;
  MouseConfig27Q q27_;
  MouseConfig27QDriver q27d_;
  MouseConfig4820 m4820_;
  MouseConfig4870 m4870_;
  MouseConfig4890 m4890_;
  std::vector<Family> families_;
  std::string skipped_;
};

// A function-local static, built on first use and shared by both benchmarks; its destructor
// removes the folder at exit.
Bench& Shared() {
  static Bench bench;
  return bench;
}

void BM_ReadAllFamilies(benchmark::State& state) {
  Bench& bench = Shared();
  for (auto _ : state) {
    for (const Family& family : bench.Families()) benchmark::DoNotOptimize(family.read());
  }
  // The label is built after the timed loop, so building it costs nothing in the measurement.
  std::string label = "families:";
  for (const Family& family : bench.Families()) label += " " + family.name;
  if (!bench.Skipped().empty()) label += " (not simulated: " + bench.Skipped() + ")";
  state.SetLabel(label);
}
BENCHMARK(BM_ReadAllFamilies)->Unit(benchmark::kMillisecond);

void BM_ReadOneFamily(benchmark::State& state) {
  Bench& bench = Shared();
  // The index counts only families that answered. If 27Q was skipped, index 1 reads "27Q Driver"
  // and index 5 ends with the error below.
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= bench.Families().size()) {
    state.SkipWithError("family not simulated");
    return;
  }
  const Family& family = bench.Families()[index];
  for (auto _ : state) benchmark::DoNotOptimize(family.read());
  state.SetLabel(family.name);
}
// DenseRange(0, 5) registers six instances, one per possible family index.
BENCHMARK(BM_ReadOneFamily)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::config

BENCHMARK_MAIN();
