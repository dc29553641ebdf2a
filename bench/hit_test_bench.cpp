// The first hit test on a room's art: the alpha mask built off the frame when the room loads, against decoding
// the whole picture in the tapped frame (the first pixel read of a texture still in its file's bytes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "BenchTiming.h"
#include "engine/assets/Texture2D.h"

namespace {

constexpr float kHitAlpha = 0.1f;
// A player's first tap comes this long after the room has loaded, at the soonest.
constexpr auto kTapAfterLoad = std::chrono::milliseconds(150);

std::string ReadArt() {
  std::ifstream in(std::string(HALVORY_ART_DIR) + "/SpriteAtlas/RoomArt101.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_FirstHitTestOnRoomArt(benchmark::State& state) {
  const std::string bytes = ReadArt();
  bench::Interleaved timing;
  int32_t width = 0, height = 0;
  bool same = true;
  for (auto _ : state) {
    engine::Texture2D decoded(1, 1), masked(1, 1);
    if (!decoded.LoadImageOnFirstUse(bytes, "art") || !masked.LoadImageOnFirstUse(bytes, "art")) {
      state.SkipWithError("no room art; build the target placeholder_art");
      return;
    }
    width = masked.width, height = masked.height;
    const int32_t x = width / 2, y = height / 3;
    masked.PrepareAlphaTest(kHitAlpha);
    std::this_thread::sleep_for(kTapAfterLoad);
    bool a = false, b = false;
    timing.Round([&] { a = decoded.GetPixel(x, y).a > kHitAlpha; }, [&] { b = masked.AlphaAbove(x, y, kHitAlpha); });
    same = same && a == b;
  }
  timing.Report(state, "decode_in_frame", bench::kDrawnFrameSeconds);
  std::printf("first hit test on %dx%d room art, mask vs decode in the frame: min %.4f, median %.4f; %.3f ms against "
              "%.3f ms%s\n",
              width, height, timing.MinRatio(), timing.MedianRatio(), timing.MedianSeconds() * 1e3,
              timing.MedianBaselineSeconds() * 1e3, same ? "" : "; THE ANSWERS DIFFER");
  bench::PrintGoal("first hit test on room art (ms of its frame, median)", timing.MedianSeconds() * 1e3, "ms", 1.0);
}
BENCHMARK(BM_FirstHitTestOnRoomArt)->Iterations(bench::Rounds(11))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
