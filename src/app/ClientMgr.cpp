// Mode transitions.
#include "app/ClientMgr.h"

#include "engine/core/Scene.h"
#include "framework/core/Main.h"
#include "match3/level/CommonUtilsLevel.h"
#include "home/RoomManager.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/windows/UITransitionController.h"

namespace {

// Carries the game from its current scene back to the home world, or straight on to the next
// level. BeforeEnterWorld completes the record, notes the scene it starts from, and hands the step
// built by ChooseStep to the transition window, or runs it itself when that window did not open.
// GoNextLevelDirectly skips both the window and the step and goes through the loading state.
void CloseTransition() {
  if (auto* transition = UITransitionController::CurInstance()) transition->TryClose(nullptr);
}

}  // namespace

// Only builds the step; scene loading waits until the step is called. Saving the open windows is
// the exception: it happens here, before the transition window is shown.
std::function<void()> ClientMgr::ChooseStep(SceneType from, const std::shared_ptr<::EnterWorldParm>& parm) {
  // Captures by value, since the returned step outlives this call.
  auto toScene = [parm](const char* scene, SceneType type) {
    return [parm, scene, type] {
      engine::SceneManager::LoadScene(scene);
      if (SceneFsm::mInstance) SceneFsm::mInstance->ChangeScene(type, FsmObjs{parm});
    };
  };
  switch (from) {
    case SceneType::TMGame:
      UIManager::Instance()->SaveExistWindows();
      return toScene("TMatchLobby", SceneType::TMLobby);
    case SceneType::TMLobby: {
      // The lobby set the root canvas up for its own screen; home wants its own scaling back.
      UIManager::Instance()->SaveExistWindows();
      auto home = toScene("DecorationStart", SceneType::Home);
      return [home] {
        TMatchModel::Instance()->SetOrientationLandspaceResolution();
        home();
      };
    }
    case SceneType::MatchGame:
      UIManager::Instance()->SaveExistWindows();
      return toScene("DecorationStart", SceneType::Home);
    default: {
      // Reloaded in place: the room on screen unless the record names one.
      int32_t room = parm->DestRoomID;
      // -1 means no room was named: DestRoomID 5 enters room 5, while -1 takes the shown room's
      // id, or the current unlocked room when none is found.
      if (room == -1) {
        Room* shown = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
        room = shown ? shown->Id() : RoomManager::Instance()->GetCurrentUnlockedRoomId();
      }
      return [room] {
        if (auto* game = Framework::Main::Game())
          game->EnterGame(room, true, [] {
            // Either screen may be absent, so each is checked. The transition closes last, once
            // the refreshed screens are ready beneath it.
            if (auto* deco = UIDecorationMainController::Instance.get()) deco->UpdateBubbles();
            if (auto* main = UIMainGroupController::Instance.get()) main->RefreshUI();
            CloseTransition();
          });
      };
    }
  }
}

void ClientMgr::BeforeEnterWorld(std::shared_ptr<::EnterWorldParm> parm, bool) {
  if (!parm) parm = std::make_shared<::EnterWorldParm>();
  EnterWorldParm = parm;
  // Writes into the caller's own record: with CurrWorldId 1, a WorldId of -1 becomes 1, and so
  // does NextWorldId.
  if (parm->WorldId == -1) parm->WorldId = CurrWorldId;
  NextWorldId = parm->WorldId;
  TryIntAd = parm->IntPos;
  // Must be read before the step runs, because the step changes the scene.
  EnterScene = SceneFsm::mInstance ? SceneFsm::mInstance->GetCurrSceneType() : SceneType::Non;
  auto step = ChooseStep(EnterScene, parm);
  UITransitionController::Show(step, "", false);
  // Without its window the transition would never start: it goes ahead uncovered.
  if (!UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITransition)) {
    QuenlowSDK::DebugUtil::LogWarning("ClientMgr.BeforeEnterWorld: no transition window; going on without it");
    step();
  }
}

// Leaves EnterScene and NextWorldId untouched.
void ClientMgr::GoNextLevelDirectly(std::shared_ptr<::EnterWorldParm> parm) {
  EnterWorldParm = parm;
  CommonUtils::FillNextGameLevel(true);
  UIManager::Instance()->SaveExistWindows();
  if (SceneFsm::mInstance) SceneFsm::mInstance->ChangeScene(SceneType::Loading, FsmObjs{SceneType::MatchGame, parm});
}
