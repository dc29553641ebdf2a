// The built game over its control channel, online against the game test server beside offline: the boot from a
// clean data folder to the first level's board taking taps, in wall time, in interleaved rounds; and a new
// player's first hour (consent, login, the first levels by taps, home, the guided first decoration) with the
// main thread's processor time per frame as the game counts it, online over offline round by round, and its
// slowest frames with the screen and the named scopes that ran in them. With HALVORY_BASELINE_BINARY set to
// another build of the game, each round plays its first hour too (offline, then online, before this build's),
// and the slowest frames of the two builds are compared round by round. The long form plays on past the first
// levels, spends the stars on the first room until it is finished and enters the next, and compares its slowest
// frames the same way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchTiming.h"
#include "support/FirstHourDecorator.h"
#include "support/FirstHourPlayer.h"
#include "support/GameProcess.h"
#include "support/GameServer.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::GameProcess;
using engine::testing::GameServer;
using halvory::testing::firsthour::Decorator;
using halvory::testing::firsthour::Player;

// The game's draws: the same for both sides of a round.
const std::vector<std::string> kSeed = {"--seed", "1"};
constexpr uint32_t kPlayerSeed = 1;
constexpr double kBootRatioGoal = 2.0;   // a login and its profile on loopback, against none
constexpr double kFrameRatioGoal = 1.5;  // the client's network work on the main thread is small
constexpr double kSlowestFrameGoalMs = 1e3 / 60;  // no frame of the path misses a drawn frame

const fs::path& Root() {
  static fs::path root = fs::temp_directory_path() / ("halvory-first-hour-bench-" + std::to_string(::getpid()));
  return root;
}

fs::path CleanFolder(const char* name) {
  fs::path dir = Root() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> ServerEnv(const GameServer& server) {
  return {"HALVORY_API_SERVER_URL=" + server.Url(), "HALVORY_API_SERVER_SECRET=" + server.secret()};
}

// A server for the benchmark, or why there is none.
std::optional<std::string> ServerProblem(const GameServer& server) {
  if (!server.skip().empty()) return "game test server: " + server.skip();
  if (!server.error().empty()) return "game test server: " + server.error();
  return std::nullopt;
}

// Starts the game on `data` (the consent given, as the player's tap would) and runs it a few frames at a time
// until its first dump with the board up and a place on it to tap: the tutorial's guide (the first level opens
// with a tip touched anywhere, over a board still busy), or a group on a quiet board; empty, or what went wrong.
std::string BootToBoard(const fs::path& data, const std::vector<std::string>& env, int32_t& frames) {
  std::vector<std::string> args = kSeed;
  args.push_back("--accept-privacy");
  GameProcess game(HALVORY_BINARY, data.string(), args, env);
  if (!game.error().empty()) return game.error();
  for (frames = 1; frames < 6000;) {
    if (!game.Frames(2)) return game.error();
    frames += 2;
    auto screen = game.Dump();
    if (!screen) return game.error();
    if (screen->board.empty()) continue;
    for (const auto& o : screen->objects)
      if (o.kind == "guide" || (o.kind == "group" && screen->board == "quiet")) {
        game.Kill();
        return "";
      }
  }
  return "no board taking taps within 6000 frames";
}

void BM_BootToFirstLevelOnlineVsOffline(benchmark::State& state) {
  bench::Interleaved timing;
  std::string failure;
  int32_t offlineFrames = 0, onlineFrames = 0, logins = 0;
  for (auto _ : state) {
    // A server of its own each round: the device id is the machine's, and a server that knows it would hand
    // the last round's save back.
    GameServer server;
    if (auto problem = ServerProblem(server)) {
      failure = *problem;
      break;
    }
    const auto env = ServerEnv(server);
    const fs::path offline = CleanFolder("boot-offline"), online = CleanFolder("boot-online");
    timing.Round([&] { if (failure.empty()) failure = BootToBoard(offline, {}, offlineFrames); },
                 [&] { if (failure.empty()) failure = BootToBoard(online, env, onlineFrames); });
    // The online boot asked the server for its login.
    for (const auto& r : server.Requests()) logins += r["name"] == "CLogin";
  }
  if (failure.empty() && logins < static_cast<int32_t>(state.iterations()))
    failure = "the server saw " + std::to_string(logins) + " logins";
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  timing.Report(state, "offline", bench::kDrawnFrameSeconds);
  state.counters["frames_offline"] = offlineFrames;
  state.counters["frames_online"] = onlineFrames;
  std::printf("Boot of the game process from a clean data folder to the first level's board taking taps: online "
              "%.0f ms median in %d frames, offline %.0f ms in %d frames; online / offline min %.2f, median %.2f\n",
              timing.MedianSeconds() * 1e3, onlineFrames, timing.MedianBaselineSeconds() * 1e3, offlineFrames,
              timing.MinRatio(), timing.MedianRatio());
  bench::PrintGoal("boot to the first level online / offline (median ratio)", timing.MedianRatio(), "x",
                   kBootRatioGoal);
}
BENCHMARK(BM_BootToFirstLevelOnlineVsOffline)->Iterations(bench::Rounds(7))->Unit(benchmark::kMillisecond);

// The game's count of its frames and their processor time in milliseconds, from its "stats" answer.
struct FrameStats {
  int64_t frames = 0;
  double least = 0, median = 0, most = 0, total = 0;
  double mean() const { return frames ? total / static_cast<double>(frames) : 0.0; }
};

std::optional<FrameStats> AskStats(GameProcess& game) {
  // The answer comes before the "held" of the frame after it.
  if (!game.Send("stats") || !game.Frames(1)) return std::nullopt;
  const auto lines = game.Lines();
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i].rfind("control: stats ", 0) != 0) continue;
    FrameStats st;
    std::istringstream in(lines[i].substr(15));
    in >> st.frames >> st.least >> st.median >> st.most >> st.total;
    if (in.fail()) return std::nullopt;
    return st;
  }
  return std::nullopt;
}

// The game's "slowest" answer: one line per frame, slowest first, without the "control: slowest " mark.
std::vector<std::string> AskSlowest(GameProcess& game) {
  std::vector<std::string> out;
  const size_t from = game.Lines().size();
  if (!game.Send("slowest") || !game.Frames(1)) return out;
  const auto lines = game.Lines();
  const std::string mark = "control: slowest ";
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].rfind(mark, 0) != 0) continue;
    if (lines[i] == mark + "end") break;
    out.push_back(lines[i].substr(mark.size()));
  }
  return out;
}

struct HourRun {
  FrameStats stats;
  std::vector<std::string> slowest;
  double seconds = 0;
  std::string failure;
};

// The end of a played path: the slowest frames, asked before the stats (which start their count again), and
// the stats; then the game quits.
void FinishRun(GameProcess& game, HourRun& run) {
  run.slowest = AskSlowest(game);
  auto stats = AskStats(game);
  if (!stats || stats->frames == 0) {
    run.failure = "no stats from the game";
    return;
  }
  run.stats = *stats;
  game.Quit();
}

// One build's path in a round, offline and then online against a new server of its own (one that knows the
// device would hand another build's save back). Empty, or what failed.
template <class Play>
std::string PlayRound(Play play, const GameServer::Options& options, HourRun& offline, HourRun& online) {
  GameServer server(options);
  if (auto problem = ServerProblem(server)) return *problem;
  offline = play(false, server);
  online = play(true, server);
  if (!offline.failure.empty()) return "offline: " + offline.failure;
  if (!online.failure.empty()) return "online: " + online.failure;
  return {};
}

// Each round's value, in order, for the note: "12.10 13.25 11.31".
std::string EachRound(const std::vector<double>& v) {
  std::string out;
  for (double x : v) out += fmt::format("{}{:.2f}", out.empty() ? "" : " ", x);
  return out;
}

// The slowest frame of every round, online and offline.
double Worst(const std::vector<double>& a, const std::vector<double>& b) {
  double worst = 0;
  for (double most : a) worst = std::max(worst, most);
  for (double most : b) worst = std::max(worst, most);
  return worst;
}

// A new player's first hour up to home after level 3, the guided first decoration bought on the way.
HourRun FirstHour(const fs::path& data, const std::vector<std::string>& env, const std::string& binary = HALVORY_BINARY) {
  HourRun run;
  GameProcess game(binary, data.string(), kSeed, env);
  if (!game.error().empty()) {
    run.failure = game.error();
    return run;
  }
  Player player(game, kPlayerSeed);
  player.lastLevel = 3;
  run.seconds = bench::SecondsOf([&] {
    if (!player.PlayToTheEnd()) run.failure = "the path did not reach home after level 3: " + game.error();
  });
  if (!run.failure.empty()) return run;
  const auto home = player.SettledHome();
  if (!home || home->room.rfind("0/", 0) == 0) {
    run.failure = "home after level 3 without the first decoration" + (home ? ": " + home->Describe() : "");
    return run;
  }
  // Online it logged in; offline it said so.
  if (!game.Printed(env.empty() ? "[Warning] no network" : "OnLoginResult True")) {
    run.failure = env.empty() ? "not said to be offline" : "no login";
    return run;
  }
  FinishRun(game, run);
  return run;
}

void BM_FirstHourFrameTimeOnlineVsOffline(benchmark::State& state) {
  using bench::Interleaved;
  std::vector<double> meanRatios, medianRatios, slowestRatios, wallRatios, onlineMeans, offlineMeans, onlineMost,
      offlineMost, baselineMost, overBaseline;
  const char* baseline = std::getenv("HALVORY_BASELINE_BINARY");
  if (baseline && !*baseline) baseline = nullptr;
  HourRun offline, online;
  std::string failure;
  for (auto _ : state) {
    HourRun baseOffline, baseOnline;
    if (baseline) {
      failure = PlayRound(
          [&](bool withServer, GameServer& server) {
            return withServer ? FirstHour(CleanFolder("hour-baseline-online"), ServerEnv(server), baseline)
                              : FirstHour(CleanFolder("hour-baseline-offline"), {}, baseline);
          },
          {}, baseOffline, baseOnline);
      if (!failure.empty()) {
        failure = "baseline " + failure;
        break;
      }
    }
    failure = PlayRound(
        [&](bool withServer, GameServer& server) {
          return withServer ? FirstHour(CleanFolder("hour-online"), ServerEnv(server))
                            : FirstHour(CleanFolder("hour-offline"), {});
        },
        {}, offline, online);
    if (!failure.empty()) break;
    meanRatios.push_back(online.stats.mean() / offline.stats.mean());
    medianRatios.push_back(online.stats.median / offline.stats.median);
    slowestRatios.push_back(online.stats.most / offline.stats.most);
    wallRatios.push_back(online.seconds / offline.seconds);
    onlineMeans.push_back(online.stats.mean());
    offlineMeans.push_back(offline.stats.mean());
    onlineMost.push_back(online.stats.most);
    offlineMost.push_back(offline.stats.most);
    if (baseline) {
      const double before = std::max(baseOffline.stats.most, baseOnline.stats.most);
      baselineMost.push_back(before);
      overBaseline.push_back(std::max(online.stats.most, offline.stats.most) / before);
    }
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const double ratioMin = Interleaved::Min(meanRatios), ratio = Interleaved::Median(meanRatios);
  state.counters["ratio_min_vs_offline"] = ratioMin;
  state.counters["ratio_median_vs_offline"] = ratio;
  state.counters["frame_mean_us_online"] = Interleaved::Median(onlineMeans) * 1e3;
  state.counters["frame_mean_us_offline"] = Interleaved::Median(offlineMeans) * 1e3;
  state.counters["budget_ms"] = bench::kLogicFrameSeconds * 1e3;
  state.counters["budget_share_median"] = Interleaved::Median(onlineMeans) * 1e-3 / bench::kLogicFrameSeconds;
  auto describe = [](const FrameStats& st) {
    return fmt::format("{} frames, mean {:.3f} min {:.3f} median {:.3f} max {:.2f} ms", st.frames, st.mean(), st.least,
                       st.median, st.most);
  };
  std::printf("First hour to home after level 3, the game's processor time per frame (last round): online %s; "
              "offline %s\n",
              describe(online.stats).c_str(), describe(offline.stats).c_str());
  std::printf("  online / offline, min and median of %zu rounds: mean frame %.2f, %.2f; median frame %.2f, %.2f; "
              "slowest frame %.2f, %.2f; the path's wall time %.2f, %.2f\n",
              meanRatios.size(), ratioMin, ratio, Interleaved::Min(medianRatios), Interleaved::Median(medianRatios),
              Interleaved::Min(slowestRatios), Interleaved::Median(slowestRatios), Interleaved::Min(wallRatios),
              Interleaved::Median(wallRatios));
  std::printf("  slowest frame in ms, min and median of the rounds: online %.2f, %.2f; offline %.2f, %.2f\n",
              Interleaved::Min(onlineMost), Interleaved::Median(onlineMost), Interleaved::Min(offlineMost),
              Interleaved::Median(offlineMost));
  std::printf("  slowest frame in ms, each round: online %s; offline %s\n", EachRound(onlineMost).c_str(),
              EachRound(offlineMost).c_str());
  if (baseline)
    std::printf("  the baseline build's slowest frame (online or offline) in ms, each round: %s\n",
                EachRound(baselineMost).c_str());
  if (baseline)
    std::printf("  slowest frame of the baseline build (online or offline) in ms, min %.2f median %.2f; this build's "
                "over the baseline's, min %.2f median %.2f\n",
                Interleaved::Min(baselineMost), Interleaved::Median(baselineMost), Interleaved::Min(overBaseline),
                Interleaved::Median(overBaseline));
  // What ran in them: frame, processor time in ms, the screen (FROM>TO when the frame changed it), and the
  // named scopes that took the most, in ms of the monotonic clock (more than the processor time when the
  // thread waited for a core).
  for (const auto* run : {&online, &offline}) {
    std::printf("  slowest frames %s (last round):\n", run == &online ? "online" : "offline");
    for (const std::string& line : run->slowest) std::printf("    %s\n", line.c_str());
  }
  bench::PrintGoal("first hour mean frame online / offline (median ratio)", ratio, "x", kFrameRatioGoal);
  bench::PrintGoal("first hour slowest frame, online and offline, every round", Worst(onlineMost, offlineMost), "ms",
                   kSlowestFrameGoalMs);
}
BENCHMARK(BM_FirstHourFrameTimeOnlineVsOffline)->Iterations(bench::Rounds(5))->Unit(benchmark::kSecond);


// The long form of the first hour: past the first levels the stars buy the first room's nodes and chests until it
// is finished, and the next room is unlocked and entered (its bundles from the server's resource folder online);
// the path ends at home in the next room.
HourRun LongHour(const fs::path& data, const std::vector<std::string>& env, const std::string& binary = HALVORY_BINARY) {
  HourRun run;
  GameProcess game(binary, data.string(), kSeed, env);
  if (!game.error().empty()) {
    run.failure = game.error();
    return run;
  }
  Player player(game, kPlayerSeed);
  Decorator decorator{game, player};
  player.specialSize = 104;
  player.lastLevel = 40;
  player.onHome = [&] { return decorator.Spend(); };
  // Home names the next room on its room button once it is entered.
  const auto inNextRoom = [&] {
    auto now = game.Dump();
    const engine::testing::ScreenObject* name = now ? now->Text("BottomButtonGroup/ButtonArea/Root/TextArea") : nullptr;
    return name && name->text == "Room 2";
  };
  run.seconds = bench::SecondsOf([&] {
    bool entered = false;
    for (int i = 0; i < 40000 && !entered; ++i) {
      if (!decorator.Step()) break;
      if (i % 20 == 0 && player.seenHome) entered = inNextRoom();
    }
    if (!entered) {
      const std::string& log = decorator.log;
      run.failure = "the next room was not entered: " + game.error() + "\n" +
                    log.substr(log.size() > 1500 ? log.size() - 1500 : 0) + halvory::testing::firsthour::Shown(game);
    }
  });
  if (run.failure.empty()) FinishRun(game, run);
  return run;
}

void BM_LongFirstHourSlowestFrames(benchmark::State& state) {
  using bench::Interleaved;
  std::vector<double> onlineMost, offlineMost, baselineOnline, baselineOffline, overBaseline;
  const char* baseline = std::getenv("HALVORY_BASELINE_BINARY");
  if (baseline && !*baseline) baseline = nullptr;
  HourRun offline, online, baseOffline, baseOnline;
  std::string failure;
  // A server of its own for each build in a round: one that knows the device hands the other's save back.
  auto env = [](GameServer& server) {
    auto out = ServerEnv(server);
    out.push_back("HALVORY_RES_SERVER_URL=" + server.Url() + "/res/");
    return out;
  };
  engine::testing::GameServer::Options options;
  options.resDir = HALVORY_RES_DIR;
  for (auto _ : state) {
    if (baseline) {
      failure = PlayRound(
          [&](bool withServer, GameServer& server) {
            return withServer ? LongHour(CleanFolder("long-baseline-online"), env(server), baseline)
                              : LongHour(CleanFolder("long-baseline-offline"), {}, baseline);
          },
          options, baseOffline, baseOnline);
      if (!failure.empty()) {
        failure = "baseline " + failure;
        break;
      }
      baselineOffline.push_back(baseOffline.stats.most);
      baselineOnline.push_back(baseOnline.stats.most);
    }
    failure = PlayRound(
        [&](bool withServer, GameServer& server) {
          return withServer ? LongHour(CleanFolder("long-online"), env(server)) : LongHour(CleanFolder("long-offline"), {});
        },
        options, offline, online);
    if (!failure.empty()) break;
    onlineMost.push_back(online.stats.most);
    offlineMost.push_back(offline.stats.most);
    if (baseline)
      overBaseline.push_back(std::max(online.stats.most, offline.stats.most) /
                             std::max(baseOnline.stats.most, baseOffline.stats.most));
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  state.counters["slowest_ms_online"] = Interleaved::Median(onlineMost);
  state.counters["slowest_ms_offline"] = Interleaved::Median(offlineMost);
  std::printf("The long first hour to the next room, the game's processor time per frame (last round): online %lld "
              "frames, median %.3f max %.2f ms; offline %lld frames, median %.3f max %.2f ms\n",
              static_cast<long long>(online.stats.frames), online.stats.median, online.stats.most,
              static_cast<long long>(offline.stats.frames), offline.stats.median, offline.stats.most);
  std::printf("  slowest frame in ms, min and median of %zu rounds: online %.2f, %.2f; offline %.2f, %.2f\n",
              onlineMost.size(), Interleaved::Min(onlineMost), Interleaved::Median(onlineMost),
              Interleaved::Min(offlineMost), Interleaved::Median(offlineMost));
  std::printf("  slowest frame in ms, each round: online %s; offline %s\n", EachRound(onlineMost).c_str(),
              EachRound(offlineMost).c_str());
  if (baseline)
    std::printf("  the baseline build's slowest frame in ms, each round: online %s; offline %s\n",
                EachRound(baselineOnline).c_str(), EachRound(baselineOffline).c_str());
  if (baseline)
    std::printf("  the baseline build's slowest frame in ms, min and median: online %.2f, %.2f; offline %.2f, %.2f; "
                "this build's over the baseline's (the worse of online and offline), min %.2f median %.2f\n",
                Interleaved::Min(baselineOnline), Interleaved::Median(baselineOnline), Interleaved::Min(baselineOffline),
                Interleaved::Median(baselineOffline), Interleaved::Min(overBaseline), Interleaved::Median(overBaseline));
  std::vector<std::pair<const char*, const HourRun*>> runs = {{"online", &online}, {"offline", &offline}};
  if (baseline) runs.insert(runs.end(), {{"baseline online", &baseOnline}, {"baseline offline", &baseOffline}});
  for (const auto& [name, run] : runs) {
    std::printf("  slowest frames %s (last round):\n", name);
    for (const std::string& line : run->slowest) std::printf("    %s\n", line.c_str());
  }
  bench::PrintGoal("long first hour slowest frame, online and offline, every round", Worst(onlineMost, offlineMost),
                   "ms", kSlowestFrameGoalMs);
}
BENCHMARK(BM_LongFirstHourSlowestFrames)->Iterations(bench::Rounds(3))->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Root(), ec);
  return 0;
}
