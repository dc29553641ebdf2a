// The single entry back to the home world; keeps the last transition's record and where it started.
#pragma once
#include <memory>
#include <string>

#include "app/EnterWorldParm.h"
#include "app/SceneFsm.h"
#include "framework/core/Manager.h"

class ClientMgr : public Framework::Singleton<ClientMgr> {
 public:
  int32_t CurrWorldId = 1;
  int32_t NextWorldId = 1;
  std::string TryIntAd;
  SceneType EnterScene = SceneType::Non;
  std::shared_ptr<EnterWorldParm> EnterWorldParm_;

  // Once per configuration load; nothing to do.
  void Init() {}
};
