// Sound and music requests; playback comes with the sound service, so the requests are kept for tests.
#pragma once
#include <string>

#include "framework/core/SubSystem.h"

class SoundSubSystem : public Framework::GlobalSystem<SoundSubSystem> {
 public:
  void Init() { inited = true; }
  void Clear() { music.clear(); }
  void PlayMusic(const std::string& name, bool loop) {
    music = name;
    musicLoops = loop;
  }
  bool inited = false;
  std::string music;
  bool musicLoops = false;
};
