// Plays a sound when another object's animation raises a named event.
#pragma once
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Framework {

class SoundInAnimation : public engine::Behaviour {
 public:
  std::string SoundFileName;
  std::string EventName;
  engine::Ref<engine::GameObject> AniObj;

  void Awake() override;
  void PlaySound();

  ENGINE_SERIALIZE(SoundInAnimation, SoundFileName, EventName, AniObj);
};

}  // namespace Framework
