// Runs a callback at a fixed rate from a variable frame time; the remainder carries over to the next frame.
#pragma once
#include <functional>

class TargetFramerateUpdater {
 public:
  using Updater = std::function<void(TargetFramerateUpdater&)>;
  void Init(float target_framerate, Updater updater) {
    m_Updater = std::move(updater);
    m_Interval = 1.0f / target_framerate;
  }
  // Called by the owner once per rendered frame with that frame's time.
  void Update(float frameTime) {
    if (m_Stop) return;
    m_TimeCount += frameTime;
    while (m_TimeCount >= m_Interval) {
      if (m_Updater) m_Updater(*this);
      m_TimeCount -= m_Interval;
    }
  }
  Updater m_Updater;
  float m_Interval = 1.0f / 60.0f;
  float m_TimeCount = 0;
  bool m_Stop = false;
};
