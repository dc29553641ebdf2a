// The ad module of the configuration hub; until the module parses its rows it is only started.
#pragma once
#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

namespace Quenlow::ConfigHub::Ad {
class AdConfigManager : public Framework::Singleton<AdConfigManager> {
 public:
  void Init() {
    Framework::StandInCalls::Note("AdConfigManager.Init");
    inited = true;
  }
  bool inited = false;
};
}  // namespace Quenlow::ConfigHub::Ad
