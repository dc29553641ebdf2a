// The lobby's task queue: the result steps and offers played on arriving in the lobby come with the lobby.
#pragma once
#include <memory>

#include "framework/core/SubSystem.h"
#include "triplematch/TMatchLevelData.h"

class TMatchLobbyTaskParam {
 public:
  std::shared_ptr<TMatchLevelData> MatchLevelData;  // the level just finished, or none
};

class TMatchLobbyTaskSystem : public Framework::GlobalSystem<TMatchLobbyTaskSystem>, public Framework::IInitable {
 public:
  void Init() override {}
  void Release() override { running = false; }
  // Starts the lobby tasks for the level result of `param`.
  void Star(const TMatchLobbyTaskParam& param) {
    lastParam = param;
    running = true;
  }
  // Stops the queued tasks.
  void BreakTaskList() { running = false; }

  TMatchLobbyTaskParam lastParam;
  bool running = false;
};
