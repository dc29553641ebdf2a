// The home state's entry and its chain of home checks; the login state's close of the home screen.
#include "app/GameStates.h"

#include <algorithm>

#include "app/ClientMgr.h"
#include "app/PreloadSubSystem.h"
#include "app/QualitySubSystem.h"
#include "engine/core/Clock.h"
#include "engine/routines/Wait.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTarv.h"
#include "ui/UIManager.h"

namespace {
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;

bool SaveLoaded() {
  return Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->Inited();
}

bool FromLevel() { return ClientMgr::Instance()->EnterScene == SceneType::MatchGame; }

bool NothingToShow() { return false; }
}  // namespace

void StateLogin::Enter(Framework::Game&, std::function<void()> onChangeSuccess, const Framework::FsmParamList&) {
  if (Framework::Manager<UIManager>::HasInstance()) {
    UIManager::Instance()->CloseWindow("Home/UIMainGroup", true);
    UIManager::Instance()->CloseWindow("Home/UICurrencyGroup", true);
  }
  if (onChangeSuccess) onChangeSuccess();
}

StateInHome::StateInHome() {
  // Mission chain, battle pass, mail, shop and bundle checks belong to sub-systems still to come.
  checks_ = {
      {"CheckMissionChain", NothingToShow},
      {"", NothingToShow},  // home battle pass result: its answer stops nothing
      {"CheckBattlePassGuide", NothingToShow},
      {"CheckTMEntranckGuide", [this] { return CheckTMEntranckGuide(); }},
      {"RewardMail", NothingToShow},
      {"CheckRVShop", NothingToShow, true},
      {"BundlePopup", NothingToShow, true},
  };
}

void StateInHome::Enter(Framework::Game&, std::function<void()> onChangeSuccess, const Framework::FsmParamList&) {
  if (QualitySubSystem::HasInstance()) QualitySubSystem::Instance()->AdjustForHome(60);
  if (Framework::Manager<UIManager>::HasInstance()) UIManager::Instance()->HideLoading();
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
  Room* current = rooms->CurrentInRoom();
  RoomData data = current ? current->Data : RoomData{rooms->GetCurrentUnlockedRoomId()};
  // The decoration screen ("Home/UIDecorationMain") opens here once the home make-over screens exist.
  enterRoom(data);
  if (PreloadSubSystem::HasInstance()) PreloadSubSystem::Instance()->SetExceptTag(0);
  if (onChangeSuccess) onChangeSuccess();
}

void StateInHome::enterRoom(const RoomData& data) {
  lastEnteredRoom = data.id;
  if (SaveLoaded()) {
    auto* main = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>();
    auto& fresh = main->HomeData().NewRoomList();
    if (fresh.Contains(data.id)) fresh.Remove(data.id);
    // First home entry of a calendar day (local time) stamps the day.
    auto last = engine::WallClock::ToDateTime(main->FirstLoginTimePerDay());
    auto now = engine::WallClock::LocalNow();
    if (last.year < now.year || (last.year == now.year && last.dayOfYear < now.dayOfYear))
      main->SetFirstLoginTimePerDay(CommonUtils::GetCurTime());
  }
  CheckSomething();
}

bool StateInHome::CheckTMEntranckGuide() {
  // The triple-match mode and its guides are not in the game yet: nothing unlocks the entrance guide.
  return false;
}

void StateInHome::CheckSomething() {
  DebugUtil::Log("CheckSomething");
  bool fromLevel = FromLevel();
  // Activity guide, reward-fly window, level-win guide, mail fetch, room downloads and activity
  // pop-ups come with their sub-systems; until then none of them has anything to show.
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

void StateInHome::Exit(Framework::Game&) {
  if (Framework::Manager<QuenlowSDK::Asset::ResourcesManager>::HasInstance())
    QuenlowSDK::Asset::ResourcesManager::Instance()->UnLoadAllCache();
}
