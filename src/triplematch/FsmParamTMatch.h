// The parameter records of the two triple-match scene modes.
#pragma once
#include <cstdint>
#include <memory>

#include "config/tables/TMatchConfigManager.h"
#include "framework/core/FSM.h"
#include "triplematch/TMatchLevelData.h"

class FsmParamTMatch : public Framework::FsmParam {
 public:
  int32_t level = 0;
  std::shared_ptr<const Quenlow::Config::TMatch::Layout> layoutCfg;  // the layout played; none spawns nothing
};

class FsmParamTMatchLobby : public Framework::FsmParam {
 public:
  std::shared_ptr<TMatchLevelData> lastMatchLevelData;  // the level just left, or none
};
