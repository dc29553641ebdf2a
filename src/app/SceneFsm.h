// The scene state machine: six scene modes, a change carried out two frames after it is asked.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/FsmStateMachine.h"
#include "engine/core/Behaviour.h"
#include "framework/scene/SceneNavigator.h"


class SceneFsm : public engine::Behaviour {
 public:
  // A weak handle: an engine reset frees the object without its OnDestroy, and the next start must not see it.
  static inline engine::Ref<SceneFsm> mInstance;
  bool ClientInited = false;

  void Awake() override;
  void OnDestroy() override;

  // Enters Loading at once with [Home]: no exit step, no wait.
  void InitState();
  // Carried out two frames later; requests made in one frame all run, in the order made.
  void ChangeScene(SceneType type, const FsmObjs& objs = {});
  void UpdateCurrFSM(float deltaTime) { mFsm->FsmUpdate(deltaTime); }
  SceneType GetCurrSceneType() const { return TypeOf(mFsm->GetCurrentState()); }
  SceneType GetPreSceneType() const { return TypeOf(mFsm->GetPreviousState()); }
  FsmState<SceneFsm>* GetState(SceneType type) const;
  // Requests made and not yet carried out.
  size_t PendingChanges() const { return pending_.size(); }

 private:
  engine::Routine ChangeLater(SceneType type, FsmObjs objs);
  SceneType TypeOf(const FsmState<SceneFsm>* state) const;

  std::unique_ptr<FsmStateMachine<SceneFsm>> mFsm;
  std::unordered_map<SceneType, std::unique_ptr<FsmState<SceneFsm>>> mStateDictionary;
  std::vector<SceneType> pending_;
};

// Keeps its scene object across scene loads: the first scene's roots that live for the whole run.
class KeepAcrossScenes : public engine::Behaviour {
 public:
  void Awake() override;
};
