// The placeholder look of a level item or collector slot: a flat shape of its sprite's colour that turns
// to face the level camera, and the material whose shader properties the item's looks set.
#pragma once
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"

class TMatchItemLook : public engine::Behaviour {
 public:
  std::string sprite;  // a sprite resource path, "SpriteAtlas/TMatchItem/<name>"
  bool faceCamera = true;
  ENGINE_SERIALIZE(TMatchItemLook, sprite, faceCamera);

  void Awake() override;
  void LateUpdate() override;
};
