// The busiest window's prefab (the most labels written as keys) built and destroyed with every label looked up
// in the locale tables, against the same build with the look-ups answered from a cache, as a share of a drawn
// frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "BenchTiming.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"

namespace {

constexpr const char* kBusiestWindow = "Prefabs/UI/Match/UIMatchGameMain";

void BM_BusiestWindowLabels(benchmark::State& state) {
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  LocaleConfigManager::Instance()->InitConfigs();
  LocalizationManager::Instance()->current_locale = "de";
  auto prefab = engine::Resources::Load<engine::Prefab>(kBusiestWindow);
  if (!prefab) {
    state.SkipWithError("no window prefab");
    return;
  }
  auto lookUp = [](const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); };
  std::unordered_map<std::string, std::string> cache;
  auto cached = [&](const std::string& key) -> std::string {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache.emplace(key, lookUp(key)).first->second;
  };
  auto build = [&] {
    auto window = engine::Instantiate(prefab);
    benchmark::DoNotOptimize(window.get());
    engine::DestroyImmediate(window.get());
  };
  engine::Text::SetTextResolver("&key", cached);
  build();  // warms the cache and the prefab
  bench::Interleaved timing;
  for (auto _ : state) {
    timing.Round(
        [&] {
          engine::Text::SetTextResolver("&key", cached);
          build();
        },
        [&] {
          engine::Text::SetTextResolver("&key", lookUp);
          build();
        });
  }
  engine::Text::SetTextResolver("&key", lookUp);
  timing.Report(state, "cached_lookups_build", bench::kDrawnFrameSeconds);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_BusiestWindowLabels)->Unit(benchmark::kMicrosecond)->Iterations(bench::Rounds(300));

}  // namespace

BENCHMARK_MAIN();
