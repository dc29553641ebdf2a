// The SDK's per-frame services: frame-time callbacks, debounced and throttled keyed actions,
// plain per-frame callbacks and the focus and pause forwarder.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/Manager.h"

namespace QuenlowSDK {

class TimerManager : public Framework::Manager<TimerManager> {
 public:
  void AddDelegate(std::function<void(float)> callback);
  void Update() override;

 private:
  // A deque keeps each callback in place while a running one adds another (which starts next frame), so a
  // frame copies nothing.
  std::deque<std::function<void(float)>> timerDelegates;
};

class DelayActionManager {
 public:
  static constexpr float CD = 0.1f;
  static DelayActionManager* Instance();
  void DebounceInMainThread(const std::string& key, int timeMs, std::function<void()> action);
  // The same, counted in the game's frame time rather than the wall clock: for what must pace with the
  // frames (the ad stack), whether the game runs in real time or faster.
  void DebounceInFrameTime(const std::string& key, int timeMs, std::function<void()> action);
  size_t PendingCount();

 private:
  DelayActionManager();
  void Tick(float delta);
  std::mutex lock_;
  std::map<std::string, int64_t> m_MainThreadTimeRecord;
  std::map<std::string, std::function<void()>> m_MainThreadActionRecord;
  // Frame-time debounces: the due frame time in ms, and the frame time counted so far.
  std::map<std::string, std::pair<int64_t, std::function<void()>>> frameTimeRecord_;
  double frameTimeMs_ = 0;
  std::vector<std::function<void()>> dueScratch_;  // the scan's due actions; main thread only
  float current_time = 0;
  friend struct DelayActionAccess;
};

class SingleActionManager {
 public:
  static constexpr float CD = 0.1f;
  static SingleActionManager* Instance();
  void ExecuteOnceInFreezeTime(const std::string& key, int freezeTime, std::function<void()> action);

 private:
  SingleActionManager();
  void Tick(float delta);
  std::mutex lock_;
  std::map<std::string, int64_t> timeRecord;
  float current_time = 0;
  friend struct DelayActionAccess;
};

class GeneralUpdate : public Framework::Manager<GeneralUpdate> {
 public:
  void Register(std::function<void()> callback);
  void Update() override;

 private:
  std::vector<std::function<void()>> m_Updates;
};

class ManagerBehaviour : public Framework::Manager<ManagerBehaviour> {
 public:
  void AddApplicationFocusDelegate(std::function<void(bool)> callback);
  void AddApplicationPauseDelegate(std::function<void(bool)> callback);
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  std::vector<std::function<void(bool)>> applicationFocusDelegates;
  std::vector<std::function<void(bool)>> applicationPauseDelegates;
};

class SDKManager : public engine::Behaviour {};

}  // namespace QuenlowSDK
