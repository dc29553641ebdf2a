// A call run after a number of logic frames, with an optional callback for each frame waited.
#pragma once
#include <cstdint>
#include <functional>

namespace MatchGame {

class DelayCallObject {
 public:
  DelayCallObject(int32_t frames_, std::function<void()> cb_, std::function<void()> frame_cb_ = {})
      : frames(frames_), cb(std::move(cb_)), frame_cb(std::move(frame_cb_)) {}

  int32_t frames;
  std::function<void()> cb;
  std::function<void()> frame_cb;
  bool Finished = false;
};

}  // namespace MatchGame
