// The look of a board piece or cell template.
#include "match3/MatchSpriteView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/media/SpriteRenderer.h"

namespace MatchGame {

ENGINE_REGISTER_COMPONENT(MatchSpriteView);

void MatchSpriteView::Awake() {
  auto renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->color = color;
  renderer->sortingOrder = sortingOrder;
}

}  // namespace MatchGame
