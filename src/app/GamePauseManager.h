// Application pause and resume: a one-shot resume callback, the reasons of an absence, and the bus event.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/core/SubSystem.h"

class GamePauseManager : public Framework::GlobalSystem<GamePauseManager>, public Framework::IOnApplicationPause {
 public:
  enum PauseReasonMask : uint8_t { BindFacebook = 1, LikeUs = 2, RateUs = 4, Pay = 8, Share = 16 };

  // Runs once, at the next resume.
  void AddCallback(std::function<void()> callback);
  void RegisterPauseReason(uint8_t mask) { _pauseReason |= mask; }
  void OnApplicationPause(bool pause) override;
  float PauseTime() const { return m_PauseTime; }
  uint8_t PauseReason() const { return _pauseReason; }

 private:
  uint8_t _pauseReason = 0;
  std::function<void()> _pauseCallback;
  float m_PauseTime = 0;
};
