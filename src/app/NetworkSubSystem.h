// Whether the game uses the network; offline it looks again every few seconds until it comes up.
#pragma once
#include "engine/routines/Routine.h"
#include "framework/core/SubSystem.h"

class NetworkSubSystem : public Framework::GlobalSystem<NetworkSubSystem>, public Framework::IInitable {
 public:
  static constexpr float updateInterval = 3.0f;
  bool UseNetwork() const { return _useNetwork; }
  void Init() override;
  void Release() override {}

 private:
  engine::Routine WatchNetwork();
  bool _useNetwork = false;
};
