// What the start-up tells the layers below: the framework's entry object learns which states are home and
// the triple-match ones, when a match-3 level is on and how a room is entered; the scene questions and
// requests of the windows are served by the scene state machine and the client manager.
#include <any>

#include "app/TarvelDataUtils.h"
#include "app/ClientMgr.h"
#include "app/GameStates.h"
#include "app/SceneFsm.h"
#include "app/TMatchGameStates.h"
#include "engine/core/Time.h"
#include "framework/core/Main.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/RoomManager.h"
#include "progress/activity/Configure.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "home/story/CGVideoManager.h"
#include "engine/core/Application.h"

namespace {

void EnterGame(Framework::Game& game, int32_t roomId, bool enterWithAnim, std::function<void()> callBack) {
  const float t = engine::Time::realtimeSinceStartup();
  int32_t room = roomId;
  if (!ResourceUpdateSubSystem::Instance()->IsResReady4Room(roomId)) {
    CommonUtils::LogError("Can't find a good room", false);
    room = 1;
  }
  RoomManager::Instance()->PrepareRoom(room, [&game, t, room, enterWithAnim, callBack] {
    if (Room* current = RoomManager::Instance()->CurrentInRoom()) current->CheckNodePartAlong();
    if (game.IsInHome()) {
      StateInHome::Instance()->enterRoom(room);
      if (callBack) callBack();
      CommonUtils::Log(TextFormat::Format("加载时长1： {0}", engine::Time::realtimeSinceStartup() - t), ColorOfLog::black);
    } else {
      Framework::Main::Game()->ChangeState(StateInHome::Instance(), enterWithAnim, callBack, false, std::any{});
      CommonUtils::Log(TextFormat::Format("加载时长2： {0}", engine::Time::realtimeSinceStartup() - t), ColorOfLog::black);
    }
  });
}

[[maybe_unused]] const bool kRegistered = [] {
  using State = const Framework::FSMState<Framework::Game>*;
  Framework::Game::RegisterStateHooks({
      [](State s) { return dynamic_cast<const StateInHome*>(s) != nullptr; },
      [](State s) { return dynamic_cast<const StateTMatchLobby*>(s) != nullptr; },
      [](State s) { return dynamic_cast<const StateTMatch*>(s) != nullptr; },
      [] { return SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::MatchGame; },
      &EnterGame,
  });
  Framework::SceneNavigator::Serve({
      [] { return static_cast<bool>(SceneFsm::mInstance); },
      [] { return SceneFsm::mInstance ? SceneFsm::mInstance->GetCurrSceneType() : SceneType::Non; },
      [](SceneType type) {
        if (auto* fsm = SceneFsm::mInstance.get()) fsm->ChangeScene(type);
      },
      [](std::shared_ptr<EnterWorldParm> parm, bool enterWorld) {
        ClientMgr::Instance()->BeforeEnterWorld(std::move(parm), enterWorld);
      },
      [] { TarvelDataUtils::Instance()->BackToLogin(); },
      [] { return ClientMgr::Instance()->EnterWorldParm; },
  });
  // The activity scheduler's restart of the game.
  Activity::Configure::ReloadGameHandler() = [] { TarvelDataUtils::Instance()->BackToLogin(); };
  CGVideoManager::SetShutdownHook([] { StateInHome::CGVideoPlay = true; });
  engine::Application::AddResetHook([] { StateInHome::CGVideoPlay = false; });
  return true;
}();

}  // namespace
