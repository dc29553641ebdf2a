// The bomb-and-rocket combination.
#include "match3/effects/CombineEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "match3/MatchSpriteView.h"

namespace MatchGame {

ENGINE_REGISTER_COMPONENT(CombineEffect);

namespace {
// Null when the child or its view component is absent, so a prefab without one of the parts is
// simply skipped.
MatchSpriteView* ViewOf(engine::Transform* root, const char* child) {
  engine::Transform* t = root->Find(child);
  return t ? t->gameObject()->GetComponent<MatchSpriteView>().get() : nullptr;
}
}  // namespace

void CombineEffect::ShowSprite(SpritePtr center, SpritePtr left, SpritePtr right, SpritePtr up, SpritePtr down) {
  if (auto* c = ViewOf(transform(), "center")) {
    // The sprite has to be in place before Awake is run by hand, otherwise the view would start up
    // without the new one.
    c->sprite = std::move(center);
    c->Awake();
  }
  auto ani = gameObject()->GetComponent<engine::Animator>();
  // sides and states run in the same order, as one index serves both: with only right given,
  // "left", "up" and "down" are switched off and "Right" is played.
  const std::pair<const char*, SpritePtr*> sides[] = {{"left", &left}, {"right", &right}, {"up", &up}, {"down", &down}};
  const char* states[] = {"Left", "Right", "Up", "Down"};
  for (size_t i = 0; i < 4; ++i) {
    engine::Transform* t = transform()->Find(sides[i].first);
    if (!t) continue;
    if (!*sides[i].second) {
      t->gameObject()->SetActive(false);
      continue;
    }
    t->gameObject()->SetActive(true);
    if (auto* v = t->gameObject()->GetComponent<MatchSpriteView>().get()) {
      v->sprite = *sides[i].second;
      v->Awake();
    }
    if (ani) ani->Play(states[i]);
  }
}

}  // namespace MatchGame
