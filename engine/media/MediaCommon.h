// What every media stand-in shares: the record of requests, the update order and the frame delta.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

// One thing a media component was asked to do, kept so tests can assert it.
struct MediaRequest {
  std::string action;   // "Play", "Stop", "CrossFade", "PlayOneShot", ...
  std::string target;   // state, clip or animation name; empty when the call names none
  float value = 0.0f;   // the call's number (duration, volume, normalised time, ...)
  int32_t index = -1;   // layer or track when the call has one
  float at = 0.0f;      // Time::time() when it was asked

  friend bool operator==(const MediaRequest&, const MediaRequest&) = default;
};

// The record is off in the game, where it would only grow with play time; a test that asserts
// requests turns it on (a test reset turns it off again).
class MediaRequestLog {
 public:
  static void SetRecording(bool on) { recording_ = on; }
  static bool recording() { return recording_; }

  const std::vector<MediaRequest>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  // How many requests have this action (and this target, when one is given).
  size_t CountRequests(const std::string& action, const std::string& target = {}) const {
    size_t n = 0;
    for (auto& r : requests_)
      if (r.action == action && (target.empty() || r.target == target)) ++n;
    return n;
  }

 protected:
  void Record(std::string action, std::string target = {}, float value = 0.0f, int32_t index = -1) {
    if (recording_) requests_.push_back({std::move(action), std::move(target), value, index, Time::time()});
  }

 private:
  std::vector<MediaRequest> requests_;
  static inline bool recording_ = false;
};

// Media components advance in LateUpdate ahead of every game behaviour, so a game's own
// LateUpdate already sees this frame's animation time, the way it sees it after the
// engine's animation pass.
constexpr int kMediaUpdateOrder = -30000;

inline float MediaDeltaTime(bool unscaled) { return unscaled ? Time::unscaledDeltaTime() : Time::deltaTime(); }

}  // namespace engine
