// Reading, queueing and forgetting the board's taps, and the hooks that take them.
#include "match3/BoardInputQueue.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/core/Manager.h"

namespace MatchGame {

BoardInputQueue::BoardInputQueue() {
  // Both lists get the same room because ServeDue swaps their buffers.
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

void BoardInputQueue::ForgetTouches() { m_Touch.Clear(); }

// Hooks stay in place, and m_Serving is left alone: clearing it from within a served tap would
// break the loop ServeDue is running over it.
void BoardInputQueue::Reset() {
  m_Touch = Match3Input();
  m_Queue.clear();
}

bool BoardInputQueue::AddHook(InputType it, Hook cb) {
  // An empty hook also occupies its kind: ServeDue then swallows those taps without calling
  // anything.
  if (m_Hooks.count(it)) {
    engine::Debug::LogError(fmt::format("already has a input hooker {0} {1}", InputTypeName(it),
                                        Framework::detail::TypeFullName(m_Hooks.at(it).target_type())));
    return false;
  }
  m_Hooks.emplace(it, std::move(cb));
  return true;
}

}  // namespace MatchGame
