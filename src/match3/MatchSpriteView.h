// The look of a board piece or cell template: a sprite of the in-game match atlas drawn in the world.
#pragma once
#include <memory>

#include "engine/assets/Serialization.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace MatchGame {

class MatchSpriteView : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> sprite;
  engine::Color color = engine::Color::white();
  int32_t sortingOrder = 0;

  // Puts the sprite on a renderer of the same object (made on first use).
  void Awake() override;

  ENGINE_SERIALIZE(MatchSpriteView, sprite, color, sortingOrder);
};

}  // namespace MatchGame
