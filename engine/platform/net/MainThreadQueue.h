// Work handed from the network threads to the main thread, run in the input phase of the next frame.
#pragma once
#include <functional>

namespace engine::net {

class MainThreadQueue {
 public:
  // Any thread. The work runs on the main thread at the start of a later frame, in posting order.
  static void Post(std::function<void()> work);
  // Main thread: runs what has been posted so far (the player loop calls it; tests may too).
  static void Drain();
  // Makes the queue before the caller, so that it outlives a caller kept in a static.
  static void Ready();
  // Main thread: `collect` runs at the start of every Drain, before what has been posted, so a source that
  // gathers its finished work itself hands it over without waiting for one of its threads to get a core.
  static void SetCollector(void (*collect)());
};

}  // namespace engine::net
