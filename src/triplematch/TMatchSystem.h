// The level host: lives for one triple-match level attempt and holds the level's sub-systems and controller.
#pragma once
#include <memory>

#include "framework/core/SubSystemManager.h"
#include "triplematch/FsmParamTMatch.h"
#include "triplematch/level/TMatchNormalLevelController.h"

class TMatchSystem {
 public:
  // The running level's controller; null outside a level.
  static inline TMatchLevelController* LevelController = nullptr;

  // Builds the host for the level of `enterParam`, then announces "TMATCH_GAME_ENTER".
  void Enter(std::shared_ptr<FsmParamTMatch> enterParam);
  void InitLevelController(const std::shared_ptr<FsmParamTMatch>& enterParam);
  void Update(float deltaTime);
  // Brings stray items back into the bounds and tilts the top wall once the pile exists.
  void LateUpdate(float deltaTime);
  // Releases the host, then announces "TMATCH_GAME_EXIT".
  void Exit();

  const std::shared_ptr<FsmParamTMatch>& enterParam() const { return _enterParam; }
  int updates = 0;  // frames ticked since Enter

 private:
  std::unique_ptr<Framework::SubSystemManager> _subSystemManager = std::make_unique<Framework::SubSystemManager>();
  std::shared_ptr<FsmParamTMatch> _enterParam;
  bool _entered = false;
};
