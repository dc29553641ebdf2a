// Stand-in for the ad module of the configuration hub: it is started and parses no rows.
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
