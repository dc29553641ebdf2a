// Interval timers advanced by the caller's frame time; the advanced one has a repeating cycle and callbacks.
#pragma once
#include <algorithm>
#include <functional>

namespace Framework {

// Adds up frame time until an interval is reached; the derived timer also counts a repeating cycle
// and calls back. The base Update clamps the time and keeps returning true once the interval is
// reached, until Reset. The advanced one returns true once and pauses itself, so another full run
// needs both Reset, which clears only the main time, and Start.
class Timer {
 public:
  explicit Timer(float interval) : _interval(interval) {}
  virtual ~Timer() = default;

  float Current() const { return _current; }
  float Interval() const { return _interval; }
  float Remain() const { return _interval - _current; }

  virtual bool Update(float deltaTime) {
    float t = _current + deltaTime;
    _current = std::min(t, _interval);
    return _interval <= t;
  }
  bool IsOver() const { return _current >= _interval; }
  // A zero or negative interval counts as complete, which also avoids a division by zero.
  float Normalize() const { return _interval <= 0 ? 1.0f : _current / _interval; }
  void Reset() { _current = 0; }
  void SetInterval(float interval) { _interval = interval; }

 protected:
  float _current = 0;
  float _interval;
};

class AdvancedTimer : public Timer {
 public:
  AdvancedTimer(float interval, float cycle) : Timer(interval), _cycle(cycle) {}

  std::function<void(AdvancedTimer&)> onCycle;
  std::function<void(AdvancedTimer&)> onEnd;

  bool Update(float deltaTime) override {
    if (_pause) return false;
    bool over = Timer::Update(deltaTime);
    _curr += deltaTime;
    // At most one cycle fires per Update and the rest carries over: with a cycle of 1, a step of
    // 2.5 calls onCycle once and leaves 1.5. During the callback CycleTime still includes the
    // finished cycle.
    if (_curr >= _cycle) {
      if (onCycle) onCycle(*this);
      _curr -= _cycle;
    }
    if (over) {
      if (onEnd) {
        try {
          onEnd(*this);
        } catch (...) {
          _pause = true;  // a failing callback still ends the timer
          throw;
        }
      }
      // Set after onEnd returns, so a Start call made inside the callback does not keep the timer
      // running.
      _pause = true;
      return true;
    }
    return false;
  }
  void Pause() { _pause = true; }
  void Start() { _pause = false; }
  bool IsPaused() const { return _pause; }
  float CycleTime() const { return _curr; }

 private:
  float _cycle;
  float _curr = 0;
  bool _pause = false;
};

}  // namespace Framework
