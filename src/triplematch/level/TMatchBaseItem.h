// One item of a triple-match level's pile: its scene object with a physics body, placement in the random
// box, the reset of stray items, the picked look, pushes, and three queues of tweens (move, scale, rotation), all
// of them stepped in the level's logic frames.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/tables/TMatchConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Ease.h"
#include "engine/routines/Tween.h"

namespace engine {
class Prefab;
class Rigidbody;
class Collider;
}  // namespace engine

enum class OperStateType : int32_t { Scene = 0, Exploed = 1, SceneToCollectore = 2, Collectore = 3, Triple = 4 };

// One queued tween; a step uses only the vector of its own queue.
struct TweenStep {
  engine::Vector3 pos;
  engine::Vector3 rot;
  engine::Vector3 scale;
  float duration = 0.0f;
  std::function<void()> finish;
  engine::Ease ease = engine::Ease::OutQuad;
  int32_t loop = 0;
  engine::LoopType loopType = engine::LoopType::Restart;
};

class TMatchBaseItem : public std::enable_shared_from_this<TMatchBaseItem> {
 public:
  // The physics layer the items lie on ("TMatchItem").
  static constexpr int32_t kItemLayer = 9;
  static constexpr int32_t kItemLayerMask = 1 << kItemLayer;
  static constexpr const char* assetPrefix = "e84e2a9d0abcfcb";
  static constexpr engine::Ease kDefaultEase = engine::Ease::OutQuad;

  explicit TMatchBaseItem(int32_t id);
  ~TMatchBaseItem();

  int32_t Id() const { return id; }
  // The item's design row; null for an id the item table does not hold.
  const Quenlow::Config::TMatch::Item* Cfg() const { return cfg ? &*cfg : nullptr; }
  engine::GameObject* Obj() const { return obj.get(); }
  OperStateType OperState() const { return operState; }
  void SetOperState(OperStateType value) { operState = value; }

  void Load();
  void InitItemObject(const std::shared_ptr<engine::Prefab>& asset);
  void InitEffectObject();
  engine::Vector3 GetRealScale(float expectScale) const;
  void RandomPos(engine::Vector3 min, engine::Vector3 max, int32_t layer);
  void KeepPositionInSceneBound();
  void UnLoad();
  void Destory();
  void ShowRender();
  void HideRender();
  void SleepPhysic();
  void WakeUpPhysic();
  void EnableGravity();
  void DisbaleGravity();
  void EnableCollider();
  void DisableCollider();
  void Pick();
  void UnPick();
  void Hit();
  void Lightinged(std::function<void()> finish);
  void Explode(engine::Vector3 position, float power, float radius);
  void Retract(int32_t collectorIndex);
  void Shuffle();
  engine::Vector3 GetLayRot() const;
  float GetVolume() const;

  void TweenMove(engine::Vector3 pos, float duration, std::function<void()> finish = nullptr,
                 engine::Ease ease = kDefaultEase, int32_t loop = 0,
                 engine::LoopType loopType = engine::LoopType::Restart);
  void TweenScale(engine::Vector3 scale, float duration, std::function<void()> finish = nullptr,
                  engine::Ease ease = kDefaultEase);
  void TweenRotate(engine::Vector3 rot, float duration, std::function<void()> finish = nullptr,
                   engine::Ease ease = kDefaultEase);

  engine::Rigidbody* body() const;
  size_t pendingMoves() const { return moveTweenDataQueue.size(); }
  bool isBobbing() const { return moveLoopTween && moveLoopTween->IsActive(); }

 private:
  TweenStep CreateMoveStep(engine::Vector3 pos, float duration, std::function<void()> finish, engine::Ease ease,
                           int32_t loop, engine::LoopType loopType) const;
  void RunMoveQueue();
  void RunScaleQueue();
  void RunRotateQueue();
  void OnMoveQueueBegin();
  void OnMoveQueueFinish();
  engine::Collider* FirstCollider() const;
  void SetShader(const char* shader);

  int32_t id;
  std::optional<Quenlow::Config::TMatch::Item> cfg;
  engine::Ref<engine::GameObject> obj;
  OperStateType operState = OperStateType::Scene;
  engine::TweenPtr moveLoopTween;
  std::deque<TweenStep> moveTweenDataQueue;
  engine::TweenPtr curMoveTween;
  std::deque<TweenStep> scaleTweenDataQueue;
  engine::TweenPtr curScaleTween;
  std::deque<TweenStep> rotTweenDataQueue;
  engine::TweenPtr curRotTween;
  engine::TweenPtr pickScaleTween;
  engine::TweenPtr retractDelay;
};
