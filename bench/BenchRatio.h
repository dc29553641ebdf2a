// Interleaved timing: each round times the baseline and then the measured work, so that a drift in
// the machine's speed falls on both; the report gives the min and median of the per-round ratios and
// the measured time against the frame budget it has to fit in.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

constexpr double kLogicFrameSeconds = 0.033;       // one step of game logic
constexpr double kDrawnFrameSeconds = 1.0 / 60.0;  // one drawn frame

template <typename Fn>
double SecondsOf(Fn&& fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Interleaved {
 public:
  // One round: the baseline, then the measured work.
  template <typename Baseline, typename Measured>
  void Round(Baseline&& baseline, Measured&& measured) {
    double b = SecondsOf(baseline);
    double m = SecondsOf(measured);
    baseline_.push_back(b);
    measured_.push_back(m);
    ratios_.push_back(b > 0 ? m / b : 0.0);
  }

  double MinRatio() const { return Min(ratios_); }
  double MedianRatio() const { return Median(ratios_); }
  double MinSeconds() const { return Min(measured_); }
  double MedianSeconds() const { return Median(measured_); }
  double MedianBaselineSeconds() const { return Median(baseline_); }

  // Counters: min and median ratio to the baseline, the median times, and the measured work's
  // min and median share of the budget (1.0 = the whole frame).
  void Report(benchmark::State& state, const std::string& baselineName, double budgetSeconds) const {
    state.counters["ratio_min_vs_" + baselineName] = MinRatio();
    state.counters["ratio_median_vs_" + baselineName] = MedianRatio();
    state.counters["median_us"] = MedianSeconds() * 1e6;
    state.counters["baseline_median_us"] = MedianBaselineSeconds() * 1e6;
    state.counters["budget_ms"] = budgetSeconds * 1e3;
    state.counters["budget_share_min"] = MinSeconds() / budgetSeconds;
    state.counters["budget_share_median"] = MedianSeconds() / budgetSeconds;
  }

 private:
  static double Min(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
  }
  std::vector<double> baseline_, measured_, ratios_;
};

// One line per goal: what is measured, its value, the goal, and whether it is met.
inline bool PrintGoal(const char* what, double value, const char* unit, double goal) {
  bool met = value < goal;
  std::printf("GOAL %-58s %10.4f %-3s (goal < %g %s): %s\n", what, value, unit, goal, unit, met ? "met" : "NOT MET");
  return met;
}

}  // namespace bench
