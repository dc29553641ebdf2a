// Web requests through the engine against the same requests through bare libcurl (same multi interface,
// same concurrency), in interleaved rounds against the loopback server; and the main thread's time per
// frame while 50 requests are in flight, against its 0.2 ms goal.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// gcc 12 misreads the inlined clean-up of the timing's vectors here as a free of a non-heap pointer.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#include "BenchTiming.h"
#include "engine/core/Application.h"
#include "engine/platform/net/WebRequest.h"
#include "support/LoopbackHttpServer.h"

namespace {

constexpr int kRequests = 1000;
constexpr int kInFlight = 50;
constexpr double kRatioGoal = 1.2;  // a frame per answer, sent and collected on the main thread
constexpr double kFrameGoalSeconds = 0.0002;

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Bare libcurl: the requests run through one multi handle kept across rounds (so its connections are
// reused, as the engine's are), kInFlight at a time, until all have ended.
void RawRequests(CURLM* multi, const std::string& url) {
  int started = 0, done = 0;
  auto add = [&] {
    CURL* e = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Discard);
    curl_multi_add_handle(multi, e);
    ++started;
  };
  while (started < kInFlight) add();
  while (done < kRequests) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* e = msg->easy_handle;
      curl_multi_remove_handle(multi, e);
      curl_easy_cleanup(e);
      ++done;
      if (started < kRequests) add();
    }
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
}

// The engine: requests sent from the main thread, finished by the player loop, which ticks flat out.
void EngineRequests(const std::string& url) {
  int started = 0, done = 0;
  std::vector<std::shared_ptr<engine::http::WebRequest>> live;
  auto add = [&] {
    auto r = engine::http::WebRequest::Get(url);
    r->Send([&](engine::http::WebRequest&) { ++done; });
    live.push_back(std::move(r));
    ++started;
  };
  while (started < kInFlight) add();
  while (done < kRequests) {
    engine::Application::Tick(1.0f / 60.0f);
    for (size_t i = live.size(); i-- > 0;) {
      if (!live[i]->isDone()) continue;
      live[i] = std::move(live.back());
      live.pop_back();
      if (started < kRequests) add();
    }
  }
}

void BM_RequestsVsBareLibcurl(benchmark::State& state) {
  engine::Application::ResetForTests();
  engine::testing::LoopbackHttpServer server;
  server.Route("/small", engine::testing::HttpReply{200, {{"x-errno", "0"}}, "small body"});
  const std::string url = server.Url("/small");
  CURLM* multi = curl_multi_init();
  // Warm: the network thread and both sides' connections exist before timing.
  RawRequests(multi, url);
  EngineRequests(url);
  bench::Interleaved timing;
  for (auto _ : state) timing.Round([&] { RawRequests(multi, url); }, [&] { EngineRequests(url); });
  curl_multi_cleanup(multi);
  timing.Report(state, "bare_libcurl", bench::kDrawnFrameSeconds);
  std::printf("%d requests, %d in flight, engine vs bare libcurl: min %.3f, median %.3f; %.1f us a request\n", kRequests,
              kInFlight, timing.MinRatio(), timing.MedianRatio(), timing.MedianSeconds() / kRequests * 1e6);
  bench::PrintGoal("web requests through the engine / bare libcurl (median ratio)", timing.MedianRatio(), "x",
                   kRatioGoal);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_RequestsVsBareLibcurl)->Iterations(bench::Rounds(21))->Unit(benchmark::kMillisecond);

void BM_FrameWith50InFlight(benchmark::State& state) {
  engine::Application::ResetForTests();
  engine::testing::LoopbackHttpServer server;
  server.Route("/silent", engine::testing::HttpReply{200, {}, "", 0, engine::testing::HttpReply::Fault::NeverAnswer});
  std::vector<std::shared_ptr<engine::http::WebRequest>> live;
  for (int i = 0; i < kInFlight; ++i) {
    live.push_back(engine::http::WebRequest::Get(server.Url("/silent")));
    live.back()->Send();
  }
  for (int i = 0; i < 60; ++i) engine::Application::Tick(1.0f / 60.0f);  // all connected and waiting
  bench::Interleaved idle, busy;
  for (auto _ : state) {
    // The reference: the same empty frame with nothing in flight is measured by the idle run below.
    busy.Sample([] { engine::Application::Tick(1.0f / 60.0f); });
  }
  live.clear();
  for (int i = 0; i < 60; ++i) engine::Application::Tick(1.0f / 60.0f);
  for (int i = 0; i < 2000; ++i) idle.Sample([] { engine::Application::Tick(1.0f / 60.0f); });
  busy.Report(state, bench::kDrawnFrameSeconds);
  std::printf("main-thread time per frame, %d requests in flight: median %.4f ms, min %.4f ms (empty frame: median "
              "%.4f ms)\n",
              kInFlight, busy.MedianSeconds() * 1e3, busy.MinSeconds() * 1e3, idle.MedianSeconds() * 1e3);
  bench::PrintGoal("main-thread ms per frame with 50 requests in flight (median)", busy.MedianSeconds() * 1e3, "ms",
                   kFrameGoalSeconds * 1e3);
  engine::Application::ResetForTests();
}
BENCHMARK(BM_FrameWith50InFlight)->Iterations(bench::Rounds(2000))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
