// Haptics requests and their switches, with the reset for tests.
#include "engine/media/Haptics.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/MediaCommon.h"

namespace engine {

namespace {
// Keeps one shared haptics state and answers every query from it. Both Vibrate overloads check the
// switches and their arguments, then Start works out when the vibration ends and keeps the request
// if recording is on. isVibrating compares that end with the unscaled clock when asked, so no
// per-frame update is needed. Cancel and SetEnabled(false) end a vibration by zeroing the end time
// and the repeat flag.
struct HapticState {
  bool supported = true;
  bool enabled = true;
  std::vector<HapticRequest> requests;
  int32_t cancels = 0;
  double busyUntil = 0.0;  // unscaled seconds
  bool repeating = false;
};
HapticState& state() {
  static HapticState s;
  return s;
}
const bool resetHooked = [] {
  Application::AddResetHook([] { Haptics::Reset(); });
  return true;
}();

// Overwrites the end time and the repeat flag, so a new vibration replaces the running one even
// when it is shorter. Pauses count towards the length: {100, 200, 50, 150} sums to 500 ms and ends
// 0.5 s from now.
void Start(HapticRequest request) {
  auto& s = state();
  request.at = Time::unscaledTime();
  int64_t total = std::accumulate(request.pattern.begin(), request.pattern.end(), int64_t{0});
  s.busyUntil = request.at + total / 1000.0;
  s.repeating = request.repeat >= 0;
  if (MediaRequestLog::recording()) s.requests.push_back(std::move(request));
}
}  // namespace

void Haptics::Vibrate(int64_t milliseconds, int32_t amplitude) {
  auto& s = state();
  if (!s.enabled || !s.supported || milliseconds <= 0) return;
  if (amplitude == 0 || amplitude < -1 || amplitude > 255) {
    Debug::LogWarning("Haptics.Vibrate: amplitude must be 1..255 or -1, not " + std::to_string(amplitude));
    return;
  }
  Start({{milliseconds}, {amplitude}, -1, 0.0f});
}

void Haptics::Vibrate(std::vector<int64_t> pattern, std::vector<int32_t> amplitudes, int32_t repeat) {
  auto& s = state();
  if (!s.enabled || !s.supported || pattern.empty()) return;
  // Amplitudes, when given, must match the pattern entry for entry, and a pattern of 4 entries
  // takes a repeat index from -1 to 3. An empty pattern has already returned without a warning.
  bool bad = std::any_of(pattern.begin(), pattern.end(), [](int64_t ms) { return ms < 0; }) ||
             (!amplitudes.empty() && amplitudes.size() != pattern.size()) || repeat < -1 ||
             repeat >= static_cast<int32_t>(pattern.size());
  if (bad) {
    Debug::LogWarning("Haptics.Vibrate: the pattern, amplitudes or repeat index do not fit together");
    return;
  }
  Start({std::move(pattern), std::move(amplitudes), repeat, 0.0f});
}

void Haptics::Cancel() {
  auto& s = state();
  ++s.cancels;
  s.busyUntil = 0.0;
  s.repeating = false;
}

bool Haptics::IsSupported() { return state().supported; }
void Haptics::SetSupported(bool value) { state().supported = value; }
bool Haptics::enabled() { return state().enabled; }
void Haptics::SetEnabled(bool value) {
  state().enabled = value;
  if (!value) {
    state().busyUntil = 0.0;
    state().repeating = false;
  }
}
bool Haptics::isVibrating() { return state().repeating || Time::unscaledTime() < state().busyUntil; }
const std::vector<HapticRequest>& Haptics::requests() { return state().requests; }
int32_t Haptics::cancelCount() { return state().cancels; }
void Haptics::ClearRequests() { state().requests.clear(); }
void Haptics::Reset() { state() = HapticState{}; }

}  // namespace engine
