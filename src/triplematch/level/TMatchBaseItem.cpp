// A level item's loading, placement, looks, pushes and tween queues.
#include "triplematch/level/TMatchBaseItem.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Camera.h"
#include "engine/media/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/TweenManual.h"
#include "engine/routines/TweenShortcuts.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "engine/core/Random.h"

using engine::Vector3;
using QuenlowSDK::DebugUtil;

namespace {

// Loads an item's prefab from its design row, puts it under the level's item root and from then on
// drives that one scene object. Load creates the object, and until it succeeds the methods that
// need the object do nothing. Movement, scale and rotation each go through a queue of their own
// that plays one tween at a time and starts the next from the completion callback. When the move
// queue runs dry on a collected item, an endless bobbing tween takes over until the next move.
// Retract and UnLoad are the two ways to cut the queues short.
constexpr const char* kItemPath = "Prefabs/TMatch/Item/Prefabs/";
constexpr const char* kVfxPath = "Prefabs/TMatch/VFX/";

// The first three comma-separated numbers; false when the text holds fewer.
bool ReadThree(const std::string& text, Vector3& out) {
  float v[3] = {0, 0, 0};
  std::stringstream in(text);
  std::string part;
  int n = 0;
  while (n < 3 && std::getline(in, part, ',')) {
    // A part that does not begin with a number makes stof throw; the catch turns that into false,
    // and the caller's vector stays untouched. The text "1,2" also fails, because only two parts
    // are read, while anything after a third number is ignored.
    try {
      v[n++] = std::stof(part);
    } catch (...) {
      return false;
    }
  }
  if (n < 3) return false;
  out = Vector3(v[0], v[1], v[2]);
  return true;
}

// Accepts null and answers null, so callers can pass the object straight in without testing it
// first.
engine::Renderer* FirstRenderer(engine::GameObject* go) {
  if (!go) return nullptr;
  auto r = go->GetComponentInChildren<engine::Renderer>(true);
  return r.get();
}

}  // namespace

// The row is copied, so the item does not depend on the table afterwards. An id without a row
// leaves cfg empty, and the methods then fall back to a uniform scale, layer 0, no effect and no
// lay rotation.
TMatchBaseItem::TMatchBaseItem(int32_t id) : id(id) {
  if (const auto* row = TMatchModel::Instance()->GetItem(id)) cfg = *row;
}

// By now the weak pointers held by tween callbacks have expired, so a late callback finds no item;
// the tweens still have to be stopped before their transform goes.
TMatchBaseItem::~TMatchBaseItem() { UnLoad(); }

engine::Rigidbody* TMatchBaseItem::body() const {
  return obj ? obj->GetComponent<engine::Rigidbody>().get() : nullptr;
}

engine::Collider* TMatchBaseItem::FirstCollider() const {
  return obj ? obj->GetComponent<engine::Collider>().get() : nullptr;
}

void TMatchBaseItem::Load() {
  std::string prefabName = cfg ? cfg->PrefabName : std::string();
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(
      std::string(kItemPath) + assetPrefix + prefabName);
  // A missing prefab leaves the item without a scene object; it still exists and can be asked for
  // its id, row and state.
  if (!asset) {
    DebugUtil::LogError("can not find : " + std::string(assetPrefix) + prefabName + " asset.");
    return;
  }
  // The item object has to come first, because the effect is hung under its transform.
  InitItemObject(asset);
  InitEffectObject();
}

void TMatchBaseItem::InitItemObject(const std::shared_ptr<engine::Prefab>& asset) {
  engine::Transform* parent = nullptr;
  if (TMatchEnvSystem::HasInstance() && TMatchEnvSystem::Instance()->ItemRoot)
    parent = TMatchEnvSystem::Instance()->ItemRoot->transform();
  obj = engine::Instantiate(asset, parent);
  if (!obj) return;
  // Pick and UnPick write the same two values again after they swap the shader, so a change here
  // belongs there as well.
  if (auto* r = FirstRenderer(obj.get()))
    if (auto m = r->material()) {
      m->SetFloat("_Saturation", 0.92f);
      m->SetFloat("_Contrast", 1.12f);
    }
  obj->transform()->SetLocalScale(GetRealScale(1.0f));
}

// An effect is optional: a row without a name, or a prefab that does not load, leaves the item as
// it is and logs nothing.
void TMatchBaseItem::InitEffectObject() {
  if (!cfg || cfg->EffectName.empty() || !obj) return;
  auto effect = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(
      std::string(kVfxPath) + cfg->EffectName);
  if (effect) engine::Instantiate(effect, obj->transform());
}

// Multiplies the wanted scale by the row's ratio per axis. With a ratio text of "2,1,1" a wanted
// 1.1 becomes (2.2, 1.1, 1.1); with an empty or unreadable text it becomes (1.1, 1.1, 1.1). Scales
// meant for the object should pass through here, or items with a ratio lose their proportions.
Vector3 TMatchBaseItem::GetRealScale(float e) const {
  Vector3 ratio;
  if (!cfg || cfg->ScalingRatio.empty() || !ReadThree(cfg->ScalingRatio, ratio)) return Vector3(e, e, e);
  return ratio * e;
}

void TMatchBaseItem::RandomPos(Vector3 min, Vector3 max, int32_t layer) {
  if (!obj) return;
  using engine::Random::Range;
  // Layer 0 stands for the row's own layer; a caller that wants a certain band passes its number
  // instead.
  if (layer == 0) layer = cfg ? cfg->Layer : 0;
  // The box is cut into seven equal slices. With y from 0 to 7 a slice is 1 high, so layer 1 gives
  // 0 to 1, layer 2 gives 1 to 3, layer 3 gives 0 to 4 and layer 999 gives 6 to 7.
  const float a = (max.y - min.y) / 7.0f;
  auto place = [this](float x, float y, float z) { obj->transform()->SetPosition(Vector3(x, y, z)); };
  auto band = [&](float y0, float y1) {
    // Separate statements fix the order of the three random draws; as arguments of one call their
    // order would be left open by C++.
    float x = Range(min.x, max.x);
    float y = Range(y0, y1);
    float z = Range(min.z, max.z);
    place(x, y, z);
  };
  switch (layer) {
    case 1: return band(min.y, min.y + a);
    case 2: return band(min.y + a, min.y + 3 * a);
    case 3: return band(min.y, min.y + 4 * a);
    case 999: return band(min.y + 6 * a, min.y + 7 * a);
    case 4: {
      // Layer 4 drops the item on top of what already lies there. The margin of 1 on each side
      // needs a box more than 2 wide in x and z.
      float x0 = Range(min.x + 1, max.x - 1);
      float z0 = Range(min.z + 1, max.z - 1);
      // Four corners 0.1 around the chosen point and the point itself, so a neighbour that the
      // centre ray just misses still counts.
      const float probes[5][2] = {{x0 - 0.1f, z0 - 0.1f}, {x0 + 0.1f, z0 - 0.1f}, {x0 + 0.1f, z0 + 0.1f},
                                  {x0 - 0.1f, z0 + 0.1f}, {x0, z0}};
      bool found = false;
      float highest = min.y;
      for (const auto& p : probes) {
        engine::Ray ray(Vector3(p[0], max.y, p[1]), Vector3(0, -1, 0));
        for (const auto& hit : engine::Physics::RaycastAll(ray, 100.0f, kItemLayerMask)) {
          auto* t = hit.transform();
          // The item's own collider may lie under the ray and must not count as something to rest
          // on.
          if (!t || t == obj->transform()) continue;
          float y = t->position().y;
          // Compares the position of the hit object, not the point where the ray struck it, and
          // ignores objects at or below the floor of the box.
          if (y > min.y && (!found || y > highest)) {
            highest = y;
            found = true;
          }
        }
      }
      // Half a unit above the highest neighbour, kept inside the box: with a top at 7, a neighbour
      // at 3.2 gives 3.7 and one at 6.8 gives 7.
      if (found) return place(x0, std::clamp(highest + 0.5f, min.y, max.y), z0);
      // Nothing underneath, so the item starts in the top slice as for layer 999.
      return band(min.y + 6 * a, min.y + 7 * a);
    }
    // Other layers, among them a row's own 0 or a missing row, lie on the floor of the box.
    default: {
      float x = Range(min.x, max.x);
      float z = Range(min.z, max.z);
      return place(x, min.y, z);
    }
  }
}

// Only items in the Scene state are held to the bounds, since collected ones are moved to the
// collector's slots by tweens. A position exactly on a bound still counts as inside.
void TMatchBaseItem::KeepPositionInSceneBound() {
  if (operState != OperStateType::Scene || !obj || !TMatchEnvSystem::HasInstance()) return;
  auto* env = TMatchEnvSystem::Instance();
  Vector3 p = obj->transform()->position();
  const Vector3& lo = env->SceneBoundMin;
  const Vector3& hi = env->SceneBoundMax;
  bool out = p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z;
  if (!out) return;
  // Passing 999 overrides the row's layer, so the stray item comes back in the top slice of the
  // box and not in the place its layer would give.
  RandomPos(env->SceneRandomPosMin, env->SceneRandomPosMax, 999);
  DebugUtil::LogError("Item Position not in SceneBound, force reset to SceneBound.");
}

void TMatchBaseItem::UnLoad() {
  // The list holds addresses of the members, so the reset clears the members themselves and not
  // copies.
  for (auto* t : {&moveLoopTween, &curMoveTween, &curRotTween, &curScaleTween, &pickScaleTween, &retractDelay}) {
    if (*t) (*t)->Kill(false);
    t->reset();
  }
  // Dropping the steps also drops their finish callbacks uncalled; nobody should rely on a finish
  // to run once the item is unloaded.
  moveTweenDataQueue.clear();
  scaleTweenDataQueue.clear();
  rotTweenDataQueue.clear();
  Destory();
}

void TMatchBaseItem::Destory() {
  if (obj) engine::DestroyImmediate(obj.get());
  // Clearing the reference lets the object tests in the other methods fail, and makes a second
  // UnLoad, such as the destructor's, harmless.
  obj = engine::Ref<engine::GameObject>();
}

// Reaches the renderers of the child objects too, so the row's effect is shown and hidden together
// with the item.
void TMatchBaseItem::ShowRender() {
  if (!obj) return;
  for (auto& r : obj->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(true);
}

void TMatchBaseItem::HideRender() {
  if (!obj) return;
  for (auto& r : obj->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(false);
}

void TMatchBaseItem::SleepPhysic() {
  if (auto* rb = body()) rb->Sleep();
}
void TMatchBaseItem::WakeUpPhysic() {
  if (auto* rb = body()) rb->WakeUp();
}
void TMatchBaseItem::EnableGravity() {
  if (auto* rb = body()) rb->SetUseGravity(true);
}
void TMatchBaseItem::DisbaleGravity() {
  if (auto* rb = body()) rb->SetUseGravity(false);
}
void TMatchBaseItem::EnableCollider() {
  if (auto* c = FirstCollider()) c->SetEnabled(true);
}
// Affects the first collider on the object itself; colliders on child objects keep their state.
void TMatchBaseItem::DisableCollider() {
  if (auto* c = FirstCollider()) c->SetEnabled(false);
}

// Swaps the shader on the item's existing material. Pick and UnPick set the material values after
// this call, so that they are written with the new shader in place.
void TMatchBaseItem::SetShader(const char* shader) {
  if (auto* r = FirstRenderer(obj.get()))
    if (auto m = r->material()) m->shader = engine::Shader::Register(shader);
}

void TMatchBaseItem::Pick() {
  if (!obj) return;
  // The picked look has a tween of its own, outside the scale queue, so UnPick can stop it without
  // dropping queued steps and their callbacks.
  if (pickScaleTween) pickScaleTween->Kill(false);
  pickScaleTween = engine::SetManualUpdate(engine::tween::DOScale(obj->transform(), GetRealScale(1.1f), 0.2f));
  SetShader("Custom/TMatch/DiffuseOutline");
  if (auto* r = FirstRenderer(obj.get()))
    if (auto m = r->material()) {
      m->SetColor("_OutlineColor", engine::Color(1.0f, 1.0f, 84.0f / 255.0f, 1.0f));
      m->SetFloat("_OutlineSize", 0.05f);
      m->SetFloat("_Saturation", 0.92f);
      m->SetFloat("_Contrast", 1.12f);
    }
}

void TMatchBaseItem::UnPick() {
  // The growing tween has to stop before the scale is set back, or its next step would enlarge the
  // item again.
  if (pickScaleTween) pickScaleTween->Kill(false);
  pickScaleTween.reset();
  if (!obj) return;
  obj->transform()->SetLocalScale(GetRealScale(1.0f));
  SetShader("Custom/TMatch/Diffuse");
  if (auto* r = FirstRenderer(obj.get()))
    if (auto m = r->material()) {
      // White also takes back the grey that Lightinged puts on the material.
      m->SetColor("_Color", engine::Color::white());
      m->SetFloat("_Saturation", 0.92f);
      m->SetFloat("_Contrast", 1.12f);
    }
}

void TMatchBaseItem::Hit() {
  if (auto* rb = body()) rb->AddForce(Vector3(0, 500, 0), engine::ForceMode::Acceleration);
}

void TMatchBaseItem::Lightinged(std::function<void()> finish) {
  if (auto* r = FirstRenderer(obj.get()))
    if (auto m = r->material()) m->SetColor("_Color", engine::Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f));
  // The callback runs at the end of this queued step, so scale steps already waiting are played
  // first.
  TweenScale(GetRealScale(0.75f), 0.2f, std::move(finish), engine::Ease::InBack);
}

void TMatchBaseItem::Explode(Vector3 position, float power, float radius) {
  if (auto* rb = body()) rb->AddExplosionForce(power, position, radius, 0.0f);
}

void TMatchBaseItem::Shuffle() {
  using engine::Random::Range;
  auto* rb = body();
  if (!rb) return;
  float x = Range(-0.85f, 0.85f);
  // The upward part is never negative, so a shuffle does not press items into the floor. The
  // direction is then normalized, and the strength comes from the second draw alone.
  float y = Range(0.0f, 1.0f);
  float z = Range(-0.85f, 0.85f);
  rb->AddForce(Vector3(x, y, z).normalized() * static_cast<float>(Range(1000, 1250)));
  float i = static_cast<float>(Range(-1, 1));
  float k = static_cast<float>(Range(-1, 1));
  // The fixed 1 around y keeps the axis from being zero, whatever the other two draws give.
  rb->AddTorque(Vector3(i, 1, k).normalized() * 250.0f);
}

void TMatchBaseItem::Retract(int32_t collectorIndex) {
  using engine::Random::Range;
  // The bobbing loop and any move under way would keep setting the transform against the physics
  // push that follows.
  for (auto* t : {&moveLoopTween, &curMoveTween, &curRotTween, &curScaleTween}) {
    if (*t) (*t)->Kill(false);
    t->reset();
  }
  moveTweenDataQueue.clear();
  scaleTweenDataQueue.clear();
  rotTweenDataQueue.clear();
  EnableGravity();
  WakeUpPhysic();
  // The scale queue was emptied just above, so this step starts at once and brings a shrunken item
  // back to full size.
  TweenScale(GetRealScale(1.0f), 0.2f, nullptr, engine::Ease::Linear);
  // Sideways range per collector slot: slot 0 is pushed only towards positive x, slot 6 only
  // towards negative x, the middle ones either way, and entry 7 straight ahead.
  static const float kRange[8][2] = {{0, 1}, {-0.5f, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 0.5f}, {-1, 0}, {0, 0}};
  // Keeps the table access in range; an index of 9 uses entry 7, a negative one entry 0.
  int32_t slot = std::clamp(collectorIndex, 0, 7);
  float x = Range(kRange[slot][0], kRange[slot][1]);
  if (auto* rb = body()) {
    // Mostly up: the collider comes back inside the collector's block, whose nearest face is the field's.
    rb->AddForce(Vector3(x, 2, 0.25f).normalized() * static_cast<float>(Range(500, 800)));
    rb->AddTorque(Vector3(0, 1, 1).normalized() * 250.0f);
  }
  // The delay holds the item weakly, so a pending one neither keeps it alive nor touches it after
  // its end.
  std::weak_ptr<TMatchBaseItem> self = weak_from_this();
  // A second Retract within the 0.2 seconds starts the wait afresh.
  if (retractDelay) retractDelay->Kill(false);
  retractDelay = engine::SetManualUpdate(engine::Tween::DelayedCall(0.2f, [self] {
    if (auto item = self.lock()) item->EnableCollider();
  }, false));
}

// Gives the rotation in which the item lies towards the player. The row's angles are applied
// within the camera's frame, so the same side faces the view however the camera is tilted; without
// a camera they stand alone, and without readable angles the answer is zero.
Vector3 TMatchBaseItem::GetLayRot() const {
  Vector3 angles;
  if (!cfg || cfg->LayRot.empty() || !ReadThree(cfg->LayRot, angles)) return Vector3::zero();
  engine::Quaternion camera = engine::Quaternion::identity();
  if (TMatchEnvSystem::HasInstance())
    if (auto cam = TMatchEnvSystem::Instance()->tMatchCamera) camera = cam->transform()->rotation();
  return (camera * engine::Quaternion::Euler(angles)).eulerAngles();
}

float TMatchBaseItem::GetVolume() const {
  if (!obj) return 0.0f;
  engine::Collider* c = obj->GetComponent<engine::MeshCollider>().get();
  // Placeholder items carry only their box: its bounds stand for the mesh's.
  if (!c) c = FirstCollider();
  if (!c) return 0.0f;
  // The bounds are a box along the world axes, so the result depends on the item's present
  // rotation. A size of 2 by 1 by 0.5 gives 1.
  Vector3 size = c->bounds().size();
  return size.x * size.y * size.z;
}

// ---- Tween queues

TweenStep TMatchBaseItem::CreateMoveStep(Vector3 pos, float duration, std::function<void()> finish, engine::Ease ease,
                                         int32_t loop, engine::LoopType loopType) const {
  TweenStep step;
  step.pos = pos;
  step.duration = duration;
  step.finish = std::move(finish);
  step.ease = ease;
  step.loop = loop;
  step.loopType = loopType;
  return step;
}

void TMatchBaseItem::TweenMove(Vector3 pos, float duration, std::function<void()> finish, engine::Ease ease,
                               int32_t loop, engine::LoopType loopType) {
  // Has to be tested before the push: an empty queue means that the item may be bobbing, and the
  // loop must end before a real move starts.
  if (moveTweenDataQueue.empty()) OnMoveQueueBegin();
  moveTweenDataQueue.push_back(CreateMoveStep(pos, duration, std::move(finish), ease, loop, loopType));
  RunMoveQueue();
}

// Plays the head of the queue and leaves it there until it completes. A set curMoveTween means
// busy, so calling this again during a move changes nothing. Without a scene object the steps just
// wait.
void TMatchBaseItem::RunMoveQueue() {
  if (moveTweenDataQueue.empty()) return OnMoveQueueFinish();
  if (curMoveTween || !obj) return;
  const TweenStep& head = moveTweenDataQueue.front();
  curMoveTween = engine::SetManualUpdate(engine::tween::DOMove(obj->transform(), head.pos, head.duration)->SetEase(head.ease));
  // A looping step gets no completion callback, so it stays at the head and holds back later moves
  // until Retract or UnLoad clears the queue.
  if (head.loop != 0) {
    curMoveTween->SetLoops(head.loop, head.loopType);
    DebugUtil::LogError("do not add loop tween!");
    return;
  }
  std::weak_ptr<TMatchBaseItem> self = weak_from_this();
  curMoveTween->OnComplete([self] {
    auto item = self.lock();
    if (!item || item->moveTweenDataQueue.empty()) return;
    // Frees the busy mark first; otherwise neither the finish callback nor the last line could
    // start another move.
    item->curMoveTween.reset();
    // Taken out before the pop destroys the step, and called after it, so a finish may itself call
    // TweenMove. That move then starts at once, and the RunMoveQueue below finds the queue busy
    // and returns.
    auto finish = std::move(item->moveTweenDataQueue.front().finish);
    item->moveTweenDataQueue.pop_front();
    if (finish) finish();
    item->RunMoveQueue();
  });
}

void TMatchBaseItem::OnMoveQueueBegin() {
  if (moveLoopTween) moveLoopTween->Kill(false);
  moveLoopTween.reset();
}

void TMatchBaseItem::OnMoveQueueFinish() {
  if (operState != OperStateType::Collectore || !obj || !TMatchEnvSystem::HasInstance()) return;
  const auto& slots = TMatchEnvSystem::Instance()->CollectorPos;
  if (slots.empty()) return;
  // The slot is asked for when the moves end, not when they were queued. Without a collector
  // system the last slot serves, and the clamp keeps the index valid: 0 to 6 with seven slots.
  int32_t index = TMatchCollectorSystem::HasInstance() ? TMatchCollectorSystem::Instance()->GetItemIndex(this)
                                                       : static_cast<int32_t>(slots.size()) - 1;
  index = std::clamp(index, 0, static_cast<int32_t>(slots.size()) - 1);
  Vector3 at = slots[static_cast<size_t>(index)];
  obj->transform()->SetPosition(at);
  if (moveLoopTween) moveLoopTween->Kill(false);
  // Sinks 0.2 in one second, returns in the next and repeats without end; OnMoveQueueBegin stops
  // it when the next move arrives.
  moveLoopTween = engine::SetManualUpdate(engine::tween::DOMove(obj->transform(), at - Vector3(0, 0.2f, 0), 1.0f)
                                              ->SetEase(engine::Ease::Linear)
                                              ->SetLoops(-1, engine::LoopType::Yoyo));
}

void TMatchBaseItem::TweenScale(Vector3 scale, float duration, std::function<void()> finish, engine::Ease ease) {
  TweenStep step;
  step.scale = scale;
  step.duration = duration;
  step.finish = std::move(finish);
  step.ease = ease;
  // Scale steps run beside moves and rotations, one after another among themselves.
  scaleTweenDataQueue.push_back(std::move(step));
  RunScaleQueue();
}

// Works like the move queue, except that an empty queue simply rests and no step loops.
void TMatchBaseItem::RunScaleQueue() {
  if (scaleTweenDataQueue.empty() || curScaleTween || !obj) return;
  const TweenStep& head = scaleTweenDataQueue.front();
  std::weak_ptr<TMatchBaseItem> self = weak_from_this();
  curScaleTween = engine::SetManualUpdate(engine::tween::DOScale(obj->transform(), head.scale, head.duration)->SetEase(head.ease))->OnComplete([self] {
    auto item = self.lock();
    if (!item || item->scaleTweenDataQueue.empty()) return;
    item->curScaleTween.reset();
    auto finish = std::move(item->scaleTweenDataQueue.front().finish);
    // The step leaves the queue before its callback runs, so a callback that queues another scale,
    // or calls Retract, meets a consistent queue.
    item->scaleTweenDataQueue.pop_front();
    if (finish) finish();
    item->RunScaleQueue();
  });
}

void TMatchBaseItem::TweenRotate(Vector3 rot, float duration, std::function<void()> finish, engine::Ease ease) {
  TweenStep step;
  step.rot = rot;
  step.duration = duration;
  step.finish = std::move(finish);
  step.ease = ease;
  rotTweenDataQueue.push_back(std::move(step));
  RunRotateQueue();
}

// The third queue follows the same pattern: busy while curRotTween is set, each step removed
// before its callback, and the next one started after it.
void TMatchBaseItem::RunRotateQueue() {
  if (rotTweenDataQueue.empty() || curRotTween || !obj) return;
  const TweenStep& head = rotTweenDataQueue.front();
  std::weak_ptr<TMatchBaseItem> self = weak_from_this();
  curRotTween = engine::SetManualUpdate(
                    engine::tween::DORotate(obj->transform(), head.rot, head.duration, engine::RotateMode::Fast)
                        ->SetEase(head.ease))
                    ->OnComplete([self] {
                      auto item = self.lock();
                      if (!item || item->rotTweenDataQueue.empty()) return;
                      item->curRotTween.reset();
                      auto finish = std::move(item->rotTweenDataQueue.front().finish);
                      item->rotTweenDataQueue.pop_front();
                      if (finish) finish();
                      item->RunRotateQueue();
                    });
}
