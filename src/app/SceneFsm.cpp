// Scene state machine: states by scene type, the two-frame change and its guard against doubles.
#include "app/SceneFsm.h"

#include <algorithm>

#include "app/SceneFsmStates.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "sdk/util/DebugUtil.h"

// Owns one state object per scene mode and moves between them. Awake must run first, as it builds
// the machine and the states that InitState and ChangeScene look up. A change is noted in pending_
// and carried out by a coroutine two frames later.
ENGINE_REGISTER_COMPONENT(SceneFsm);
ENGINE_REGISTER_COMPONENT(KeepAcrossScenes);


void SceneFsm::Awake() {
  mInstance = this;
  mFsm = std::make_unique<FsmStateMachine<SceneFsm>>(this);
  mStateDictionary[SceneType::Loading] = std::make_unique<SceneFsmLoading>();
  mStateDictionary[SceneType::Login] = std::make_unique<SceneFsmLogin>();
  mStateDictionary[SceneType::Home] = std::make_unique<SceneFsmHome>();
  mStateDictionary[SceneType::MatchGame] = std::make_unique<SceneFsmGame>();
  mStateDictionary[SceneType::TMLobby] = std::make_unique<SceneFsmTMLobby>();
  mStateDictionary[SceneType::TMGame] = std::make_unique<SceneFsmTMGame>();
  pending_.reserve(4);
}

void SceneFsm::OnDestroy() {
  // A newer machine may already have taken the handle, so only the current holder clears it.
  if (mInstance == this) mInstance = nullptr;
}

void SceneFsm::InitState() { mFsm->InitCurrentState(GetState(SceneType::Loading), FsmObjs{SceneType::Home}); }

void SceneFsm::ChangeScene(SceneType type, const FsmObjs& objs) {
  pending_.push_back(type);
  StartCoroutine(ChangeLater(type, objs));
}

// The parameters are taken by value because the caller's reference may be gone when the coroutine
// resumes.
engine::Routine SceneFsm::ChangeLater(SceneType type, FsmObjs objs) {
  co_await engine::WaitFrames{2};
  // Removes one matching entry: with Home, Login, Home waiting, the first Home goes and two
  // remain. It happens before the change, so the new state's Enter does not count its own request
  // as pending.
  pending_.erase(std::find(pending_.begin(), pending_.end(), type));
  mFsm->ChangeState(GetState(type), objs);
}

FsmState<SceneFsm>* SceneFsm::GetState(SceneType type) const {
  auto it = mStateDictionary.find(type);
  return it == mStateDictionary.end() ? nullptr : it->second.get();
}

// Finds the type by comparing addresses; a null or unknown state gives Non.
SceneType SceneFsm::TypeOf(const FsmState<SceneFsm>* state) const {
  if (!state) return SceneType::Non;
  for (const auto& [type, s] : mStateDictionary)
    if (s.get() == state) return type;
  return SceneType::Non;
}

void KeepAcrossScenes::Awake() { engine::DontDestroyOnLoad(gameObject()); }
