// The level host's set-up, tick and release.
#include "triplematch/TMatchSystem.h"

#include "framework/core/EventDispatcher.h"
#include "framework/core/EventEnum.h"

void TMatchSystem::Enter(std::shared_ptr<FsmParamTMatch> enterParam) {
  _enterParam = std::move(enterParam);
  _subSystemManager->Init();
  // The scene, items, collector, level states and boosters join these groups with the level's own code.
  _subSystemManager->AddGroup("Framework");
  _subSystemManager->AddGroup("Gameplay");
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>(EventEnum::TMATCH_GAME_ENTER));
}

void TMatchSystem::Update(float deltaTime) {
  ++updates;
  _subSystemManager->Update(deltaTime);
}

void TMatchSystem::Exit() {
  _subSystemManager->Release();
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>("TMATCH_GAME_EXIT"));
}
