// Opening a bundle of 200 entries and loading one asset from it, plain and enciphered, against reading the same
// file from an asset folder, in interleaved rounds; each against the 33 ms logic frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "BenchTiming.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 200;
constexpr int kLoadsPerRound = 20;
// Opening reads the whole index (200 names) where the file read finds one file: the goal is on the frame, a
// bundle opened and an asset loaded within a twentieth of the logic frame.
constexpr double kGoal = 0.05;

struct Fixture {
  fs::path dir = fs::temp_directory_path() / ("halvory-bundle-bench-" + std::to_string(::getpid()));
  std::string plain, enciphered;
  Fixture() {
    fs::remove_all(dir);
    fs::create_directories(dir / "assets/roomres/rooms");
    engine::Application::ResetForTests();
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < kEntries; ++i) {
      // A room item's prefab, about the size the rooms ship.
      std::string text = R"({"name": "item)" + std::to_string(i) + R"(", "components": [{"type": "SpriteRenderer"}],
                             "children": [{"name": "01"}, {"name": "02"}, {"name": "shadow"}]})";
      text += std::string(400, ' ');
      entries.emplace_back("item" + std::to_string(i) + ".prefab.json", text);
      std::ofstream(dir / "assets/roomres/rooms" / entries.back().first, std::ios::binary) << text;
    }
    engine::AssetBundle::SetDecryptionKey("bench key");
    plain = (dir / "plain.ab").string();
    enciphered = (dir / "enciphered.ab").string();
    std::ofstream(plain, std::ios::binary) << engine::AssetBundle::Pack("roomres/rooms.ab", {}, entries, false);
    std::ofstream(enciphered, std::ios::binary) << engine::AssetBundle::Pack("roomres/rooms.ab", {}, entries, true);
    engine::Resources::SetRoot((dir / "assets").string());
    engine::Resources::Load<engine::Prefab>("roomres/rooms/item0");  // the folder's index, built once a start
    engine::Resources::ClearCache();
  }
  ~Fixture() {
    engine::Application::ResetForTests();
    fs::remove_all(dir);
  }
};

void Run(benchmark::State& state, bool encipher) {
  Fixture f;
  const std::string& file = encipher ? f.enciphered : f.plain;
  bench::Interleaved timing;
  size_t sink = 0;
  for (auto _ : state) {
    timing.Round(
        [&] {
          for (int i = 0; i < kLoadsPerRound; ++i) {
            sink += engine::Resources::Load<engine::Prefab>("roomres/rooms/item100") != nullptr;
            engine::Resources::ClearCache();
          }
        },
        [&] {
          for (int i = 0; i < kLoadsPerRound; ++i) {
            auto bundle = engine::AssetBundle::LoadFromFile(file);
            sink += bundle && bundle->LoadAsset<engine::Prefab>("item100") != nullptr;
            bundle->Unload(false);
            engine::Resources::ClearCache();
          }
        });
  }
  benchmark::DoNotOptimize(sink);
  timing.Report(state, "file_read", bench::kLogicFrameSeconds);
  std::printf("Open a %d-entry %s bundle and load one prefab vs reading it from the asset folder: min %.3f, median "
              "%.3f; %.1f us a load = %.5f of the 33 ms logic frame\n",
              kEntries, encipher ? "enciphered" : "plain", timing.MinRatio(), timing.MedianRatio(),
              timing.MedianSeconds() / kLoadsPerRound * 1e6, timing.MedianSeconds() / kLoadsPerRound / bench::kLogicFrameSeconds);
  bench::PrintGoal(encipher ? "enciphered bundle open + load (median share of the logic frame)"
                            : "bundle open + load (median share of the logic frame)",
                   timing.MedianSeconds() / kLoadsPerRound / bench::kLogicFrameSeconds, "", kGoal);
}

void BM_BundleOpenAndLoad(benchmark::State& state) { Run(state, false); }
void BM_EncipheredBundleOpenAndLoad(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_BundleOpenAndLoad)->Iterations(bench::Rounds(15))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncipheredBundleOpenAndLoad)->Iterations(bench::Rounds(15))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
