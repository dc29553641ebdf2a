// Reading, queueing and forgetting the board's taps, and the hooks that take them.
#include "match3/BoardInputQueue.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace MatchGame {

BoardInputQueue::BoardInputQueue() {
  m_Queue.reserve(16);
  m_Serving.reserve(16);
}

void BoardInputQueue::Read(bool locked) {
  if (locked) {
    m_Touch.Clear();
    return;
  }
  if (m_Touch.HasInput()) Queue(m_Touch.GetCurInput());
}

void BoardInputQueue::ForgetTouches() {
  m_Touch.Clear();
  std::erase_if(m_Queue, [](const InputData& in) { return !in.Simulated; });
}

void BoardInputQueue::Reset() {
  m_Touch = Match3Input();
  m_Queue.clear();
}

bool BoardInputQueue::AddHook(InputType it, Hook cb) {
  if (m_Hooks.count(it)) {
    engine::Debug::LogError(fmt::format("already has a input hooker {0} {1}", static_cast<int32_t>(it), "callback"));
    return false;
  }
  m_Hooks.emplace(it, std::move(cb));
  return true;
}

}  // namespace MatchGame
