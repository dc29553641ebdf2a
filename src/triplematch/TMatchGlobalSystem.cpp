// The mode host's set-up and release.
#include "triplematch/TMatchGlobalSystem.h"

#include "engine/core/Time.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "triplematch/level/TMatchCoroutineManager.h"
#include "triplematch/TMatchGuideSubSystem.h"

// Sets up, drives and tears down the mode's sub-systems by handing each call on to one sub-system
// manager. Init runs before any group is added, and a group's sub-systems are added only when
// AddGroup accepts that group. Update and OnApplicationPause pass straight through.
void TMatchGlobalSystem::Enter() {
  _subSystemManager->Init();
  if (_subSystemManager->AddGroup("Framework")) _subSystemManager->AddSubSystem<TMatchCoroutineManager>("Framework");
  if (_subSystemManager->AddGroup("Gameplay")) {
    _subSystemManager->AddSubSystem<TMatchGuideSubSystem>("Gameplay");
    _subSystemManager->AddSubSystem<TMatchLobbyTaskSystem>("Gameplay");
    _subSystemManager->AddSubSystem<WeeklyChallengeSystem>("Gameplay");
  }
}

void TMatchGlobalSystem::Exit() {
  _subSystemManager->Release();
  // Comes last: the sub-systems are released while the host's object still exists.
  engine::DestroyImmediate(gameObject());
}

void TMatchGlobalSystem::Update() { _subSystemManager->Update(engine::Time::deltaTime()); }

void TMatchGlobalSystem::OnApplicationPause(bool paused) { _subSystemManager->OnApplicationPause(paused); }
