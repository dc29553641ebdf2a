// The listener: the global volume and pause that every audio source follows.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  static float volume();
  static void SetVolume(float value);  // clamped to 0..1
  // While paused, sources stand still unless they ignore the listener's pause.
  static bool pause();
  static void SetPause(bool value);
  static void Reset();
};

}  // namespace engine
