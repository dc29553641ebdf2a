// SDK timers and delayed actions.
#include "sdk/core/TimerManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"

namespace QuenlowSDK {

// Runs timed work from the frame update. TimerManager passes each frame's delta to its delegates;
// the debounce and freeze managers add their Tick there on construction and scan their keyed
// records at intervals set by CD rather than every frame. Requests store due times under a lock,
// while due debounced actions run outside it and so may arm new ones. The remaining managers
// forward per-frame, focus and pause calls to registered callbacks.
ENGINE_REGISTER_COMPONENT(TimerManager);
ENGINE_REGISTER_COMPONENT(GeneralUpdate);
ENGINE_REGISTER_COMPONENT(ManagerBehaviour);
ENGINE_REGISTER_COMPONENT(SDKManager);

void TimerManager::AddDelegate(std::function<void(float)> callback) {
  if (callback) timerDelegates.push_back(std::move(callback));
}

void TimerManager::Update() {
  if (timerDelegates.empty()) return;
  float delta = engine::Time::deltaTime();
  for (size_t i = 0, n = timerDelegates.size(); i < n; ++i) timerDelegates[i](delta);
}

struct DelayActionAccess {
  static DelayActionManager* NewDelay() { return new DelayActionManager(); }
  static SingleActionManager* NewSingle() { return new SingleActionManager(); }
};

DelayActionManager* DelayActionManager::Instance() {
  return Framework::SingleInstance<DelayActionManager>::Get(DelayActionAccess::NewDelay);
}

DelayActionManager::DelayActionManager() {
  // The delegate captures this and TimerManager offers no removal, so the manager has to live as
  // long as the timer calls it.
  TimerManager::Instance()->AddDelegate([this](float delta) { Tick(delta); });
}

// Arming a key again replaces both its due time and its action, so the last request wins. Armed at
// 1000 for 300 ms and again at 1200 for 300 ms, the key runs the second action once, at the first
// scan from 1500 on.
void DelayActionManager::DebounceInMainThread(const std::string& key, int timeMs, std::function<void()> action) {
  if (!action || key.empty()) return;
  // Runs at once on the caller's thread, before the lock is taken, and leaves an earlier arming of
  // the same key pending.
  if (timeMs < 1) {
    action();
    return;
  }
  std::lock_guard<std::mutex> lock(lock_);
  m_MainThreadTimeRecord[key] = Utils::GetTimeStamp() + timeMs;
  m_MainThreadActionRecord[key] = std::move(action);
}

void DelayActionManager::DebounceInFrameTime(const std::string& key, int timeMs, std::function<void()> action) {
  if (!action || key.empty()) return;
  if (timeMs < 1) {
    action();
    return;
  }
  std::lock_guard<std::mutex> lock(lock_);
  frameTimeRecord_[key] = {static_cast<int64_t>(frameTimeMs_) + timeMs, std::move(action)};
}

size_t DelayActionManager::PendingCount() {
  std::lock_guard<std::mutex> lock(lock_);
  return m_MainThreadTimeRecord.size() + frameTimeRecord_.size();
}

void DelayActionManager::Tick(float delta) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    // Counted before the interval check, so frames that skip the scan still add their time: a
    // delta of 0.05 adds 50 ms.
    frameTimeMs_ += static_cast<double>(delta) * 1000.0;
  }
  // With frames of 0.05 s, two frames bring current_time to 0.1 and the third scans, so an action
  // can run a few frames after its due time.
  if (current_time < CD) {
    current_time += delta;
    return;
  }
  current_time = 0;
  // Each due action leaves the maps before it runs and each run is caught: a failing action runs once
  // and costs no other its turn, and an arming made while the scan runs (by an action, or by another
  // thread) is kept for a later scan.
  std::vector<std::function<void()>>& due = dueScratch_;
  due.clear();
  {
    std::lock_guard<std::mutex> lock(lock_);
    int64_t now = Utils::GetTimeStamp();
    // The map iterates by key, so due actions run in key order, wall-clock ones before frame-time
    // ones, whatever their due times.
    for (auto it = m_MainThreadTimeRecord.begin(); it != m_MainThreadTimeRecord.end();) {
      if (now >= it->second) {
        auto action = m_MainThreadActionRecord.find(it->first);
        if (action != m_MainThreadActionRecord.end()) {
          due.push_back(std::move(action->second));
          m_MainThreadActionRecord.erase(action);
        }
        it = m_MainThreadTimeRecord.erase(it);
      } else {
        ++it;
      }
    }
    const int64_t frameNow = static_cast<int64_t>(frameTimeMs_);
    for (auto it = frameTimeRecord_.begin(); it != frameTimeRecord_.end();) {
      if (frameNow >= it->second.first) {
        due.push_back(std::move(it->second.second));
        it = frameTimeRecord_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& action : due) {
    try {
      if (action) action();
    } catch (const std::exception& e) {
      DebugUtil::LogError(e);
    } catch (...) {
      DebugUtil::LogError("DelayActionManager: a delayed action failed");
    }
  }
  due.clear();
}

SingleActionManager* SingleActionManager::Instance() {
  return Framework::SingleInstance<SingleActionManager>::Get(DelayActionAccess::NewSingle);
}

SingleActionManager::SingleActionManager() {
  TimerManager::Instance()->AddDelegate([this](float delta) { Tick(delta); });
}

void SingleActionManager::ExecuteOnceInFreezeTime(const std::string& key, int freezeTime, std::function<void()> action) {
  if (!action || key.empty()) return;
  {
    // The freeze is taken before the call, so two threads calling at once run the action once; it
    // starts from the end of the call, as it would when stored after it.
    std::lock_guard<std::mutex> lock(lock_);
    // Presence alone means frozen; the stored time is read only by Tick. A key therefore stays
    // frozen until the scan that erases it, slightly past its end time.
    if (timeRecord.count(key)) {
      DebugUtil::Log("SingleActionManager: Task is frozen: key {0}", key);
      return;
    }
    // The largest value keeps Tick from expiring the key while the action is still running,
    // however long it takes.
    if (freezeTime > 0) timeRecord[key] = INT64_MAX;
  }
  try {
    action();
  } catch (...) {
    if (freezeTime > 0) {
      std::lock_guard<std::mutex> lock(lock_);
      timeRecord.erase(key);  // a failed call leaves no freeze behind, as if none had been stored
    }
    throw;
  }
  if (freezeTime > 0) {
    std::lock_guard<std::mutex> lock(lock_);
    // Replaces the placeholder with the real end: an action that finishes at 1200 with a freeze of
    // 500 is frozen until 1700.
    timeRecord[key] = Utils::GetTimeStamp() + freezeTime;
  }
}

void SingleActionManager::Tick(float delta) {
  if (current_time < CD) {
    current_time += delta;
    return;
  }
  std::lock_guard<std::mutex> lock(lock_);
  int64_t now = Utils::GetTimeStamp();
  for (auto it = timeRecord.begin(); it != timeRecord.end();) it = it->second <= now ? timeRecord.erase(it) : std::next(it);
  current_time = 0;
}

void GeneralUpdate::Register(std::function<void()> callback) {
  if (callback) m_Updates.push_back(std::move(callback));
}

void GeneralUpdate::Update() {
  for (size_t i = 0; i < m_Updates.size(); ++i) m_Updates[i]();
}

void ManagerBehaviour::AddApplicationFocusDelegate(std::function<void(bool)> callback) {
  if (callback) applicationFocusDelegates.push_back(std::move(callback));
}
void ManagerBehaviour::AddApplicationPauseDelegate(std::function<void(bool)> callback) {
  if (callback) applicationPauseDelegates.push_back(std::move(callback));
}
void ManagerBehaviour::OnApplicationFocus(bool focused) {
  if (applicationFocusDelegates.empty()) return;
  // Iterating a copy lets a callback register another without invalidating the loop; the new one
  // first hears the next focus change.
  auto copy = applicationFocusDelegates;
  for (auto& cb : copy) cb(focused);
}
void ManagerBehaviour::OnApplicationPause(bool paused) {
  if (applicationPauseDelegates.empty()) return;
  auto copy = applicationPauseDelegates;
  for (auto& cb : copy) cb(paused);
}

}  // namespace QuenlowSDK
