// The weekly challenge system.
#include "triplematch/WeeklyChallengeSystem.h"

#include "economy/ItemModel.h"
#include "economy/ResourceId.h"
#include "engine/core/Random.h"
#include "network/APIManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"

using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;

// Runs the weekly challenge around the levels, driven by frame updates and two level events. After
// InitModel, Update polls once a second for the server clock and then for the unlock level, after
// which ArmWeekTimer and FireWeekTimer alternate to switch weeks. The create event seeds collect
// items into a level, and the start event begins a short countdown to the tutorial item. Both
// paths first ask IsCanContinue, whose true result means the challenge is not running. Init's
// listeners and guide condition stay registered until Release removes them.
void WeeklyChallengeSystem::Init() {
  _onCreate = Framework::EventListener([this](Framework::BaseEvent& e) { OnGameCreateEvt(e); });
  _onStart = Framework::EventListener([this](Framework::BaseEvent& e) { OnGameStartEvt(e); });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatch::TMatchEventName::CREATE, _onCreate);
  bus->AddEventListener(TMatch::TMatchEventName::START, _onStart);
  if (TMatchGuideSubSystem::HasInstance())
    TMatchGuideSubSystem::Instance()->ConditionHandlers()[kGuideCondition] = [this] { return !IsCanContinue(); };
}

void WeeklyChallengeSystem::Release() {
  auto* bus = Framework::EventDispatcher::Instance();
  // The same listener members that Init registered are passed back here, so they must not be
  // reassigned in between.
  bus->RemoveEventListener(TMatch::TMatchEventName::CREATE, _onCreate);
  bus->RemoveEventListener(TMatch::TMatchEventName::START, _onStart);
  if (TMatchGuideSubSystem::HasInstance()) TMatchGuideSubSystem::Instance()->ConditionHandlers().erase(kGuideCondition);
  Enable = false;
  modelInited = false;
  _phase = Phase::Stopped;
  _startDelay = -1.0f;
}

void WeeklyChallengeSystem::InitModel() {
  if (!_model) _model = std::make_unique<TMatchWeeklyChallengeModel>();
  modelInited = true;
  // Only an idle system enters the sync loop, so calling this again does not restart a loop or
  // timer under way.
  if (_phase == Phase::Idle) {
    _phase = Phase::Syncing;
    _wait = 0.0f;
  }
}

void WeeklyChallengeSystem::Update(float deltaTime) {
  if (!Enable) return;
  if (_startDelay >= 0.0f) {
    _startDelay -= deltaTime;
    // Runs once per countdown: after the value turns negative, the outer test fails until the next
    // level start sets it again.
    if (_startDelay < 0.0f) {
      if (_model && !IsCanContinue() && IsFinishedGuide123())
        if (const auto* cfg = _model->GetCurWeeklyChallengeCfg()) CreateTMatchBaseItem(*cfg);
    }
  }
  switch (_phase) {
    case Phase::Syncing:
    case Phase::Synced:
    case Phase::WaitUnlock:
      _wait -= deltaTime;
      if (_wait > 0.0f) return;
      _wait += 1.0f;
      // After a long frame the wait restarts at a full second instead of catching up: 0.2 left and
      // a 2.5 second frame give -1.3, which becomes 1.
      if (_wait < 0.0f) _wait = 1.0f;
      if (_phase == Phase::Syncing) {
        alreadySyncWithServer = ServerClockSynced ? ServerClockSynced()
                                                  : QuenlowSDK::Network::API::APIManager::Instance()->GetLastSyncServerTime() != 0;
        if (alreadySyncWithServer) _phase = Phase::Synced;  // one more second, then the reset
      } else if (_phase == Phase::Synced) {
        Framework::EventDispatcher::Instance()->DispatchEvent(kStateReset);
        _phase = Phase::WaitUnlock;
        // Cleared so that the unlock check comes on the next frame and then repeats each second
        // until the level is reached.
        _wait = 0.0f;
      } else if (_model->IsUnlock()) {
        ArmWeekTimer();
      }
      return;
    case Phase::ArmTimer:
      ArmWeekTimer();
      return;
    case Phase::Timer:
      if (TMatchWeeklyChallengeModel::ServerTime() >= _due) FireWeekTimer();
      return;
    default:
      return;
  }
}

// The week ends at `left`, and the timer waits one second more so that the clock is past the end:
// 5000 left fires in 6000 ms. With nothing left, as before the first week, it fires immediately.
void WeeklyChallengeSystem::ArmWeekTimer() {
  int64_t left = _model->GetCurWeekLeftTime();
  if (left >= kMaxLeftMs) {
    // Update does nothing in this phase, so no further week switch is timed.
    _phase = Phase::Stopped;
    return;
  }
  DebugUtil::Log("weekly 1 : {0}", left);
  DebugUtil::Log("weekly 2 : {0}", left + 1000);
  _due = TMatchWeeklyChallengeModel::ServerTime() + (left >= 1 ? left + 1000 : 0);
  _phase = Phase::Timer;
  if (left < 1) FireWeekTimer();
}

void WeeklyChallengeSystem::FireWeekTimer() {
  if (_model->StarNextWeek()) {
    Framework::EventDispatcher::Instance()->DispatchEvent(kStateReset);
    // ArmWeekTimer can call this method directly, so going through the phase keeps the two from
    // calling each other within one frame.
    _phase = Phase::ArmTimer;  // armed again on the next frame
    return;
  }
  // The present is covered by no row and week 1 is already stored: keep its progress and look again later.
  int64_t left = _model->GetCurWeekLeftTime();
  int64_t now = TMatchWeeklyChallengeModel::ServerTime();
  // An ended week gives 0 and waits the retry time; a week that still has time is awaited to its
  // end plus one second.
  _due = now + (left >= 1 && left < kMaxLeftMs ? left + 1000 : kRetryMs);
  _phase = Phase::Timer;
}

// Reads opposite to its name: true means the challenge is inactive, because the clock is not
// synced, the level is locked, the record is refused or all rewards are claimed. Callers go on
// only when it is false.
bool WeeklyChallengeSystem::IsCanContinue() {
  if (!_model || !alreadySyncWithServer) return true;
  if (!_model->IsUnlock() || !_model->IsStoredValid()) return true;
  return _model->IsClaimedAll();
}

// Also reads opposite to its name: true means the player is exactly at the unlock level and the
// guide is still unfinished. Without the guide system the saved record decides.
bool WeeklyChallengeSystem::IsFinishedGuide123() {
  if (TMatchModel::Instance()->GetMainLevel() != TMatchWeeklyChallengeModel::WeeklyChallengeUnlcok()) return false;
  if (TMatchGuideSubSystem::HasInstance()) return !TMatchGuideSubSystem::Instance()->IsFinished(kGuideId, true);
  return !StorageManager::Instance()->GetStorage<StorageTMatch>()->Guide().GuideFinished().ContainsKey(kGuideId);
}

// The buff switches to its own list of counts. A result of 0, drawn or from an empty list, leaves
// the choice to OnGameCreateEvt.
int32_t WeeklyChallengeSystem::ItemRandomCnt(const TMatchWeeklyChallengeModel::WeeklyChallenge& cfg) {
  bool buff = ItemModel::Instance()->IsUnlimitedItem(static_cast<int32_t>(ResourceId::WeeklyChallengeBuff));
  const auto& list = buff ? cfg.CollectItemRandomCntBuff : cfg.CollectItemRandomCnt;
  if (list.empty()) return 0;
  return list[engine::Random::Range(0, static_cast<int32_t>(list.size()))];
}

int32_t WeeklyChallengeSystem::MatchItemOf(const TMatchWeeklyChallengeModel::WeeklyChallenge& cfg) {
  const auto* row = ItemModel::Instance()->GetConfigById(cfg.CollectItemId);
  return row ? row->MatchItemId : 0;
}

void WeeklyChallengeSystem::InitMatchItems(const TMatchWeeklyChallengeModel::WeeklyChallenge& cfg, int32_t count) {
  int32_t id = MatchItemOf(cfg);
  if (id == 0 || count <= 0) return;
  for (int32_t i = 0; i < count; ++i) TMatchItemSystem::Instance()->Create(id);
  // Sent once, after all the items exist, rather than once per item.
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<TMatch::TMatchNeedCollectItemEvent>(id));
}

void WeeklyChallengeSystem::CreateTMatchBaseItem(const TMatchWeeklyChallengeModel::WeeklyChallenge& cfg) {
  CurCollectItemId = MatchItemOf(cfg);
  if (CurCollectItemId == 0) return;
  auto item = TMatchItemSystem::Instance()->Create(CurCollectItemId);
  if (TMatchEnvSystem::HasInstance()) {
    auto* env = TMatchEnvSystem::Instance();
    // The bounds are drawn in by 1 on x and z, so a range of -5 to 5 becomes -4 to 4. This must
    // come before Explode, which uses the item's position.
    item->RandomPos(env->SceneRandomPosMin + engine::Vector3(1, 0, 1), env->SceneRandomPosMax - engine::Vector3(1, 0, 1), 0);
  }
  if (!item->Obj()) return;
  TMatchItemSystem::Instance()->Explode(item->Obj()->transform()->position());
  if (!TMatchGuideSubSystem::HasInstance()) return;
  // Under the item id, the key the play state's hit test looks up, and under the keys the guide's own row
  // waits on, so the guide shows and its target can be picked.
  auto* guide = TMatchGuideSubSystem::Instance();
  auto* target = item->Obj()->transform();
  guide->RegisterTarget(GuideTargetType::MatchItemWeeklyChallenge, target, std::to_string(CurCollectItemId));
  if (!guide->guideList) return;
  for (const auto& row : guide->guideList()) {
    if (row.GuideId != kGuideId) continue;
    if (row.TargetParams.empty()) guide->RegisterTarget(GuideTargetType::MatchItemWeeklyChallenge, target, "");
    for (const auto& key : row.TargetParams) guide->RegisterTarget(GuideTargetType::MatchItemWeeklyChallenge, target, key);
  }
}

void WeeklyChallengeSystem::OnGameCreateEvt(Framework::BaseEvent&) {
  if (IsCanContinue()) return;
  const auto* cfg = _model->GetCurWeeklyChallengeCfg();
  if (!cfg) return;
  int32_t n = ItemRandomCnt(*cfg);
  if (n == 0) {
    if (!IsFinishedGuide123()) return;
    // A draw of 0 normally seeds nothing, but while the tutorial is due the level still gets three
    // items.
    n = 3;
  }
  InitMatchItems(*cfg, n);
}

// Only starts the countdown; Update does the work a second later, and a new level start begins the
// second afresh.
void WeeklyChallengeSystem::OnGameStartEvt(Framework::BaseEvent&) { _startDelay = 1.0f; }

bool WeeklyChallengeSystem::TryOpenView() {
  if (!_model || !OpenView || !EntranceIsPlay || !EntranceIsPlay()) return false;
  auto* s = _model->storage();
  if (s->Popup()) return false;
  // Set before the window opens, so a nested call finds it set and does not open a second one.
  // StarNextWeek clears it for the next week.
  s->SetPopup(true);
  OpenView();
  return true;
}
