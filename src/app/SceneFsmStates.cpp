// Enter and exit steps of the scene modes.
#include "app/SceneFsmStates.h"

#include "framework/scene/EnterWorldParm.h"
#include "triplematch/FsmParamTMatch.h"
#include "app/GameStates.h"
#include "app/TMatchGameStates.h"
#include "app/LoadingController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/routines/Tween.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/Main.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "progress/ActivitySubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/SoundSubSystem.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "ui/CameraManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/match3/MatchTopUI.h"
#include "ui/match3/UIMatchGameMainController.h"
#include "ui/windows/UITransitionController.h"

namespace {

// Carries out what each scene mode does on arrival and departure. Loading puts up a cover, loads
// its scene and passes the parameters to the scene's controller; the other modes open their
// windows or scene and take the cover down where one is up. Enter steps read the previous scene
// type from the machine to learn which cover to expect. The three play modes share LeavePlay for
// cleaning up, and the match lobby and match game take their typed parameter from the first entry
// of the list.
template <typename T>
std::shared_ptr<T> FirstParam(const FsmObjs& objs) {
  if (objs.empty()) return nullptr;
  if (auto* p = std::any_cast<std::shared_ptr<T>>(&objs[0])) return *p;
  return nullptr;
}

void LoadAtOnce(const char* scene) { engine::SceneManager::LoadScene(scene); }

}  // namespace

void SceneFsmLoading::Enter(const FsmObjs& objs) {
  CommonUtils::Log("Loading Fsm", ColorOfLog::black);
  bool middle = false;
  // The second entry is optional. A short list, another type or a null pointer all lead to the
  // plain loading screen.
  if (objs.size() > 1)
    if (auto* parm = std::any_cast<std::shared_ptr<EnterWorldParm>>(&objs[1]); parm && *parm)
      middle = (*parm)->UseMiddleTransition;
  if (middle) {
    // The state belongs to the machine, so this weak handle also tells the callback whether its
    // own captured state still exists.
    engine::Ref<SceneFsm> owner(mTarget);
    UITransitionController::Show([this, owner, objs] {
      if (owner) LoadAfterScreen(objs);
    });
    // With the transition window open, its callback does the loading. If it did not open, the
    // ordinary loading screen takes over below.
    if (UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITransition)) return;
  }
  UIManager::Instance()->ShowLoading();
  LoadAfterScreen(objs);
}

void SceneFsmLoading::LoadAfterScreen(FsmObjs objs) {
  // The cache is emptied before the new scene loads, so what that scene brings in is not thrown
  // away with the old assets.
  QuenlowSDK::Asset::ResourcesManager::Instance()->UnLoadAllCache();
  LoadAtOnce(LoadingController::SceneNameOf(SceneType::Loading));
  mTarget->StartCoroutine(LoadScene(std::move(objs)));
}

// The scene is already in place (loaded at once above); a second background copy would replace the
// controller that was handed the parameters, so this routine only hands them over, one frame later.
engine::Routine SceneFsmLoading::LoadScene(FsmObjs objs) {
  // A second call during the one-frame wait returns here, and its parameters are not handed over.
  if (m_IsLoading) {
    QuenlowSDK::DebugUtil::Log("SceneFsmLoading:LoadScene  other loading is in progress!");
    co_return;
  }
  m_IsLoading = true;
  QuenlowSDK::DebugUtil::Log("SceneFsmLoading:LoadScene  1 ");
  QuenlowSDK::DebugUtil::Log("SceneFsmLoading:LoadScene  2 ");
  // Gives the freshly loaded scene a frame before its controller is searched for by object name.
  co_await engine::NextFrame{};
  QuenlowSDK::DebugUtil::Log("SceneFsmLoading:LoadScene  3 ");
  engine::GameObject* ctr = engine::GameObject::Find("LoadingCtr").get();
  // A missing object and a missing component both end as null, and both are reported by the same
  // error below.
  LoadingController* controller = ctr ? ctr->GetComponent<LoadingController>().get() : nullptr;
  QuenlowSDK::DebugUtil::Log("SceneFsmLoading:LoadScene  4 ");
  if (controller)
    controller->SetThroughParm(objs);
  else
    QuenlowSDK::DebugUtil::LogError("SceneFsmLoading: no LoadingCtr with its LoadingController in {0}",
                                    LoadingController::SceneNameOf(SceneType::Loading));
  QuenlowSDK::DebugUtil::Log("SceneFsmLoading:LoadScene  5 ");
  QuenlowSDK::DebugUtil::Log("SceneFsmLoading:LoadScene  6 ");
  QuenlowSDK::DebugUtil::Log("SceneFsmLoading:LoadScene  7 ");
  // Cleared on the error path too, so a failed search does not block the next loading.
  m_IsLoading = false;
}

void SceneFsmLogin::Enter(const FsmObjs&) {
  // Old windows are closed while the loading screen still covers them; the login window opens
  // last.
  UIManager::Instance()->CloseAllWindows(true);
  UIManager::Instance()->HideLoading();
  UIManager::Instance()->OpenHomeWindow("Home/Login");
}

void SceneFsmLogin::Exit() {
  // The loading screen goes up before the windows are cleared, so the player does not see them
  // vanish.
  UIManager::Instance()->ShowLoading();
  UIManager::Instance()->ClearAllWindows();
}

void SceneFsmHome::Enter(const FsmObjs&) {
  CommonUtils::Log("进入 SceneFsmHome", ColorOfLog::black);
  auto* activity = ActivitySubSystem::Instance();
  // Home can be entered many times in a run, but the activities are set up only once.
  if (!activity->IsInited()) activity->Init();
  int32_t roomId = RoomManager::Instance()->GetCurrentUnlockedRoomId();
  // No activity has a room of its own, so a recorded one is forgotten and the player enters the unlocked room.
  m_ReturnActivity = ActivityNone;
  if (auto* game = Framework::Main::Game())
    game->EnterGame(roomId, false, [] {
      // Two covers are possible here: an open transition is asked to close itself, otherwise the
      // loading screen is hidden. This waits for the callback so that the room is not uncovered
      // early.
      auto* transition = UITransitionController::CurInstance();
      if (transition && UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITransition))
        transition->TryClose(nullptr);
      else
        UIManager::Instance()->HideLoading();
    });
}

void SceneFsmHome::GetHomeTexture() { Framework::CameraManager::SaveRoom2Tex(); }

void SceneFsmHome::Exit() {
  CommonUtils::Log("离开房间主界面", ColorOfLog::black);
  // The picture has to be taken before ExitGame and the atlas unloading below, while the room can
  // still be drawn.
  GetHomeTexture();
  if (auto* game = Framework::Main::Game()) game->ExitGame();
  engine::Tween::KillAll(false);
  UIManager::Instance()->RemoveSavedWindows();
  auto* tables = HomeDataConfigManager::Instance();
  auto* resources = QuenlowSDK::Asset::ResourcesManager::Instance();
  for (const auto& name : resources->GetAllCachedAtlasName())
    if (tables->IsHomeSpriteAtlas(name) || name.find("UIDecorationMainAtlas") != std::string::npos)
      resources->UnloadSpriteAtlasImmediateVariant(name);
}

// Shared exit of the play modes. The text is matched anywhere in an atlas name, so one call can
// unload several atlases.
void SceneFsmPlayBase::LeavePlay(const std::string& atlasPart) {
  engine::Tween::KillAll(true);
  UIManager::Instance()->RemoveSavedWindows();
  // Undoes the multi-touch that each play mode switches on in its Enter.
  engine::Input::SetMultiTouchEnabled(false);
  SoundSubSystem::Instance()->Clear();
  auto* resources = QuenlowSDK::Asset::ResourcesManager::Instance();
  for (const auto& name : resources->GetAllCachedAtlasName())
    if (name.find(atlasPart) != std::string::npos) resources->UnloadSpriteAtlasImmediateVariant(name);
}

// The in-level window opens first and survives the scene load; the scene's top bar is placed with the scene.
void SceneFsmGame::Enter(const FsmObjs&) {
  MarkEntered();
  auto* window = dynamic_cast<UIMatchGameMainController*>(UIManager::Instance()->OpenWindow(UINameConst::UIGameMain));
  const bool fromLoading = mTarget->GetPreSceneType() == SceneType::Loading;
  // The bottom part stays hidden behind the loading screen and is shown again two frames later,
  // just before Init.
  if (window && fromLoading) window->ShowBottom(false);
  LoadAtOnce(LoadingController::SceneNameOf(SceneType::MatchGame));
  MatchTopUI::CreateInScene();
  engine::Input::SetMultiTouchEnabled(true);
  // Init may run after a delay, and the window could be closed by then; the weak handle turns that
  // case into no call.
  engine::Ref<UIMatchGameMainController> ref(window);
  auto init = [ref] {
    if (ref) ref->Init();
  };
  if (mTarget->GetPreSceneType() == SceneType::Home) {
    if (auto* transition = UITransitionController::CurInstance())
      transition->TryClose(init);
    else
      init();
  } else if (fromLoading) {
    Framework::CoroutineManager::Instance()->StartCoroutine(CommonUtils::DelayWorkFrame(2, [ref] {
      // The loading screen is hidden whether or not the window still exists, so a lost window does
      // not leave the player behind it.
      UIManager::Instance()->HideLoading();
      if (ref) {
        ref->ShowBottom(true);
        ref->Init();
      }
    }));
  } else {
    init();
  }
  // Runs straight away on every path and does not wait for a delayed Init.
  Quenlow::AudioManager::PlayMusic("BGM_Level_1", true);
}

void SceneFsmGame::Exit() {
  // The window is closed before LeavePlay unloads the tile atlases.
  UIManager::Instance()->CloseWindow(UINameConst::UIGameMain, true);
  LeavePlay("UITileAtlas");
}

void SceneFsmTMLobby::Enter(const FsmObjs& objs) {
  MarkEntered();
  // Null when the list is empty or its first entry has another type; the null is then passed on to
  // the lobby state as it is.
  CurFsmParamTMatch = FirstParam<FsmParamTMatchLobby>(objs);
  LoadAtOnce("TMatchLobby");
  engine::Input::SetMultiTouchEnabled(true);
  Quenlow::AudioManager::PlayMusic("BGM_Level_1", true);
  // The game state changes only after the scene is loaded. The parameter travels inside std::any,
  // so the receiver must cast to exactly the declared pointer type of CurFsmParamTMatch.
  if (auto* game = Framework::Main::Game())
    game->ChangeState(StateTMatchLobby::Instance(), true, nullptr, false, std::any(CurFsmParamTMatch));
}

void SceneFsmTMLobby::Exit() {
  // Asks for an existing instance first, so leaving does not create the task system just to stop
  // it.
  if (TMatchLobbyTaskSystem::HasInstance()) TMatchLobbyTaskSystem::Instance()->BreakTaskList();
  LeavePlay("UITileAtlas");
}

void SceneFsmTMGame::Enter(const FsmObjs& objs) {
  MarkEntered();
  CurFsmParamTMatch = FirstParam<FsmParamTMatch>(objs);
  LoadAtOnce("TMatchGame");
  engine::Input::SetMultiTouchEnabled(true);
  Quenlow::AudioManager::PlayMusic("BGM_Level_1", true);
}

// Unloads the atlases named after TMatchCommon, where the two other play modes unload the tile
// atlases.
void SceneFsmTMGame::Exit() { LeavePlay("TMatchCommon"); }
