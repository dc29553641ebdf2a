// Stand-in for the level controller: it keeps the entry parameter, an empty level record and the pause
// flag, and its build registers the five level states and asks for Prepare; no win or fail is decided.
#pragma once
#include <memory>

#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"
#include "triplematch/FsmParamTMatch.h"
#include "triplematch/TMatchLevelData.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchStateSystem.h"

struct TMatchLevelStateData {
  bool pause = false;  // a popup is open over the level
};

class TMatchLevelController {
 public:
  virtual ~TMatchLevelController() = default;
  std::shared_ptr<TMatchLevelData> LevelData;
  TMatchLevelStateData LevelStateData;
  std::shared_ptr<FsmParamTMatch> enterParam;
};

class TMatchNormalLevelController : public TMatchLevelController,
                                    public Framework::Singleton<TMatchNormalLevelController> {
 public:
  void Init(std::shared_ptr<FsmParamTMatch> param) {
    Framework::StandInCalls::Note("TMatchNormalLevelController.Init");
    enterParam = std::move(param);
    LevelData = std::make_shared<TMatchLevelData>();
    if (enterParam) LevelData->level = enterParam->level;
    LevelStateData = {};
  }
  void Build(const std::shared_ptr<FsmParamTMatch>& param) {
    Framework::StandInCalls::Note("TMatchNormalLevelController.Build");
    using TMatch::TMatchStateType;
    auto* states = TMatch::TMatchStateSystem::Instance();
    for (auto type : {TMatchStateType::Prepare, TMatchStateType::Create, TMatchStateType::Play,
                      TMatchStateType::Finish, TMatchStateType::Destory})
      states->RegisterState(type);
    auto prepare = std::make_shared<TMatch::TMatchPrepareStateParam>();
    prepare->fsmParamTMatch = param;
    TMatch::Dispatch(std::make_shared<TMatch::TMatchGameChangeStateEvent>(TMatchStateType::Prepare, prepare));
  }
  void Release() { Framework::StandInCalls::Note("TMatchNormalLevelController.Release"); }
};
