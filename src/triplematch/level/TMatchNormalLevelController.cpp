// The level controller's build, outcomes, revive offers and analytics.
#include "triplematch/level/TMatchNormalLevelController.h"

#include <string>

#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "engine/core/Installed.h"
#include "engine/platform/Prefs.h"
#include "engine/routines/Wait.h"
#include "monetisation/AdLogicManager.h"
#include "triplematch/level/TMatchPruchaseBoostSystem.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchStateSystem.h"

namespace {
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using TMatch::TMatchEventName;

constexpr const char* kPopupOpen = "POPUP_OPEN";
constexpr const char* kPopupClose = "POPUP_CLOSE";
constexpr int32_t kLifeItem = 50002;
// The result steps the lobby plays for a stored result; 0 = still to show.
constexpr const char* kResultSteps[] = {"TMatchResultExecuteStar", "TMatchResultExecuteWeeklyChallenge",
                                        "TMatchResultExecuteLast"};

StorageTMatch* Record() { return StorageManager::Instance()->GetStorage<StorageTMatch>(); }

// Continues bought in the running level.
std::string RetainPurchaseCnt() {
  // Asks for an instance first, so a level without the purchase system reports "0".
  return std::to_string(TMatchPruchaseBoostSystem::HasInstance()
                            ? TMatchPruchaseBoostSystem::Instance()->RetainPurchaseCntInSingleLevel
                            : 0);
}
}  // namespace

TMatchLevelWindows& TMatchLevelWindows::Served() {
  // Served at start-up; what a test serves is undone by the reset.
  static engine::Installed<TMatchLevelWindows> windows;
  return windows.Get();
}

TMatchNormalLevelController::~TMatchNormalLevelController() {
  // Clears the pointer only if it is still this controller, so another one set in the meantime
  // stays in place.
  if (TMatchSystem::LevelController == this) TMatchSystem::LevelController = nullptr;
}

void TMatchNormalLevelController::Init(std::shared_ptr<FsmParamTMatch> fpt) {
  (void)fpt;
  // A second Init releases the earlier level first; otherwise its listeners would be registered
  // twice and its data dropped without its Release.
  if (listening_) Release();
  // A new object for each level, not a reset one: a late revive answer is recognised by comparing
  // this pointer.
  levelData = std::make_shared<TMatchLevelData>();
  levelData->Init();
  levelStateData = {};
  onPopup_ = Framework::EventListener([this](Framework::BaseEvent&) {
    // Opening and closing both ask afresh instead of toggling the flag, so closing one of two
    // popups keeps the level paused while the other is reported. With no hasPopup served, the
    // level is never paused by popups.
    const auto& hasPopup = TMatchLevelWindows::Served().hasPopup;
    levelStateData.pause = hasPopup && hasPopup();
  });
  onTargetFinish_ = Framework::EventListener([this](Framework::BaseEvent&) { OnWin(); });
  onTimeout_ = Framework::EventListener([this](Framework::BaseEvent&) { OfferRevive(1); });
  onSpaceout_ = Framework::EventListener([this](Framework::BaseEvent&) { OfferRevive(2); });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(kPopupOpen, onPopup_);
  bus->AddEventListener(kPopupClose, onPopup_);
  bus->AddEventListener(TMatchEventName::TARGET_FINISH, onTargetFinish_);
  bus->AddEventListener(TMatchEventName::TIMEOUT, onTimeout_);
  bus->AddEventListener(TMatchEventName::SPACEOUT, onSpaceout_);
  listening_ = true;
}

void TMatchNormalLevelController::Release() {
  if (!listening_) return;
  listening_ = false;
  // The data object itself stays held until the next Init, so LevelData() doesn't turn null here.
  levelData->Release();
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(kPopupOpen, onPopup_);
  bus->RemoveEventListener(kPopupClose, onPopup_);
  bus->RemoveEventListener(TMatchEventName::TARGET_FINISH, onTargetFinish_);
  bus->RemoveEventListener(TMatchEventName::TIMEOUT, onTimeout_);
  bus->RemoveEventListener(TMatchEventName::SPACEOUT, onSpaceout_);
}

// Fills the level data, registers the states and then asks for Prepare. With a null parameter the
// data keeps what Init gave it, while the states and the fail count are still handled.
void TMatchNormalLevelController::Build(const std::shared_ptr<FsmParamTMatch>& fsmParamTMatch) {
  if (fsmParamTMatch) {
    levelData->level = fsmParamTMatch->level;
    levelData->layoutCfg = fsmParamTMatch->layoutCfg;
    // This is the countdown's starting value; TMatchMainModel only subtracts from it or adds to
    // it.
    if (fsmParamTMatch->layoutCfg) levelData->LastTimes = static_cast<float>(fsmParamTMatch->layoutCfg->LevelTimes);
  }
  using TMatch::TMatchStateType;
  auto* states = TMatch::TMatchStateSystem::Instance();
  for (auto type : {TMatchStateType::Prepare, TMatchStateType::Create, TMatchStateType::Play,
                    TMatchStateType::Finish, TMatchStateType::Destory})
    states->RegisterState(type);
  auto prepare = std::make_shared<TMatch::TMatchPrepareStateParam>();
  prepare->fsmParamTMatch = fsmParamTMatch;
  TMatch::Dispatch(std::make_shared<TMatch::TMatchGameChangeStateEvent>(TMatchStateType::Prepare, prepare));
  // Every attempt counts as a fail until it is won, so closing the game mid-level keeps the count.
  auto* record = Record();
  record->SetMainLevelFailCnt(record->MainLevelFailCnt() + 1);
}

void TMatchNormalLevelController::OnWin() {
  if (levelData->isSettlement) return;
  // Set before the revive windows are closed: if closing one answers handleClick(false), OnFail
  // finds the level settled and returns, so a win can't turn into a fail. The same flag keeps a
  // second win from paying out again.
  levelData->isSettlement = true;
  if (const auto& close = TMatchLevelWindows::Served().closeRevives) close();
  levelData->win = true;
  auto* model = TMatchModel::Instance();
  model->MainLevelFinish();
  auto* items = ItemModel::Instance();
  // The life is given back only when the life item has no countdown; otherwise nothing is added.
  if (items->GetCountdown(kLifeItem) == 0) {
    QLBI::ItemChangeReasonArgs reason(ItemChangeReason::MatchSucceeded);
    reason.data1 = std::to_string(levelData->level);
    items->Add(kLifeItem, 1, reason, false);
  }
  // The result record travels with the progress it reports: a kill after this commit loses neither.
  engine::Prefs::SetString(TMatchLevelData::kResultKey, levelData->ToJson());
  // Steps marked as shown for an earlier win would hide this one, so they are reset together with
  // the new result and ahead of the save.
  for (const char* step : kResultSteps) engine::Prefs::SetInt(step, 0);
  StorageManager::Instance()->SaveToLocal();
  // Sent after the save, so listeners act on progress already stored. The play state answers it by
  // asking for the Finish state.
  TMatch::Dispatch(TMatchEventName::WIN);
  // Inside a running level the window waits in logic frames, so it opens on the same frame at any frame rate.
  if (auto* host = TMatchSystem::Running) {
    // The callbacks hold this level's data themselves, since an Init during the wait would put
    // another level's object in levelData.
    auto data = levelData;
    // 51 logic frames stand for 0.85 seconds at 60 frames a second. The two callbacks differ only
    // in levelRuns: the second is for a level that ended before the wait did, and opens no window.
    host->DelayCall(
        kSuccessDelayFrames, [this, data] { OpenSuccess(data, true); }, [this, data] { OpenSuccess(data, false); });
    return;
  }
  success_ = engine::RoutineRunner::Start(ShowSuccess());
}

engine::Routine TMatchNormalLevelController::ShowSuccess() {
  // Copied before the wait, because levelData may point to another level once the routine resumes.
  auto data = levelData;
  co_await engine::WaitForSeconds{kSuccessDelay};
  OpenSuccess(data, true);
}

void TMatchNormalLevelController::OpenSuccess(const std::shared_ptr<TMatchLevelData>& data, bool levelRuns) {
  // A level left before its window shows keeps its stored result for the lobby; only the report goes out.
  if (levelRuns) {
    if (const auto& open = TMatchLevelWindows::Served().openSuccess)
      open();
    else
      DebugUtil::LogWarning("TMatchNormalLevelController: no success window is served");
  }
  // Reached on both paths, with or without a window, so each win is reported. It reads the passed
  // data, but BoostUseText() reads the current levelData.
  QLBI::SendGameEvent(GameEventType::GameEventMatchGameSucceeded, std::to_string(data->level),
                      std::to_string(data->failCnt), RetainPurchaseCnt(), BoostUseText());
}

void TMatchNormalLevelController::OfferRevive(uint32_t reason) {
  // Shared by time-out (1) and space-out (2). An event that arrives after the win or fail offers
  // nothing.
  if (levelData->isSettlement) return;
  auto data = levelData;
  auto handleClick = [this, data, reason](bool revived) {
    if (data != levelData) return;  // an answer that outlived its level
    // An accepted revive is only reported here. The level stays unsettled, so it can still be won,
    // or run out and bring another offer.
    if (revived)
      QLBI::SendGameEvent(GameEventType::GameEventMatchLevelRetry, std::to_string(data->level), RetainPurchaseCnt(), "", "");
    else
      OnFail(reason);
  };
  const auto& open = TMatchLevelWindows::Served().openRevive;
  // An unserved window and one that didn't open both count as declined, so OnFail runs at once and
  // the level doesn't hang without an outcome.
  if (!open || !open(reason, handleClick)) handleClick(false);
}

void TMatchNormalLevelController::OnFail(uint32_t failReason) {
  if (levelData->isSettlement) return;
  // Set before the ad and the window, so a win or a second fail raised while they open is ignored.
  levelData->isSettlement = true;
  auto* ads = AdLogicManager::Instance();
  if (ads->ShouldShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFailed, true))
    ads->TryShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFailed);
  if (const auto& open = TMatchLevelWindows::Served().openFail)
    open(failReason);
  else
    DebugUtil::LogWarning("TMatchNormalLevelController: no fail window is served");
  TMatch::Dispatch(TMatchEventName::FAIL);
  // The fail count isn't raised here because Build already did so: a record of 2 before the level
  // is reported as 3. OnWin is where the main level gets finished instead.
  QLBI::SendGameEvent(GameEventType::GameEventMatchGameFaild, std::to_string(levelData->level),
                      std::to_string(Record()->MainLevelFailCnt()), BoostUseText(),
                      TMatchModel::GetFailReasonDes(static_cast<int32_t>(failReason)));
}

std::string TMatchNormalLevelController::BoostUseText() const {
  std::string text;
  // One use of 50015 and two of 50014, in that order, give "50015:1;50014:2;". No boosters give an
  // empty text.
  for (const auto& [id, uses] : levelData->BoostUseInfo) text += std::to_string(id) + ":" + std::to_string(uses) + ";";
  return text;
}
