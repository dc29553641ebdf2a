// Interleaved timing for the benchmarks: the baseline and the measured work alternate round by
// round, so a change in the machine's speed falls on both; the report is the min and median ratio.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// Frame budgets a benchmark states its cost against.
constexpr double kLogicFrameSeconds = 0.033;        // one game-logic step
constexpr double kDrawnFrameSeconds = 1.0 / 60.0;   // one drawn frame

// The rounds a benchmark with a set count runs: `count`, or one when HALVORY_BENCH_BRIEF is set (scripts/bench
// --brief, as CI runs them: each to its end once, to show that it still runs, not what it measures).
inline benchmark::IterationCount Rounds(benchmark::IterationCount count) {
  const char* brief = std::getenv("HALVORY_BENCH_BRIEF");
  return brief && *brief && std::string(brief) != "0" ? 1 : count;
}

template <typename Fn>
double SecondsOf(Fn&& fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One sample per round of (baseline, measured); each Google Benchmark iteration is one round.
// Work whose only reference is its frame budget takes samples without a baseline.
class Interleaved {
 public:
  template <typename Measured>
  void Sample(Measured&& measured) {
    measured_.push_back(SecondsOf(measured));
  }

  // A sample measured otherwise (the worst of several frames, say).
  void Add(double seconds) { measured_.push_back(seconds); }

  template <typename Baseline, typename Measured>
  void Round(Baseline&& baseline, Measured&& measured) {
    double b = SecondsOf(baseline);
    double m = SecondsOf(measured);
    baseline_.push_back(b);
    measured_.push_back(m);
    ratios_.push_back(b > 0 ? m / b : 0.0);
  }

  static double Min(std::vector<double> v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
  }
  double MinRatio() const { return Min(ratios_); }
  double MedianRatio() const { return Median(ratios_); }
  double MinSeconds() const { return Min(measured_); }
  double MedianSeconds() const { return Median(measured_); }
  double MedianBaselineSeconds() const { return Median(baseline_); }
  // What the measured work costs over its baseline, round by round: steadier than a difference of medians.
  double MedianExtraSeconds() const {
    std::vector<double> extra(measured_.size());
    for (size_t i = 0; i < extra.size() && i < baseline_.size(); ++i) extra[i] = measured_[i] - baseline_[i];
    return Median(std::move(extra));
  }

  // Counters: the min and median ratios to the baseline (when there is one), the measured time,
  // and its min and median share of the stated budget.
  void Report(benchmark::State& state, const std::string& baselineName, double budgetSeconds) const {
    if (!ratios_.empty()) {
      state.counters["ratio_min_vs_" + baselineName] = Min(ratios_);
      state.counters["ratio_median_vs_" + baselineName] = Median(ratios_);
      state.counters["baseline_median_us"] = MedianBaselineSeconds() * 1e6;
    }
    state.counters["median_us"] = MedianSeconds() * 1e6;
    state.counters["budget_ms"] = budgetSeconds * 1e3;
    state.counters["budget_share_min"] = Min(measured_) / budgetSeconds;
    state.counters["budget_share_median"] = MedianSeconds() / budgetSeconds;
  }
  void Report(benchmark::State& state, double budgetSeconds) const { Report(state, "", budgetSeconds); }

 private:
  std::vector<double> baseline_, measured_, ratios_;
};

// One line per goal: what is measured, its value, the goal, and whether it is met.
inline bool PrintGoal(const char* what, double value, const char* unit, double goal) {
  bool met = value < goal;
  std::printf("GOAL %-58s %10.4f %-3s (goal < %g %s): %s\n", what, value, unit, goal, unit, met ? "met" : "NOT MET");
  return met;
}

}  // namespace bench
