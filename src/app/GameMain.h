// The second root of the first scene: frame rate, screen, and the per-frame tick of the scene state machine.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "framework/scene/GameObjectPool.h"

class GameMain : public engine::Behaviour {
 public:
  // Weak, as the scene machine's: an engine reset frees the object without its OnDestroy.
  static inline engine::Ref<GameMain> Instance;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  // The system is short of memory: unloads the assets nothing holds any more.
  void OnLowMemory();
  // Native entry point: the privacy consent given outside the game's own window.
  void OnPrivacyAccepted(const std::string& message);
  Framework::GameObjectPoolManager* ObjectPoolMgr() const { return objectPoolMgr_.get(); }
  // The game's haptic tick (HapticService::Vibrate).
  static void Vibrate();

 private:
  void UnhookLowMemory();
  std::unique_ptr<Framework::GameObjectPoolManager> objectPoolMgr_;
  engine::EventToken lowMemory_ = 0;
  bool lowMemoryHooked_ = false;
};
