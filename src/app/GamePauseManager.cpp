// Pause and resume.
#include "app/GamePauseManager.h"

#include "engine/core/Time.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"

// Stops the music on pause, and on resume runs the queued callbacks once before restarting it.
// AddCallback folds the callbacks into a single function that keeps their order: A, B, then C run
// as A, B, C.
void GamePauseManager::AddCallback(std::function<void()> callback) {
  if (!callback) return;
  if (!_pauseCallback) {
    _pauseCallback = std::move(callback);
    return;
  }
  _pauseCallback = [first = std::move(_pauseCallback), second = std::move(callback)] {
    first();
    second();
  };
}

void GamePauseManager::OnApplicationPause(bool pause) {
  QuenlowSDK::DebugUtil::Log("OnApplicationPause, pause = {0}", pause ? "True" : "False");
  if (pause) {
    m_PauseTime = engine::Time::realtimeSinceStartup();
    Quenlow::AudioManager::PauseAllMusic();
  } else {
    QuenlowSDK::DebugUtil::Log("pause time : {0},  pause reason = {1}", engine::Time::realtimeSinceStartup() - m_PauseTime,
                               static_cast<int32_t>(_pauseReason));
    // The slot is emptied before the call, so a callback added while this one runs is kept for the
    // next resume.
    if (_pauseCallback) std::exchange(_pauseCallback, nullptr)();
    _pauseReason = 0;
    Quenlow::AudioManager::ResumeAllMusic();
  }
  // Sent last, so on resume listeners find the callbacks done and the reason cleared.
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::OnApplicationPauseEvent>(pause));
}
