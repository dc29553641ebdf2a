// Stand-in for the music of the scenes: nothing is played; the music asked for is kept for checks.
#pragma once
#include <string>

#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class SoundSubSystem : public Framework::GlobalSystem<SoundSubSystem> {
 public:
  void Init() { Framework::StandInCalls::Note("SoundSubSystem.Init"); }
  // Forgets the music asked for.
  void Clear() { music.clear(); }
  void PlayMusic(const std::string& name, bool loop) {
    Framework::StandInCalls::Note("SoundSubSystem.PlayMusic");
    music = name;
    musicLoops = loop;
  }
  std::string music;
  bool musicLoops = false;
};
