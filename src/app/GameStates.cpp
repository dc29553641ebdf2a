// The home state's entry and its chain of home checks; the login state's close of the home screen.
#include "app/GameStates.h"

#include <algorithm>
#include <utility>

#include "app/ClientMgr.h"
#include "app/PreloadSubSystem.h"
#include "app/QualitySubSystem.h"
#include "economy/UserData.h"
#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "economy/mail/MailModel.h"
#include "economy/ResourceId.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UINodePurcharsePanel.h"
#include "app/UIInterface.h"
#include "ui/currency/UICurrencyGroupWindow.h"
#include "ui/homefly/UIRewardFlyController.h"
#include "ui/match3/UIGameBeginController.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/routines/Wait.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsTime.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "home/story/StorySubSystem.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/StrategySubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
#include "progress/activity/Model.h"
#include "progress/ActivitySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "services/RateUsModel.h"
#include "services/SocialSubSystem.h"
#include "services/AudioManager.h"
#include "storage/records/StorageTarv.h"
#include "triplematch/HVResultExecuteEvent.h"
#include "triplematch/TMatchModel.h"
#include "ui/UIManager.h"
#include "ui/windows/NoticeController.h"
#include "framework/core/UINameConst.h"

namespace {
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;

bool SaveLoaded() {
  return Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->Inited();
}

bool FromLevel() { return ClientMgr::Instance()->EnterScene == SceneType::MatchGame; }

}  // namespace

void StateLogin::Enter(Framework::Game&, std::function<void()> onChangeSuccess, const Framework::FsmParamList&) {
  if (Framework::Manager<UIManager>::HasInstance()) {
    UIManager::Instance()->CloseWindow("Home/UIMainGroup", true);
    UIManager::Instance()->CloseWindow("Home/UICurrencyGroup", true);
  }
  if (onChangeSuccess) onChangeSuccess();
}

StateInHome::StateInHome() {
  checks_ = {
      {"CheckMissionChain", [this] { return CheckMissionChain(); }},
      {"", [this] { return CheckBattlePass(); }},  // home battle pass result: its answer stops nothing
      {"CheckBattlePassGuide", [this] { return CheckBattlePassGuide(); }},
      {"CheckTMEntranckGuide", [this] { return CheckTMEntranckGuide(); }},
      {"RewardMail", [this] { return CheckRewardMail(); }},
      {"CheckRVShop", [this] { return CheckRVShop(); }, true},
      {"BundlePopup", [this] { return CheckBundlePopup(); }, true},
  };
  // The state lives as long as the process; a reset engine is a new run, which has told nothing yet.
  engine::Application::AddResetHook([this] {
    doCheck = true;
    lastEnteredRoom = 0;
    toldUnreadableRoom_ = 0;
    checksPutOff_ = false;
  });
}

void StateInHome::Enter(Framework::Game&, std::function<void()> onChangeSuccess, const Framework::FsmParamList&) {
  if (QualitySubSystem::HasInstance()) QualitySubSystem::Instance()->AdjustForHome(60);
  AdSubSystem::Instance()->RefreshActiveDay();
  if (Framework::Manager<UIManager>::HasInstance()) UIManager::Instance()->HideLoading();
  // The mission-chain panel hands its finished sequences back to these checks.
  UIMainGroupController::ExternalCheck = [this] { ExternalCheck(); };
  // A level start window closed at home lets the checks it held go on.
  checksPutOff_ = false;
  UIGameBeginController::ClosedAtHome = [this] {
    if (!std::exchange(checksPutOff_, false)) return;
    if (SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::Home) CheckSomething();
  };
  // Rewards reach the currency bar through the window manager.
  UICurrencyGroupWindow::RegisterOpener();
  // The decoration purchase shows the game's lack-of-resource message; the stars' one plays a level.
  UINodePurcharsePanel::ShowLackResMsgBox = [](int32_t resId) {
    UIInterface::Instance()->ShowLackResMsgBox(resId, [] {
      if (auto group = UIMainGroupController::Instance) group->PlayGame();
    });
  };
  Activity::Model::Instance()->RequestActivityInfosFromServer();
  if (FromLevel())
    engine::RoutineRunner::Start(EnterAfterLevel(std::move(onChangeSuccess)));
  else
    HomeEntry(std::move(onChangeSuccess));
}

engine::Routine StateInHome::EnterAfterLevel(std::function<void()> onChangeSuccess) {
  co_await engine::WaitForSeconds{1.0f};
  HomeEntry(std::move(onChangeSuccess));
}

void StateInHome::HomeEntry(std::function<void()> onChangeSuccess) {
  auto* rooms = RoomManager::Instance();
  Room* room = rooms->CurrentInOrMaxUnLockedRoom();
  const int32_t roomId = room ? room->Id() : rooms->GetCurrentUnlockedRoomId();
  if (Framework::Manager<UIManager>::HasInstance()) {
    UIManager::Instance()->OpenHomeWindow(UINameConst::UIDecorationMain, WindowArgs{true});
    // The home screen over the room, with the way into the next level.
    UIMainGroupController::Show();
  }
  enterRoom(roomId);
  if (PreloadSubSystem::HasInstance()) PreloadSubSystem::Instance()->SetExceptTag(0);
  if (onChangeSuccess) onChangeSuccess();
}

void StateInHome::enterRoom(int32_t roomId) {
  lastEnteredRoom = roomId;
  if (SaveLoaded()) {
    auto* main = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>();
    auto& fresh = main->HomeData().NewRoomList();
    if (fresh.Contains(roomId)) fresh.Remove(roomId);
    // First home entry of a calendar day (local time) stamps the day.
    auto last = engine::WallClock::ToDateTime(main->FirstLoginTimePerDay());
    auto now = engine::WallClock::LocalNow();
    if (last.year < now.year || (last.year == now.year && last.dayOfYear < now.dayOfYear))
      main->SetFirstLoginTimePerDay(CommonUtils::GetCurTime());
  }
  // One tune for every room.
  Quenlow::AudioManager::PlayMusic("BGM_Room_1", true);
  CheckSomething();
}

bool StateInHome::CheckBeforeGates(bool fromLevel) {
  auto* levels = InGameLevelSubSystem::Instance();
  if (fromLevel) {
    if (ActivitySubSystem::Instance()->ActivityDoGuide()) return true;
    bool won = levels->IsLastLevelTryWin();
    if (won && UIRewardFlyController::CanCheck()) {
      // The reward-fly window counts up from these to the true values, then runs the chain again.
      if (auto* bar = CurrencyUtils::InsUi.get()) {
        bar->FakeCoin(UserData::Instance()->GetRes(ResourceId::Coin) - 1);
        int32_t gain = levels->GetLastLevelGainCoin();
        if (gain > 0) bar->FakeDiamond(DiamondModel::Instance()->DiamondNumber() - gain);
      }
      DebugUtil::Log("last level gain coin {0}", levels->GetLastLevelGainCoin());
      if (Framework::Manager<UIManager>::HasInstance()) UIManager::Instance()->OpenWindow("Common/UIRewardFly");
      return true;
    }
  }
  if (CheckDefaultOpenStory()) return true;
  if (fromLevel && levels->IsLastLevelTryWin() &&
      GuideSubSystem::Instance()->TriggerGuide(GuideTriggerType::LevelWinBack, {levels->GetPassedLevelCount()}))
    return true;
  auto* res = ResourceUpdateSubSystem::Instance();
  if (fromLevel && !res->IsDownloadingRoomRes()) {
    res->CheckAllRoomRes();
    if (res->HasRoomResToDownLoad()) res->DownloadRoomRes();
  }
  auto* activities = ActivitySubSystem::Instance();
  return (fromLevel && activities->PopAtReturnHome()) || activities->PopUpActivity();
}

bool StateInHome::CheckUnreadableRoom() {
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  if (!room || room->ResId() == toldUnreadableRoom_ || !HomeDataConfigManager::Instance()->IsRoomViewUnreadable(room->ResId()))
    return false;
  toldUnreadableRoom_ = room->ResId();
  return CommonUtils::OpenUnreadableDataNotice([this] { CheckSomething(); }) != nullptr;
}

bool StateInHome::CheckDefaultOpenStory() {
  // Nothing else reaches the opening story, nor the name prompt it ends on: a new player meets both here.
  if (!StorySubSystem::Instance()->TriggerStory(StoryTriggerType::DefaultOpen, 0)) return false;
  engine::RoutineRunner::Start(ChecksAfterStory());
  return true;
}

engine::Routine StateInHome::ChecksAfterStory() {
  // A chain's lines and the name window follow one another within a frame; home is free once neither has
  // shown for a few frames.
  auto* stories = StorySubSystem::Instance();
  auto busy = [stories] {
    return stories->IsShowing() || (Framework::Manager<UIManager>::HasInstance() &&
                                    UIManager::Instance()->GetOpenedWindowByPath(StorySubSystem::kNameWindow));
  };
  for (int quiet = 0; quiet < 3;) {
    co_await engine::NextFrame{};
    quiet = busy() ? 0 : quiet + 1;
  }
  if (SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::Home) CheckSomething();
}

void StateInHome::CheckSomething() {
  DebugUtil::Log("CheckSomething");
  // Every run asks for the mailbox, before a reward flight, a guide or a story can end it: the first visit
  // home after a level ends on its guide, and its mail button must show all the same.
  MailModel::Instance()->RequestMailList();
  // A reward flight still landing leaves home's buttons free; nothing the checks open may cover the level start
  // window the player has opened meanwhile: a guide started now would point at home's buttons under it and leave
  // the player no tap that leads on.
  if (Framework::Manager<UIManager>::HasInstance() && UIManager::Instance()->GetOpenedWindowByPath(UINameConst::GameBegin)) {
    checksPutOff_ = true;
    DebugUtil::Log("Enter Home check put off by the level start window");
    return;
  }
  if (CheckUnreadableRoom()) return;
  bool fromLevel = FromLevel();
  if (CheckBeforeGates(fromLevel)) return;
  doCheck = true;
  for (const auto& check : checks_) {
    if (check.fromLevelOnly && !fromLevel) return;
    if (check.show && check.show()) doCheck = false;
    if (!check.gate.empty() && !doCheck) {
      DebugUtil::Log("Enter Home check interrupted by {0}", check.gate);
      return;
    }
  }
}

bool StateInHome::CheckMissionChain() {
  auto* levels = InGameLevelSubSystem::Instance();
  auto* home = UIMainGroupController::Instance.get();
  if (levels->HasMissionChain() && levels->GetUnClearedMissionProgress() > 0) {
    if (home) home->CheckMissionChainComplete();
    return true;
  }
  if (levels->CheckMissionChainExpired() && home) home->FinishCurMissionChain();
  return false;
}

bool StateInHome::CheckBattlePass() {
  auto& pass = *HVBattlePass::Model::Instance();
  if (InGameLevelSubSystem::Instance()->IsLastLevelTryWin() &&
      (pass.IsActivityOpened(false) || pass.IsActivityInReward(false)))
    Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<TMatch::HVResultExecuteEvent>(true));
  return false;
}

bool StateInHome::CheckBattlePassGuide() {
  auto& pass = *HVBattlePass::Model::Instance();
  if (!(pass.IsActivityOpened(true) || pass.IsActivityInReward(true)) || pass.HasJoined() ||
      pass.ClaimedAnyOfFreeReward())
    return false;
  return GuideSubSystem::Instance()->TriggerGuide(GuideTriggerType::FixTrigger, {206010});
}

bool StateInHome::CheckTMEntranckGuide() {
  if (!TMatchModel::IsTMatchUnlocked() || !SaveLoaded()) return false;
  auto& flags = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>()->SpecialFlag();
  std::string seen;
  if (flags.TryGetValue("TMatchEntrance", seen) && seen == "1") return false;
  // Stored only when the guide really started, so it is shown at most once.
  if (!GuideSubSystem::Instance()->TriggerGuide(GuideTriggerType::FixTrigger, {401010})) return false;
  flags.Set("TMatchEntrance", "1");
  return true;
}

bool StateInHome::CheckRewardMail() {
  auto* mail = MailModel::Instance();
  bool shown = false;
  if (mail->HasMailClaimReward()) {
    mail->ClaimMailClaimReward();
    shown = true;
  }
  if (mail->HasUnReadMail()) {
    UIManager::Instance()->OpenWindow("Home/UIMail");
    shown = true;
  }
  return shown;
}

bool StateInHome::CheckRVShop() {
  auto* ads = AdSubSystem::Instance();
  ads->UpdateRVShopState();
  if (!ads->IsRVShopOpen() || !ads->Time2PopUpRVShop()) return false;
  UIManager::Instance()->OpenWindow("Shop/UIRVShop");
  return true;
}

bool StateInHome::CheckBundlePopup() {
  auto* strategies = StrategySubSystem::Instance();
  if (!strategies->ShouldPopupBundle(BundleShowPos::Lobby)) return false;
  strategies->PopupBundle(BundleShowPos::Lobby, nullptr, true);
  return true;
}

bool StateInHome::CheckLikeUs() {
  if (!SocialSubSystem::Instance()->ShouldPopUpFBLikeUs()) return false;
  doCheck = false;
  UIManager::Instance()->OpenWindow("Home/UILikeUs");
  return true;
}

bool StateInHome::CheckStory() {
  auto* stories = StorySubSystem::Instance();
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  // A story a purchase made due and a run that ended did not play comes first.
  if (stories->PlayDueStory() || (room && stories->TriggerStory(StoryTriggerType::EnterRoom, room->ResId()))) {
    doCheck = false;
    return true;
  }
  int32_t completed = ClientMgr::Instance()->EnterWorldParm ? ClientMgr::Instance()->EnterWorldParm->CompletedLevelId : 0;
  doCheck = completed > 0 ? !stories->TriggerStory(StoryTriggerType::CompleteTileLevel, completed) : true;
  return !doCheck;
}

bool StateInHome::CheckRateUs() {
  auto* rateUs = RateUsModel::Instance();
  if (!rateUs->ShouldPopUpRateUs()) return false;
  doCheck = false;
  rateUs->PopUpRateUs([this] { CheckSomething(); });
  return true;
}

bool StateInHome::CheckIDFA() {
  auto* ads = AdSubSystem::Instance();
  if (ads->Back2Game()) {
    doCheck = false;
    return true;
  }
  if (!ads->ShouldShowIDFARequest()) return false;
  doCheck = false;
  UIManager::Instance()->OpenWindow("Home/UIIDFA");
  return true;
}

void StateInHome::PlayInt(const std::string& position) {
  AdSubSystem::Instance()->PlayInterstital(position, [this](bool) { CheckSomething(); });
}

void StateInHome::Exit(Framework::Game&) {
  // The bar belongs to home; other scenes keep their own counters.
  CurrencyUtils::OpenBar = nullptr;
  RoomManager::Instance()->ExitRoom();
  Room::OutStatus();
  if (Framework::Manager<QuenlowSDK::Asset::ResourcesManager>::HasInstance())
    QuenlowSDK::Asset::ResourcesManager::Instance()->UnLoadAllCache();
}
