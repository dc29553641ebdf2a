// The mode host's set-up and release.
#include "triplematch/TMatchGlobalSystem.h"

#include "engine/core/Time.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/WeeklyChallengeSystem.h"

void TMatchGlobalSystem::Enter() {
  _subSystemManager->Init();
  // The mode's routine runner and tutorial system join the groups when the mode's guides exist.
  _subSystemManager->AddGroup("Framework");
  _subSystemManager->AddGroup("Gameplay");
  _subSystemManager->AddSubSystem<TMatchLobbyTaskSystem>("Gameplay");
  _subSystemManager->AddSubSystem<WeeklyChallengeSystem>("Gameplay");
}

void TMatchGlobalSystem::Exit() {
  _subSystemManager->Release();
  engine::DestroyImmediate(gameObject());
}

void TMatchGlobalSystem::Update() { _subSystemManager->Update(engine::Time::deltaTime()); }

void TMatchGlobalSystem::OnApplicationPause(bool paused) { _subSystemManager->OnApplicationPause(paused); }
