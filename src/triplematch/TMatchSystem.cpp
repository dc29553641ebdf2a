// The level host's set-up, tick and release.
#include "triplematch/TMatchSystem.h"

#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchStateSystem.h"
#include "triplematch/level/TMatchBoosterSystem.h"
#include "triplematch/level/TMatchGoldenHatterSystem.h"
#include "triplematch/level/TMatchLevelBoostSystem.h"
#include "triplematch/level/TMatchPruchaseBoostSystem.h"
#include "triplematch/TMatchGuideSubSystem.h"

void TMatchSystem::Enter(std::shared_ptr<FsmParamTMatch> enterParam) {
  _enterParam = std::move(enterParam);
  _entered = true;
  _subSystemManager->Init();
  if (_subSystemManager->AddGroup("Framework")) {
    _subSystemManager->AddSubSystem<TMatchEnvSystem>("Framework");
    _subSystemManager->AddSubSystem<TMatchItemSystem>("Framework");
    _subSystemManager->AddSubSystem<TMatchCollectorSystem>("Framework");
    _subSystemManager->AddSubSystem<TMatch::TMatchStateSystem>("Framework");
    _subSystemManager->AddSubSystem<TMatchBoosterSystem>("Framework");
    InitLevelController(_enterParam);
  }
  if (_subSystemManager->AddGroup("Gameplay")) {
    _subSystemManager->AddSubSystem<TMatchLevelBoostSystem>("Gameplay");
    _subSystemManager->AddSubSystem<TMatchGoldenHatterSystem>("Gameplay");
    _subSystemManager->AddSubSystem<TMatchPruchaseBoostSystem>("Gameplay");
  }
  if (LevelController) TMatchNormalLevelController::Instance()->Build(_enterParam);
  TMatch::Dispatch(TMatch::TMatchEventName::ENTER);
}

void TMatchSystem::InitLevelController(const std::shared_ptr<FsmParamTMatch>& enterParam) {
  auto* controller = TMatchNormalLevelController::Instance();
  controller->Init(enterParam);
  LevelController = controller;
}

void TMatchSystem::Update(float deltaTime) {
  ++updates;
  _subSystemManager->Update(deltaTime);
}

void TMatchSystem::LateUpdate(float deltaTime) {
  if (!LevelController || !TMatchItemSystem::HasInstance()) return;
  auto* items = TMatchItemSystem::Instance();
  if (!items->making) items->MeasurePileOnce();
  items->KeepItemsInBound(deltaTime);
}

void TMatchSystem::Exit() {
  if (!_entered) return;
  _entered = false;
  // After an entry that failed before its controller existed, only the members it built are released.
  if (!LevelController) {
    _subSystemManager->Release();
    return;
  }
  if (LevelController->LevelData() && LevelController->LevelData()->level == 1 && TMatchGuideSubSystem::HasInstance())
    TMatchGuideSubSystem::Instance()->ClearCacheFinishedGuide();
  TMatchNormalLevelController::Instance()->Release();
  _subSystemManager->Release();
  LevelController = nullptr;
  TMatch::Dispatch(TMatch::TMatchEventName::EXIT);
}
