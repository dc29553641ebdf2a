// The level host: lives for one triple-match level attempt; its level sub-systems come with the mode.
#pragma once
#include <memory>

#include "triplematch/FsmParamTMatch.h"
#include "framework/core/SubSystemManager.h"

class TMatchSystem {
 public:
  // Builds the host for the level of `enterParam`, then announces "TMATCH_GAME_ENTER".
  void Enter(std::shared_ptr<FsmParamTMatch> enterParam);
  void Update(float deltaTime);
  void LateUpdate(float) {}
  // Releases the host, then announces "TMATCH_GAME_EXIT".
  void Exit();

  const std::shared_ptr<FsmParamTMatch>& enterParam() const { return _enterParam; }
  int updates = 0;  // frames ticked since Enter

 private:
  std::unique_ptr<Framework::SubSystemManager> _subSystemManager = std::make_unique<Framework::SubSystemManager>();
  std::shared_ptr<FsmParamTMatch> _enterParam;
};
