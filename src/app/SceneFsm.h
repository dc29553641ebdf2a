// The scene state machine's registered instance and scene types; its states come with the app start-up.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

enum class SceneType : int32_t { Non = 0, Loading = 1, Login = 2, Home = 3, MatchGame = 4, TMLobby = 5, TMGame = 6 };

class SceneFsm : public engine::Behaviour {
 public:
  static inline SceneFsm* mInstance = nullptr;
  bool ClientInited = false;

  void Awake() override { mInstance = this; }
  void OnDestroy() override {
    if (mInstance == this) mInstance = nullptr;
  }
  SceneType GetCurrSceneType() const { return SceneType::Non; }
  SceneType GetPreSceneType() const { return SceneType::Non; }
  void UpdateCurrFSM(float /*deltaTime*/) {}
};
