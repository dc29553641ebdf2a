// Entry, exit and frame steps of the triple-match lobby and level states.
#include "app/TMatchGameStates.h"

#include <string>

#include "app/SceneFsm.h"
#include "economy/ItemModel.h"
#include "economy/ResourceId.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/platform/Prefs.h"
#include "engine/routines/Wait.h"
#include "framework/utils/StackTrace.h"
#include "framework/core/EventEnum.h"
#include "framework/core/Main.h"
#include "framework/scene/PathManager.h"
#include "monetisation/AdLogicManager.h"
#include "monetisation/passes/TMBattlePass.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/audio/AudioManager.h"
#include "services/AudioManager.h"
#include "analytics/QLBI.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchGlobalSystem.h"
#include "triplematch/TMatchLobbySystem.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSceneRoutes.h"
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchMainModel.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/UISafeArea.h"
#include "framework/core/UINameConst.h"
#include "ui/triplematch/UITMatchMainController.h"
#include "economy/ItemBarModel.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "ui/triplematch/UIGuideController.h"
#include "ui/triplematch/UIItemTop.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/triplematch/UITMatchRootLevelButton.h"
#include "ui/windows/TMatchLayerBlockController.h"
#include "ui/triplematch/UISettlementFailController.h"
#include "ui/triplematch/UISettlementInsufficientSpaceController.h"
#include "ui/triplematch/UISettlementTimeoutController.h"
#include "ui/triplematch/UITMatchSuccessController.h"
#include "ui/triplematch/UITMatchTransitionController.h"
#include "ui/windows/UITransitionController.h"

namespace {
using Framework::FsmStateType;
using QuenlowSDK::DebugUtil;

// A null state matches no type, so a caller that negates the answer has to test for null itself,
// as both exits do with `next &&`.
bool Is(Framework::FSMState<Framework::Game>* state, FsmStateType type) { return state && state->Type() == type; }

// Looks at the first entry only, and the cast needs that exact type: an entry holding a shared_ptr
// to a base class of T, or a plain T, gives null just as an empty list does. Callers therefore
// have to cope with null.
template <typename T>
std::shared_ptr<T> FirstParam(const Framework::FsmParamList& params) {
  if (params.empty()) return nullptr;
  if (auto* p = std::any_cast<std::shared_ptr<T>>(&params[0])) return *p;
  return nullptr;
}

// The general transition window, when it is open.
UITransitionController* OpenTransition() {
  // An instance alone is not enough: the window manager must also list the window as open under
  // its path, otherwise callers get null and treat the transition as absent.
  auto* transition = UITransitionController::CurInstance();
  return transition && UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITransition) ? transition : nullptr;
}

// Both exits call this after dropping their own pointer to the mode's system, so that pointer can
// no longer keep assets in use when the unload runs.
void StopMusicAndUnload() {
  Quenlow::AudioManager::StopAllMusic();
  engine::Resources::UnloadUnusedAssets();
}

engine::GameObject* RootCanvas() { return UIRoot::HasInstance() ? UIRoot::Instance()->mRootCanvas.get() : nullptr; }

// The mode model's transitions go through the window manager, the transition windows and the scene machine.
[[maybe_unused]] const bool kRoutesServed = [] {
  // This runs during static initialisation, so it only stores callbacks. The managers are looked
  // up when a route is called, not here.
  auto& routes = TMatchSceneRoutes::Served();
  routes.saveExistWindows = [] { UIManager::Instance()->SaveExistWindows(); };
  routes.showTransition = [](std::function<void()> start) { UITransitionController::Show(std::move(start)); };
  routes.showTMatchTransition = [](std::function<void()> finish) { UITMatchTransitionController::Open(std::move(finish)); };
  routes.changeScene = [](SceneType type, std::any param) {
    // The parameter travels as the first entry of the list, the place FirstParam reads.
    if (SceneFsm::mInstance)
      SceneFsm::mInstance->ChangeScene(type, {std::move(param)});
    else
      DebugUtil::LogError("TMatchModel: no scene state machine to change to {0}", SceneTypeName(type));
  };
  routes.rootCanvas = &RootCanvas;
  routes.fixEnvSafeArea = [] {
    // Each step may come up empty (no UI root, no EnvGroup child, no safe area on it), and then
    // nothing is adjusted.
    auto* canvas = RootCanvas();
    auto* env = canvas ? canvas->transform()->Find("EnvGroup") : nullptr;
    if (auto* area = env ? env->gameObject()->GetComponent<UITMatchSafeArea>().get() : nullptr) area->FixSafeArea();
  };
  return true;
}();

// The level controller's outcome windows.
[[maybe_unused]] const bool kLevelWindowsServed = [] {
  auto& windows = TMatchLevelWindows::Served();
  // The result tells the caller whether a revive window is up: false means there is no offer or
  // the window did not open. The player's answer comes later, through handleClick.
  windows.openRevive = [](uint32_t reason, std::function<void(bool)> handleClick) {
    // Without a revive row there is no offer: the level fails at once.
    if (!TMatchSettlementModel::GetRevive(static_cast<int32_t>(reason), TMatchSettlementModel::RetainPurchaseCnt()))
      return false;
    // Reason 1 picks the timeout window and every other value the insufficient-space one, so a new
    // reason lands there unless it gets its own branch here and below.
    const std::string& path = reason == 1 ? UISettlementTimeoutController::Path : UISettlementInsufficientSpaceController::Path;
    // A second request while the window is open counts as served, but its handleClick is dropped:
    // the open window is not given the new callback.
    if (auto* open = UIManager::Instance()->GetOpenedWindowByPath(path); open && open->IsWindowOpened()) return true;
    if (reason == 1) {
      auto data = std::make_shared<UitMatchTimeOutViewParam>();
      data->handleClick = std::move(handleClick);
      return UISettlementTimeoutController::Open(data) != nullptr;
    }
    auto data = std::make_shared<UitMatchSpaceOutViewParam>();
    data->handleClick = std::move(handleClick);
    return UISettlementInsufficientSpaceController::Open(data) != nullptr;
  };
  windows.closeRevives = [] {
    // The caller does not say which window was offered, so both paths are tried; one that is not
    // open is skipped.
    for (const auto* path : {&UISettlementTimeoutController::Path, &UISettlementInsufficientSpaceController::Path})
      if (auto* open = UIManager::Instance()->GetOpenedWindowByPath(*path); open && open->IsWindowOpened())
        open->CloseWindowWithinUIMgr(true);
  };
  windows.openSuccess = [] { UITMatchSuccessController::Open(); };
  windows.openFail = [](uint32_t failReason) { UISettlementFailController::Open(failReason); };
  windows.hasPopup = [] { return UIManager::HasInstance() && UIManager::Instance()->HasPopup(); };
  return true;
}();

// The lobby queue's block window, play button and pass pop-up, the guide window and the currency bar.
[[maybe_unused]] const bool kLobbyServed = [] {
  auto& tasks = TMatchLobbyTaskSystem::Served();
  tasks.openTouchBlock = [] { TMatchLayerBlockController::Open(); };
  tasks.closeTouchBlock = [] {
    if (UIManager::HasInstance()) UIManager::Instance()->CloseWindow(UINameConst::UITMatchLayerBlock, true);
  };
  tasks.tryShowGoldenHatterView = [] {
    // With no UI manager, no open lobby window or no level button the answer is false, the same as
    // when there was nothing to show.
    auto* root = UIManager::HasInstance() ? UIManager::Instance()->GetOpenedWindow<UITMatchRootController>() : nullptr;
    return root && root->IsWindowOpened() && root->LevelButtonView && root->LevelButtonView->TryShowGoldenHatterView();
  };
  tasks.checkRemoveAdsAutoOpen = [] { return RemoveAds::Model::Instance()->CheckTMAutoOpen(); };
  tasks.tryOpenRechargeGiftPack = [] { return Activity::TMRechargeGiftPack::Model::Instance()->TryToOpenPopup(); };
  // The pass's daily purchase pop-up, last of the queue.
  tasks.tryOpenBuyGoldenTicket = [] { return TMBattlePass::Model::Instance()->TryToOpenBuyGoldenTicket(); };
  auto& guide = TMatchGuideSubSystem::Served();
  guide.open = [](const TMatchGuideSubSystem::Guide& config) { UIGuideController::Open(config); };
  guide.close = [] { UIGuideController::Close(); };
  guide.isOpen = [] { return UIGuideController::Get() != nullptr; };
  ItemBarModel::OpenItemTop = [] { UIItemTop::Open(); };
  return true;
}();

// The last level's stored result, when it is the level just before the current main level.
std::shared_ptr<TMatchLevelData> StoredResultOfLastLevel() {
  std::string text = engine::Prefs::GetString(TMatchLevelData::kResultKey);
  if (text.empty()) return nullptr;
  auto data = TMatchLevelData::Parse(text, std::string("stored setting ") + TMatchLevelData::kResultKey);
  // The stored level must be exactly one behind: with main level 42, a result for level 41 is
  // returned, while one for 40 or for 42 itself gives null. Widening to 64 bits keeps the addition
  // from overflowing at the largest level.
  if (!data || int64_t{data->level} + 1 != TMatchModel::Instance()->GetMainLevel()) return nullptr;
  return data;
}
}  // namespace

void StateTMatchLobby::PlayBGMusic() {
  // When the clip fails to load, no play call is made and whatever music is running is left alone.
  // The level state plays its music through this method too.
  auto clip = Quenlow::AudioManager::LoadClip(PathManager::BGMPath);
  if (clip) QuenlowSDK::Audio::AudioManager::PlayMusic(std::move(clip), 1.0f, true, true);
}

void StateTMatchLobby::Enter(Framework::Game& entity, std::function<void()>, const Framework::FsmParamList& params) {
  // Enter returns with the entry still pending. The handle is kept so that Exit can cancel it.
  entering_ = engine::RoutineRunner::Start(EnterRoutine(&entity, params));
}

// The parameters are taken by value because the routine outlives the caller's reference; the copy
// lives as long as the routine does. `entity` is only a pointer and must stay valid across the
// wait.
engine::Routine StateTMatchLobby::EnterRoutine(Framework::Game* entity, Framework::FsmParamList params) {
  DebugUtil::Log("FSM---->StateTMatchLobby->Enter");
  co_await engine::WaitForSeconds{0.1f};
  QuenlowSDK::Asset::ResourcesManager::Instance()->LoadSpriteAtlasVariant("TMatchCommon");
  fsmParamTMatchLobby = FirstParam<FsmParamTMatchLobby>(params);
  tMatchLobbySystem = TMatchLobbySystem::CreateTMatchLobbySystem();
  tMatchLobbySystem->Enter();
  // Coming from the level, the mode's shared host is still entered, because StateTMatch::Exit
  // leaves it running when the lobby is next. Entering it again here would unbalance the pair.
  bool fromLevel = Is(entity->GetPreviousState(), FsmStateType::TripleMatch);
  if (!fromLevel) {
    TMatchGlobalSystem::Instance()->Enter();
    WeeklyChallengeSystem::Instance()->InitModel();
    // DelayHideTransition stops waiting once this flag is set. Left over from an earlier visit, it
    // would cut the next wait down to a single frame.
    TMatchModel::Instance()->IsTMatchLeave = false;
    // A stored result replaces the one in the parameter only when arriving from outside the mode;
    // after a level the parameter keeps what it came with. Without a parameter the stored result
    // is not used.
    auto last = StoredResultOfLastLevel();
    if (last && fsmParamTMatchLobby) fsmParamTMatchLobby->lastMatchLevelData = last;
  }
  PlayBGMusic();
  UITMatchRootController::Open();
  UITMatchTransitionController::Hide([] {});
  // The covers are lifted only after the lobby window has been opened. Either the general
  // transition is up and closes itself, or the loading screen is hidden instead.
  if (auto* transition = OpenTransition())
    transition->TryClose(nullptr);
  else
    UIManager::Instance()->HideLoading();
  auto* ads = AdLogicManager::Instance();
  if (fromLevel && ads->ShouldShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish, true))
    ads->TryShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish);
  TMatchLobbyTaskParam taskParam;
  if (fsmParamTMatchLobby) taskParam.MatchLevelData = fsmParamTMatchLobby->lastMatchLevelData;
  // Started last because queue steps rely on the lobby being up: tryShowGoldenHatterView, for one,
  // gives false until the root window is open. MatchLevelData stays unset when the lobby came
  // without a parameter.
  TMatchLobbyTaskSystem::Instance()->Star(taskParam);
  DebugUtil::Log("FSM---->StateTMatchLobby->EnterFinish");
}

void StateTMatchLobby::Exit(Framework::Game& entity) {
  DebugUtil::Log("FSM---->StateTMatchLobby->Exit");
  // A lobby left before its delayed entry ran must not enter the mode afterwards.
  if (entering_.IsRunning()) engine::RoutineRunner::Stop(entering_);
  // Mind the similar names: GetPreviewState is used here for the state about to be entered,
  // GetPreviousState in the entry for the one that was left.
  auto* next = entity.GetPreviewState();
  // An unknown next state does not count as leaving, so the host stays entered. Lobby to lobby
  // does count, which fits EnterRoutine: it enters the host again whenever the previous state was
  // not the level.
  bool leavesMode = next && !Is(next, FsmStateType::TripleMatch);
  if (leavesMode) TMatchGlobalSystem::Instance()->Exit();
  if (tMatchLobbySystem) tMatchLobbySystem->Exit(false);
  tMatchLobbySystem = nullptr;
  StopMusicAndUnload();
  if (leavesMode) {
    // Stopping the earlier routine leaves one timer at a time, so an old one cannot close the new
    // transition early.
    if (delayHide_) engine::RoutineRunner::Stop(delayHide_);
    delayHide_ = engine::RoutineRunner::Start(DelayHideTransition(kHideCheckTime));
  }
  DebugUtil::Log("FSM---->StateTMatchLobby->ExitFinish");
}

engine::Routine StateTMatchLobby::DelayHideTransition(float checkTime) {
  DebugUtil::Log("StateTMatchLobby DelayHideTransition {0}\n{1}", checkTime, Framework::CurrentStackTrace());
  float start = engine::Time::time();
  // At least one frame passes before the flag is looked at, even if it is already set. After that
  // the wait ends at the first frame where the flag is set or checkTime has passed: with 10
  // seconds, a flag set after 2 closes the transition about then.
  co_await engine::NextFrame{};
  while (engine::Time::time() - start < checkTime && !TMatchModel::Instance()->IsTMatchLeave)
    co_await engine::NextFrame{};
  DebugUtil::Log("StateTMatchLobby DelayHideTransition done after {0} s", engine::Time::time() - start);
  // The transition may have gone during the wait, so it is looked up again rather than held.
  if (auto* transition = OpenTransition()) transition->TryClose(nullptr);
}

// The listener is built once and kept as a member, so Enter and Exit hand the dispatcher the same
// object. It captures `this`, so the state must outlive the registration.
StateTMatch::StateTMatch()
    : tryAgain_([this](Framework::BaseEvent& evt) { OnTryAgainEvt(evt); }) {}

void StateTMatch::Enter(Framework::Game&, std::function<void()> onChangeSuccess, const Framework::FsmParamList& params) {
  fsmParamTMatch = FirstParam<FsmParamTMatch>(params);
  UITMatchMainController::Open();
  // A new system is made on each entry, so a replay does not carry over the previous run's system
  // object.
  tMatchSystem = std::make_shared<TMatchSystem>();
  tMatchSystem->Enter(fsmParamTMatch);
  UITMatchTransitionController::Hide([] {});
  Framework::EventDispatcher::Instance()->AddEventListener(EventEnum::TMATCH_GAME_TRY_AGAIN, tryAgain_);
  PlayBGMusic();
  auto* model = TMatchModel::Instance();
  // Level 1 and an entry without a parameter stay silent; the sound starts with level 2.
  if (fsmParamTMatch && fsmParamTMatch->level > 1) model->PlaySound("Yx_Level_item", false);
  auto* record = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
  auto* items = ItemModel::Instance();
  auto flag = [](bool set) { return std::string(set ? "true" : "false"); };
  // A booster is reported as used if it was chosen for the level or is currently unlimited:
  // UseClock false with an unlimited Clock still sends "true".
  QLBI::SendGameEvent(GameEventType::GameEventMatchEnterGame, std::to_string(model->GetMainLevel()),
                      flag(record->LevelBoost().UseLighting() ||
                           items->IsUnlimitedItem(static_cast<int32_t>(ResourceId::Lighting))),
                      flag(record->LevelBoost().UseClock() ||
                           items->IsUnlimitedItem(static_cast<int32_t>(ResourceId::Clock))),
                      std::to_string(record->MainLevelFailCnt()));
  // Called last, so the caller hears of success once the level is entered. The test is needed
  // because calling an empty std::function throws.
  if (onChangeSuccess) onChangeSuccess();
}

void StateTMatch::Update(Framework::Game&, float deltaTime) { Update(deltaTime); }

void StateTMatch::Update(float deltaTime) {
  // Outside the span from Enter to Exit there is no system, and a frame step does nothing.
  if (!tMatchSystem) return;
  tMatchSystem->Update(deltaTime);  // the countdown among the level's logic frames
  // The late step runs in the same call with the same delta, after the system's logic. It tests
  // the pointer for itself, as it can also be called directly.
  LateUpdate(deltaTime);
}

void StateTMatch::LateUpdate(float deltaTime) {
  if (tMatchSystem) tMatchSystem->LateUpdate(deltaTime);
}

void StateTMatch::Exit(Framework::Game& entity) {
  // The HUD is closed while the level's system still exists; the system is exited and released
  // next.
  if (auto* hud = TMatchMainModel::Opened()) hud->Close();
  if (tMatchSystem) tMatchSystem->Exit();
  tMatchSystem = nullptr;
  auto* next = entity.GetPreviewState();
  // The host stays entered for the lobby and also for another level. A replay goes from level to
  // level, and this state's Enter never enters the host, so leaving it here would run the new
  // level without it.
  if (next && !Is(next, FsmStateType::TripleMatchLobby) && !Is(next, FsmStateType::TripleMatch))
    TMatchGlobalSystem::Instance()->Exit();
  StopMusicAndUnload();
  // Left registered, the state would still answer a try-again event after the level is gone and
  // reload the level scene.
  Framework::EventDispatcher::Instance()->RemoveEventListener(EventEnum::TMATCH_GAME_TRY_AGAIN, tryAgain_);
}

void StateTMatch::OnTryAgainEvt(Framework::BaseEvent&) {
  // The open windows are recorded before the transition window is opened, so it is not among them.
  UIManager::Instance()->SaveExistWindows();
  // The callback holds its own reference to the parameter instead of `this`, so the replay gets
  // the parameter of the level that asked for it, even if the member changes before the callback
  // runs.
  auto param = fsmParamTMatch;
  UITMatchTransitionController::Open([param] {
    if (SceneFsm::mInstance) SceneFsm::mInstance->ChangeScene(SceneType::TMGame, {std::any(param)});
  });
}
