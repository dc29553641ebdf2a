// SDL events as engine input: the left mouse button is finger 0, touches are fingers from 1,
// Escape is the back key; window coordinates are turned to the engine's (y up).
#pragma once
#include <cstdint>
#include <unordered_map>

union SDL_Event;

namespace engine {

class SdlInput {
 public:
  // Queues what the event means for the next frame; false for events that are not input.
  bool Handle(const SDL_Event& event, int32_t windowWidth, int32_t windowHeight);
  void Reset() { fingers_.clear(); mouseDown_ = false; }

 private:
  std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> engine finger id
  bool mouseDown_ = false;
};

}  // namespace engine
