// UI effect flights and their pieces.
#include "ui/effects/EffectManager.h"

#include <algorithm>
#include <cmath>

#include "framework/scene/TransformFly.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/scene/TransformExtension.h"
#include "ui/UIRoot.h"

// Sends small pieces flying along curves to a target, to show something being gained. Each Fly
// call creates a few pieces, and each piece carries a component that waits out its delay, moves
// along its curve and then destroys its own object. The end action is independent of the pieces:
// it goes into a list that the manager's Update counts down. The returned time is computed up
// front from the flight time and the number of pieces.
ENGINE_REGISTER_COMPONENT(EffectManager);
ENGINE_REGISTER_COMPONENT(EffectFly);
ENGINE_REGISTER_COMPONENT(EffectDiamond);
ENGINE_REGISTER_COMPONENT(EffectFlyPrefab);

using engine::Vector2;
using engine::Vector3;

namespace {
// A control point bent by u of the way across and r of the way up.
Vector2 Bend(Vector2 src, Vector2 dest, float spread) {
  // From (0, 0) to (10, 10) with a spread of 0.4, the point lies between -4 and 4 across and
  // between 2 and 9 up. Each piece draws its own point, so the pieces fan out.
  const float u = engine::Random::Range(-spread, spread);
  const float r = engine::Random::Range(0.2f, 0.9f);
  return Vector2(src.x + (dest.x - src.x) * u, src.y + (dest.y - src.y) * r);
}

// The common start of a flight's frame: false while it waits out its delay, and once it has arrived (its
// object is then destroyed).
bool Flying(float& delay, float tick, float total, engine::GameObject* go, float dt) {
  // The flight clock stands still during the delay, so a late start does not shorten the flight.
  if (delay > 0) {
    delay -= dt;
    return false;
  }
  // Tested before the caller advances the clock, so a piece shows its last position for a frame
  // before it goes. A total of 0 ends here too, which keeps the callers from dividing by it.
  if (tick >= total) {
    engine::Destroy(go);
    return false;
  }
  return true;
}

// Adds up the delays of all pieces: four pieces with a time of 1 give 1 + 0.03 * 4 * 3 / 2 = 1.18.
// With one piece or none, the time comes back unchanged.
float StaggeredTotal(float time, int32_t count) {
  // 0.03 * (0 + 1 + ... + (count - 1))
  return time + 0.03f * static_cast<float>(count) * static_cast<float>(count - 1) / 2.0f;
}

// The curves are flat, so z is taken from the object and its depth stays as it was.
void MoveKeepingZ(engine::Transform* tf, Vector2 p) { tf->SetPosition(Vector3(p.x, p.y, tf->position().z)); }
}  // namespace

Vector2 EffectManager::Bezier(float t, Vector2 a, Vector2 b, Vector2 c) { return FlyUnit::bezier(t, a, b, c); }

// The integer division comes first, so amounts count in full tens: 10 to 19 give 4 pieces, 20 to
// 29 give 8, and from 30 on the cap of 10 holds. Below 10, zero included, there are still one or
// two.
int32_t EffectManager::PieceCount(int32_t n, bool prefab) {
  if (n < 10) return prefab ? 1 : 2;
  return std::min<int32_t>(n / 10 * 4, 10);
}

engine::RectTransform* EffectManager::EffectRoot() {
  // The layer is kept after the first search, and looked for again if the reference has become
  // empty.
  if (_EffectRoot) return _EffectRoot.get();
  engine::Transform* root = nullptr;
  if (auto* ui = UIRoot::Instance(); ui && ui->mRoot) root = ui->mRoot->transform();
  engine::Transform* found = root ? root->Find("UIEffect") : nullptr;
  if (!found) {
    // A root without an effect layer gets one over the whole screen, drawn above the windows.
    auto go = engine::GameObject::Create("UIEffect");
    auto rect = go->AddComponent<engine::RectTransform>();
    if (root) go->transform()->SetParent(root, false);
    rect->SetAnchorMin(Vector2(0, 0));
    rect->SetAnchorMax(Vector2(1, 1));
    rect->SetSizeDelta(Vector2(0, 0));
    found = go->transform();
  }
  _EffectRoot = dynamic_cast<engine::RectTransform*>(found);
  return _EffectRoot.get();
}

// The child has to be called "Image", because EffectFly::Awake finds it by that name.
engine::Ref<engine::GameObject> EffectManager::MakeTemplate() {
  auto tpl = engine::GameObject::Create("EffectFly");
  tpl->AddComponent<engine::RectTransform>();
  auto image = engine::GameObject::Create("Image");
  image->AddComponent<engine::RectTransform>();
  image->transform()->SetParent(tpl->transform(), false);
  // Lets touches pass through the flying icons to the buttons below.
  image->AddComponent<engine::Image>()->raycastTarget = false;
  // The template itself must not show; each copy is switched on after it is placed in the layer.
  tpl->SetActive(false);
  return tpl;
}

// An empty action is dropped here, so Fly callers may pass none.
void EffectManager::AddEnd(float delay, std::function<void()> action) {
  if (action) _Callbacks.push_back({delay, std::move(action)});
}

float EffectManager::FlySprite(std::shared_ptr<engine::Sprite> sprite, Vector2 srcPos, Vector2 destPos, float time,
                               int32_t objNum, std::function<void()> action, float scale) {
  const int32_t count = PieceCount(objNum, false);
  auto tpl = MakeTemplate();
  auto* layer = EffectRoot();
  for (int32_t i = 0; i < count; ++i) {
    engine::Ref<engine::GameObject> piece = engine::Instantiate(tpl.get(), layer, false);
    auto* rect = dynamic_cast<engine::RectTransform*>(piece->transform());
    rect->SetLocalPosition(Vector3(0, 0, 0));
    Framework::RectTransformExtension::CopyPositionFrom(rect, dynamic_cast<engine::RectTransform*>(tpl->transform()));
    piece->SetActive(true);
    auto fly = piece->AddComponent<EffectFly>();
    fly->InitData(sprite, srcPos, Bend(srcPos, destPos, 0.4f), destPos, time, scale);
    // Pieces start 0.03 s apart: 0, 0.03, 0.06 and so on.
    fly->Delay = 0.03f * static_cast<float>(i);
  }
  // The template is not used again.
  engine::Destroy(tpl.get());
  // Due after one flight time, about when the first piece lands, while later ones are still on
  // their way.
  AddEnd(time, std::move(action));
  return StaggeredTotal(time, count);
}

float EffectManager::FlyPrefab(engine::GameObject* prefab, Vector3 srcPos, engine::Transform* targetTransform, float time,
                               int32_t objNum, std::function<void()> action, float scale) {
  // Without a prefab or a target no piece flies, yet the action below is still queued and runs
  // after the given time.
  const int32_t count = prefab && targetTransform ? PieceCount(objNum, true) : 0;
  for (int32_t i = 0; i < count; ++i) {
    engine::Ref<engine::GameObject> piece = engine::Instantiate(prefab, targetTransform, false);
    auto* tf = piece->transform();
    tf->SetLocalPosition(Vector3(0, 0, 0));
    tf->SetLocalRotation(engine::Quaternion::identity());
    auto* rect = dynamic_cast<engine::RectTransform*>(tf);
    auto* from = dynamic_cast<engine::RectTransform*>(prefab->transform());
    if (rect && from) Framework::RectTransformExtension::CopyPositionFrom(rect, from);
    auto fly = piece->AddComponent<EffectFlyPrefab>();
    // The world position is set after the local reset and the copied layout, since either would
    // overwrite it.
    tf->SetPosition(srcPos);
    const Vector3 t = targetTransform->position();
    const Vector2 src(srcPos.x, srcPos.y);
    // The curve is bent towards where the target is now, but the transform itself is passed on, so
    // the end of the path can follow it.
    fly->InitData(piece.get(), src, Bend(src, Vector2(t.x, t.y), 0.4f), targetTransform, time, scale);
    fly->Delay = 0.03f * static_cast<float>(i);
    piece->SetActive(true);
  }
  AddEnd(time, std::move(action));
  return StaggeredTotal(time, count);
}

float EffectManager::FlyDiamonds(Vector2 srcPos, Vector2 destPos, float time, int32_t diamondNum,
                                 std::function<void()> action) {
  const int32_t count = PieceCount(diamondNum, false);
  auto tpl = MakeTemplate();
  auto* layer = EffectRoot();
  auto icon = UserData::GetResourceIcon(ResourceId::Diamond);
  for (int32_t i = 0; i < count; ++i) {
    engine::Ref<engine::GameObject> piece = engine::Instantiate(tpl.get(), layer, false);
    auto* rect = dynamic_cast<engine::RectTransform*>(piece->transform());
    rect->SetLocalPosition(Vector3(0, 0, 0));
    Framework::RectTransformExtension::CopyPositionFrom(rect, dynamic_cast<engine::RectTransform*>(tpl->transform()));
    piece->SetActive(true);
    auto fly = piece->AddComponent<EffectFly>();
    // Each start is scattered by up to 0.5 on both axes, so the icons don't leave as one stack;
    // the bend still uses the unscattered point.
    const Vector2 start(srcPos.x + engine::Random::Range(-0.5f, 0.5f), srcPos.y + engine::Random::Range(-0.5f, 0.5f));
    fly->InitData(icon, start, Bend(srcPos, destPos, 0.6f), destPos, time, 1);
    fly->Delay = 0.03f * static_cast<float>(i);
  }
  engine::Destroy(tpl.get());
  // Waits for the stagger as well: four pieces with a time of 1 give 1.12, just after the last
  // one, delayed by 0.09, is due to land.
  AddEnd(static_cast<float>(count) * 0.03f + time, std::move(action));
  return StaggeredTotal(time, count);
}

void EffectManager::Update() {
  const float dt = engine::Time::deltaTime();
  // Newest first; an action may add another, which waits for the next frame.
  for (size_t i = _Callbacks.size(); i-- > 0;) {
    // An action may have changed the list, so the index is checked again before use.
    if (i >= _Callbacks.size()) continue;
    if (_Callbacks[i].Delay <= 0) {
      // The action is moved out and its entry erased before the call, because an action that
      // starts another flight appends to this list and may move its storage. Going from the back,
      // the erase shifts no entry still to be visited.
      auto action = std::move(_Callbacks[i].Action);
      _Callbacks.erase(_Callbacks.begin() + static_cast<std::ptrdiff_t>(i));
      if (action) action();
    } else {
      // Lowered after the test, so an action runs in the frame after its delay reaches zero.
      _Callbacks[i].Delay -= dt;
    }
  }
}

// Only stores the values; Start applies the sprite and the position, so this has to be called
// before Start runs.
void EffectFly::InitData(std::shared_ptr<engine::Sprite> sprite, Vector2 srcPos, Vector2 controlPos, Vector2 destPos,
                         float time, float scale) {
  Sprite = std::move(sprite);
  SrcPos = srcPos;
  ControlPos = controlPos;
  DestPos = destPos;
  TimeTotal = time;
  Scale = scale;
}

void EffectFly::Awake() {
  if (auto* child = transform()->Find("Image")) ImageFly = child->gameObject()->GetComponent<engine::Image>();
  Rect = dynamic_cast<engine::RectTransform*>(transform());
}

void EffectFly::Start() {
  if (Sprite && ImageFly) {
    ImageFly->SetSprite(Sprite);
    // The native size comes from the sprite, so the sprite has to be set first.
    ImageFly->SetNativeSize();
    if (scaled_) ImageFly->transform()->SetLocalScale(Vector3(Scale, Scale, Scale));
  }
  // Done before the delay is over, so a waiting piece already stands at its starting point.
  MoveKeepingZ(transform(), SrcPos);
  Tick = 0;
}

void EffectFly::Update() {
  const float dt = engine::Time::deltaTime();
  if (!Flying(Delay, Tick, TimeTotal, gameObject(), dt)) return;
  Tick += dt;
  // Progress is the share of the flight time: 0.25 s of 0.5 s gives 0.5 on the curve.
  MoveKeepingZ(transform(), EffectManager::Bezier(Tick / TimeTotal, SrcPos, ControlPos, DestPos));
}

void EffectFlyPrefab::InitData(engine::GameObject* flyObj, Vector2 srcPos, Vector2 controlPos,
                               engine::Transform* targetTransform, float time, float scale) {
  _flyObj = flyObj;
  SrcPos = srcPos;
  ControlPos = controlPos;
  TargetTrans = targetTransform;
  TimeTotal = time;
  Scale = scale;
}

void EffectFlyPrefab::Awake() { Rect = dynamic_cast<engine::RectTransform*>(transform()); }

void EffectFlyPrefab::Start() {
  // The given scale replaces the prefab's own instead of multiplying it.
  if (_flyObj) _flyObj->transform()->SetLocalScale(Vector3(Scale, Scale, Scale));
  MoveKeepingZ(transform(), SrcPos);
  Tick = 0;
}

void EffectFlyPrefab::Update() {
  const float dt = engine::Time::deltaTime();
  if (!Flying(Delay, Tick, TimeTotal, gameObject(), dt)) return;
  auto* target = TargetTrans.get();
  // With no target the clock is not advanced, so the piece stays where it is.
  if (!target) return;
  Tick += dt;
  // Read anew each frame, so the path still ends on a target that moves during the flight.
  const Vector3 t = target->position();
  MoveKeepingZ(transform(), EffectManager::Bezier(Tick / TimeTotal, SrcPos, ControlPos, Vector2(t.x, t.y)));
}
