// The board's taps: the player's touch read once per drawn frame, the taps made on the player's behalf, and
// the hooks that take a kind of tap for themselves; served in logic frames, each tap at its frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "match3/InputData.h"
#include "match3/Match3Input.h"

namespace MatchGame {

class BoardInputQueue {
 public:
  using Hook = std::function<void(const InputData&)>;

  BoardInputQueue();

  // The drawn frame's finished touch, queued; while the board is locked a touch is dropped, even when it ends
  // after the lock went.
  void Read(bool locked);
  void Queue(const InputData& in) { m_Queue.push_back(in); }
  size_t Count() const { return m_Queue.size(); }
  // The fingers down now make no tap when they lift; the taps already queued stay.
  void ForgetTouches();
  // Nothing read or queued (a level built anew).
  void Reset();

  // Refused (false, with the error logged) while a hook of that kind is in place.
  bool AddHook(InputType it, Hook cb);
  void RemoveHook(InputType it) { m_Hooks.erase(it); }

  // The taps due by logic frame `frame`, in the order queued: a hooked kind goes to its hook, any other to
  // `serve`. A tap for a later frame, or one queued while serving, waits.
  template <typename Serve>
  void ServeDue(int64_t frame, Serve&& serve);

 private:
  Match3Input m_Touch;
  std::vector<InputData> m_Queue, m_Serving;
  std::unordered_map<InputType, Hook> m_Hooks;
};

template <typename Serve>
void BoardInputQueue::ServeDue(int64_t frame, Serve&& serve) {
  if (m_Queue.empty()) return;
  m_Serving.swap(m_Queue);
  for (const InputData& in : m_Serving) {
    if (in.AtFrame > frame) {
      m_Queue.push_back(in);
      continue;
    }
    if (auto hook = m_Hooks.find(in.Type); hook != m_Hooks.end()) {
      // A copy: the hook may remove itself while it runs.
      if (auto cb = hook->second) cb(in);
      continue;
    }
    serve(in);
  }
  m_Serving.clear();
}

}  // namespace MatchGame
