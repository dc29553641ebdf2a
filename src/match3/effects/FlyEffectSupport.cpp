// What the fly effects share: the glide along a flight and the child that shows the carried type.
#include "match3/effects/FlyEffectSupport.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/SpriteRenderer.h"

namespace MatchGame::FlyEffect {

// Uses up one point of the curve, so callers check IsEmpty first; keeping z leaves the effect at
// its own depth.
void Step(ManualEffect& eff, ThrowCurve& curve, bool with_scale) {
  engine::Vector3 p = curve.GetPos();
  p.z = eff.transform()->position().z;
  eff.SetPos(p);
  if (with_scale) {
    const float s = curve.GetScale();
    eff.transform()->SetLocalScale(engine::Vector3(s, s, s));
  }
}

// A type of value 203 switches on child "3" and the others off; a value outside 201 to 206
// switches all six off.
void ShowColour(ManualEffect& eff, BlockType bt) {
  const std::string shown = std::to_string(static_cast<int32_t>(bt) - 200);
  for (int32_t i = 1; i <= 6; ++i)
    if (engine::Transform* c = eff.transform()->Find(std::to_string(i))) c->gameObject()->SetActive(shown == std::to_string(i));
}

// Disables only the renderer and not the object, since an inactive object would take its children
// with it.
void HideColour(ManualEffect& eff, BlockType bt) {
  engine::Transform* c = eff.transform()->Find(std::to_string(static_cast<int32_t>(bt) - 200));
  if (!c) return;
  if (auto sr = c->gameObject()->GetComponent<engine::SpriteRenderer>()) sr->SetEnabled(false);
}

}  // namespace MatchGame::FlyEffect
