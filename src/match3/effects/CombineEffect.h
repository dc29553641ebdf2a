// The bomb-and-rocket combination: the used special in the centre and the other one on the side it stood.
#pragma once
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"

namespace MatchGame {

class CombineEffect : public engine::Behaviour {
 public:
  using SpritePtr = std::shared_ptr<engine::Sprite>;
  // A missing side is hidden; each given side plays its state, the last one given decides.
  void ShowSprite(SpritePtr center, SpritePtr left, SpritePtr right, SpritePtr up, SpritePtr down);
};

}  // namespace MatchGame
