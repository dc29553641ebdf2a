// The second root of the first scene: frame rate, screen, and the per-frame tick of the scene state machine.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "framework/scene/GameObjectPool.h"

class GameMain : public engine::Behaviour {
 public:
  static inline GameMain* Instance = nullptr;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  Framework::GameObjectPoolManager* ObjectPoolMgr() const { return objectPoolMgr_.get(); }

 private:
  std::unique_ptr<Framework::GameObjectPoolManager> objectPoolMgr_;
};
