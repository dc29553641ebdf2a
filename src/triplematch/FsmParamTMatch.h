// The parameter records of the two triple-match scene modes.
#pragma once
#include <any>
#include <cstdint>
#include <memory>

#include "framework/core/FSM.h"
#include "triplematch/TMatchLevelData.h"

class FsmParamTMatch : public Framework::FsmParam {
 public:
  int32_t level = 0;
  std::any layoutCfg;  // the level layout of the triple-match mode model
};

class FsmParamTMatchLobby : public Framework::FsmParam {
 public:
  std::shared_ptr<TMatchLevelData> lastMatchLevelData;  // the level just left, or none
};
