// Counting down, taking out and running the board's delayed calls.
#include "match3/DelayCallQueue.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace MatchGame {

DelayCallQueue::DelayCallQueue(size_t reserve) {
  m_Calls.reserve(reserve);
  m_Due.reserve(reserve);
}

void DelayCallQueue::Add(std::function<void()> cb, int32_t frames, std::function<void()> frame_cb) {
  m_Calls.emplace_back(frames, std::move(cb), std::move(frame_cb));
}

void DelayCallQueue::Run(int64_t frame) {
  if (m_Calls.empty()) return;
  const size_t n = m_Calls.size();
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    DelayCallObject& d = m_Calls[i];
    if (--d.frames <= 0) {
      d.Finished = true;
      any = true;
    } else if (d.frame_cb) {
      try {
        d.frame_cb();
      } catch (const std::exception& e) {
        engine::Debug::LogError("Delayed frame call failed at frame " + std::to_string(frame) + ": " + e.what());
      }
    }
  }
  if (!any) return;
  // The due calls leave the queue before any of them runs, so a callback may queue new calls.
  for (auto& d : m_Calls)
    if (d.Finished) m_Due.push_back(std::move(d));
  m_Calls.erase(std::remove_if(m_Calls.begin(), m_Calls.end(), [](const DelayCallObject& d) { return d.Finished; }),
                m_Calls.end());
  // A nested run (a callback that drives a logic frame) must not see this run's calls.
  std::vector<DelayCallObject> running;
  running.swap(m_Due);
  for (auto& d : running) {
    if (d.cb) {
      try {
        d.cb();
      } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
      }
    }
    d.cb = nullptr;
  }
  running.clear();
  if (m_Due.empty()) m_Due.swap(running);
}

}  // namespace MatchGame
