// A bobbing arrow that points at a user-interface element from one of four sides.
#include "ui/guide/Arrow.h"

#include <limits>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/TweenShortcuts.h"
#include "framework/scene/PathManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "sdk/asset/ResourcesManager.h"

// Places an arrow next to a target and makes it bob. The first SetTarget call creates the arrow
// from its prefab under this component, and later calls reuse it. A call moves the arrow to the
// target's centre, stops the old bob, then turns and offsets the arrow for the given side and
// starts a new endless tween.
void Arrow::SetTarget(engine::RectTransform* target, int32_t dir, float scale) {
  if (!target) return;
  if (!_arrow) {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(PathManager::HomePrefabs("Arrow"));
    if (!prefab) {
      CommonUtils::LogError("Arrow template missing: " + PathManager::HomePrefabs("Arrow"));
      return;
    }
    _arrow = engine::Instantiate(prefab, transform(), false);
    if (!_arrow) return;
  }
  _target = target;
  engine::Transform* t = _arrow->transform();
  t->SetLocalScale(t->localScale() * scale);
  const engine::Vector3 p = target->position();
  t->SetPosition(p);
  // The gap to the target's centre grows with the scale.
  const float a = 2.0f * scale;
  // A repeated call points again from scratch: the previous bob stops where it is.
  if (bob) bob->Kill();
  bob.reset();
  const engine::Vector3 e = t->localEulerAngles();
  auto turn = [&](float z) { t->SetLocalEulerAngles(engine::Vector3(e.x, e.y, z)); };
  switch (dir) {
    // The arrow stands on the +x side: at scale 1 it swings between p.x + 2 and p.x + 2.5.
    case LEFT:
      turn(-90.0f);
      t->SetPosition(engine::Vector3(p.x + a, p.y, p.z));
      bob = engine::tween::DOMoveX(t, p.x + a + 0.5f, 0.5f);
      break;
    case RIGHT:
      turn(90.0f);
      t->SetPosition(engine::Vector3(p.x - a, p.y, p.z));
      bob = engine::tween::DOMoveX(t, p.x - a - 0.5f, 0.5f);
      break;
    case UP:
      turn(180.0f);
      t->SetPosition(engine::Vector3(p.x, p.y - a, p.z));
      bob = engine::tween::DOMoveY(t, p.y - a - 0.5f, 0.5f);
      break;
    case DOWN:
      turn(0.0f);
      t->SetPosition(engine::Vector3(p.x, p.y + a, p.z));
      bob = engine::tween::DOMoveY(t, p.y + a + 0.5f, 0.5f);
      break;
    // An unknown direction leaves the arrow on the target's centre. It must return here, since
    // `bob` is null and is used below.
    default:
      return;
  }
  // Yoyo runs each second pass backwards, so the arrow glides back instead of jumping.
  bob->SetEase(engine::Ease::OutQuad)->SetLoops(std::numeric_limits<int32_t>::max(), engine::LoopType::Yoyo);
}

ENGINE_REGISTER_COMPONENT(Arrow);
