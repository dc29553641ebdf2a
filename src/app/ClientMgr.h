// The single entry back to the home world: from a level, the triple-match lobby or level, or home itself.
// Keeps the last transition's record and the scene it started from, which the home states read after it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/scene/EnterWorldParm.h"
#include "app/SceneFsm.h"
#include "framework/core/Manager.h"

class ClientMgr : public Framework::Singleton<ClientMgr> {
 public:
  int32_t CurrWorldId = 1;
  int32_t NextWorldId = 1;
  std::string TryIntAd;
  // The record of the last transition (none until the first) and the scene it started from.
  std::shared_ptr<::EnterWorldParm> EnterWorldParm;
  SceneType EnterScene = SceneType::Non;

  // Once per configuration load; nothing to do.
  void Init() {}
  // Starts a transition under the scene-transition window; `enterWorld` does not change what it does.
  void BeforeEnterWorld(std::shared_ptr<::EnterWorldParm> parm, bool enterWorld = true);
  // Straight into the next match-3 level through the loading state.
  void GoNextLevelDirectly(std::shared_ptr<::EnterWorldParm> parm);

 private:
  std::function<void()> ChooseStep(SceneType from, const std::shared_ptr<::EnterWorldParm>& parm);
};
