// Flights on the user interface: a few sprite or template copies on the UI effect layer, each along its own
// randomly bent quadratic Bézier to a target, leaving 0.03 s apart, and an end action after a set time.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Manager.h"

namespace engine {
class Sprite;
}

class EffectManager : public Framework::Manager<EffectManager> {
 public:
  struct EndCallback {
    float Delay = 0;
    std::function<void()> Action;
  };

  // The child "UIEffect" of the UI root, looked up once (made when the root has none).
  engine::RectTransform* EffectRoot();
  const std::vector<EndCallback>& Callbacks() const { return _Callbacks; }

  static engine::Vector2 Bezier(float t, engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
  // Pieces: 2 below 10 (1 for FlyPrefab), else 4 per ten, at most 10. The result is `time` plus every
  // piece's delay.
  float FlySprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 srcPos, engine::Vector2 destPos, float time,
                  int32_t objNum, std::function<void()> action, float scale);
  float FlyPrefab(engine::GameObject* prefab, engine::Vector3 srcPos, engine::Transform* targetTransform, float time,
                  int32_t objNum, std::function<void()> action, float scale);
  // As FlySprite with diamond icons from around `srcPos`; the end action waits for the last piece to leave.
  float FlyDiamonds(engine::Vector2 srcPos, engine::Vector2 destPos, float time, int32_t diamondNum,
                    std::function<void()> action);
  void SortEffectIndex() {}

  static int32_t PieceCount(int32_t n, bool prefab);

  void Update() override;

 private:
  engine::Ref<engine::GameObject> MakeTemplate();
  void AddEnd(float delay, std::function<void()> action);

  engine::Ref<engine::RectTransform> _EffectRoot;
  std::vector<EndCallback> _Callbacks;
};

// A sprite copy flying along its curve; destroys itself when its time is up.
class EffectFly : public engine::Behaviour {
 public:
  void InitData(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 srcPos, engine::Vector2 controlPos,
                engine::Vector2 destPos, float time, float scale);
  float Delay = 0;
  std::shared_ptr<engine::Sprite> Sprite;
  float TimeTotal = 0;
  engine::Vector2 SrcPos, DestPos;
  float Scale = 1;
  engine::Vector2 ControlPos;
  float Tick = 0;
  engine::Ref<engine::Image> ImageFly;
  engine::Ref<engine::RectTransform> Rect;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  bool scaled_ = true;
};

// A sprite copy without scaling.
class EffectDiamond : public EffectFly {
 public:
  EffectDiamond() { scaled_ = false; }
  void InitData(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 srcPos, engine::Vector2 controlPos,
                engine::Vector2 destPos, float time) {
    EffectFly::InitData(std::move(sprite), srcPos, controlPos, destPos, time, 1);
  }
};

// A template copy following a moving target; it stops where it is when the target disappears.
class EffectFlyPrefab : public engine::Behaviour {
 public:
  void InitData(engine::GameObject* flyObj, engine::Vector2 srcPos, engine::Vector2 controlPos,
                engine::Transform* targetTransform, float time, float scale);
  float Delay = 0;
  float TimeTotal = 0;
  engine::Vector2 SrcPos;
  engine::Ref<engine::Transform> TargetTrans;
  float Scale = 1;
  engine::Vector2 ControlPos;
  float Tick = 0;
  engine::Ref<engine::GameObject> _flyObj;
  engine::Ref<engine::RectTransform> Rect;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
