// The board's calls delayed by logic frames: each counts down once per run of its queue, and those due leave
// the queue before any of them runs, in the order they were queued.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "match3/DelayCallObject.h"

namespace MatchGame {

class DelayCallQueue {
 public:
  explicit DelayCallQueue(size_t reserve = 0);

  // Due in the `frames`-th run from now (0 counts as 1); frame_cb runs in each run it waits through.
  void Add(std::function<void()> cb, int32_t frames, std::function<void()> frame_cb = {});
  // One logic frame (`frame`, for the log): a call queued by a running one waits for a later run, and a
  // failing callback is logged while the others go on.
  void Run(int64_t frame);
  size_t Size() const { return m_Calls.size(); }
  bool Empty() const { return m_Calls.empty(); }

 private:
  std::vector<DelayCallObject> m_Calls;
  std::vector<DelayCallObject> m_Due;  // kept between runs for its capacity
};

}  // namespace MatchGame
