// The mode host: lives while the player is anywhere in the triple-match mode and holds its mode-wide sub-systems.
#pragma once
#include <memory>

#include "framework/core/Manager.h"
#include "framework/core/SubSystemManager.h"

class TMatchGlobalSystem : public Framework::Manager<TMatchGlobalSystem> {
 public:
  // Builds the host: the routine runner, then the tutorial system, the lobby task queue and the weekly challenge.
  void Enter();
  // Releases the members in reverse, then destroys the host's object: the next access builds a fresh host.
  void Exit();
  void Update() override;
  void OnApplicationPause(bool paused) override;

  Framework::SubSystemManager* subSystemManager() const { return _subSystemManager.get(); }

 private:
  std::unique_ptr<Framework::SubSystemManager> _subSystemManager = std::make_unique<Framework::SubSystemManager>();
};
