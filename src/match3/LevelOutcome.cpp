// The attempt's outcome: start, win and bonus, loss, continue and quit, each with what it grants and reports.
#include "match3/LevelOutcome.h"

#include <fmt/format.h>

#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/UserData.h"
#include "framework/utils/CommonUtilsLog.h"
#include "match3/ConstData.h"
#include "match3/GameClose.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameMain.h"
#include "match3/boosters/BoosterPurchase.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/StrategySubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"

namespace MatchGame {

namespace {

// Null while the storage is not initialised or does not hold this record, so callers also use it
// to ask whether a player's save is loaded.
QuenlowSDK::Storage::StorageM3Game* M3() {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  try {
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

// Wallet change reasons: a booster's first stock, and its use on the board.
constexpr int32_t kBoosterUnlock = 10, kBoosterUse = 8;

// Zero stands for a level without a difficulty.
int32_t DifficultyId() {
  const auto* diff = InGameLevelSubSystem::Instance()->GetCurDifficulty(false);
  return diff ? diff->id : 0;
}

}  // namespace

// ---- funnels

int32_t LevelOutcome::StartFunnel(int32_t level) {
  // Levels 2 to 5 take six ids each and levels 6 to 20 four each, so the blocks join without a
  // gap: level 5 starts at 36, level 6 at 42 and level 20 at 98. Zero means the level has no
  // funnel, and callers then send nothing.
  if (level == 1) return 4;
  if (level >= 2 && level <= 5) return 18 + 6 * (level - 2);
  if (level >= 6 && level <= 20) return 42 + 4 * (level - 6);
  return 0;
}

// An offset inside the level's own block from StartFunnel(): level 3 starts at 24 and succeeds at
// 27, level 8 starts at 50 and succeeds at 51. Changing the block sizes there shifts these ids
// too.
int32_t LevelOutcome::SuccessFunnel(int32_t level) {
  if (level == 1) return 7;
  if (level >= 2 && level <= 5) return StartFunnel(level) + 3;
  if (level >= 6 && level <= 20) return StartFunnel(level) + 1;
  return 0;
}

// The id right after the success one for levels 2 to 20: 28 for level 3, 52 for level 8. Level 1
// has fixed ids in all three methods.
int32_t LevelOutcome::BoardShowFunnel(int32_t level) {
  if (level == 1) return 9;
  if (level >= 2 && level <= 5) return StartFunnel(level) + 4;
  if (level >= 6 && level <= 20) return StartFunnel(level) + 2;
  return 0;
}

// Only the listed levels report a pass event; 0 tells OnGameWin() to send none.
int32_t LevelOutcome::PassEvent(int32_t level) {
  switch (level) {
    case 5: return 126;
    case 10: return 127;
    case 15: return 128;
    case 20: return 129;
    case 25: return 130;
    case 30: return 131;
    case 40: return 132;
    case 50: return 133;
    default: return 0;
  }
}

// ---- the board's events

void LevelOutcome::Listen() {
  auto* bus = Framework::EventDispatcher::Instance();
  // Calling this again on the same dispatcher changes nothing, so no handler is added twice; a new
  // dispatcher instance gets a fresh set.
  if (m_Bus == bus) return;
  m_Bus = bus;
  m_Listeners.clear();
  auto listen = [this, bus](const char* type, std::function<void(Framework::BaseEvent&)> handler) {
    Framework::EventListener listener(std::move(handler));
    bus->AddEventListener(type, listener);
    m_Listeners.emplace_back(type, listener);
  };
  // A board with no player's save loaded (the board alone) has no outcome to record.
  listen(ConstData::EventGameStart, [](Framework::BaseEvent& e) {
    // A start event that carries no EventData counts as a first start, not as a retry.
    auto* data = dynamic_cast<Framework::EventData*>(&e);
    if (M3()) LevelOutcome::Instance()->OnGameStart(data && data->Boolean);
  });
  listen(ConstData::EventGameWin, [](Framework::BaseEvent&) {
    if (M3()) LevelOutcome::Instance()->OnGameWin();
  });
  listen(ConstData::EventGameLose, [](Framework::BaseEvent&) {
    if (M3()) LevelOutcome::Instance()->OnGameLose();
  });
}

void LevelOutcome::OnGameStart(bool retry) {
  auto* levels = InGameLevelSubSystem::Instance();
  auto* board = MatchGameMain::Instance();
  auto* goals = GoalStepManager::Instance();
  // A retry leaves the flag as it was. OnGameWin() returns at once while it is set, so the win's
  // rewards and reports are not repeated.
  if (!retry) m_IsWin = false;
  m_Stage = Stage::Playing;
  m_UseAdResurrection = false;
  QLBI::SendGameEvent(GameEventType::GameEventGameBegin, std::to_string(levels->GetCurLevelID()),
                      std::to_string(DifficultyId()), std::to_string(levels->GetCurWinChallengeLevel()),
                      std::to_string(board ? board->PreItemMng().PreItemCount() : 0));
  // The funnel counts a level's first start only, while the game-begin event above goes out for
  // retries too.
  if (!retry)
    if (int32_t funnel = StartFunnel(levels->GetCurLevelCount()))
      QLBI::SendFunnelGameEvent(static_cast<GameEventType>(funnel));
  MatchLevelStart start;
  // The number of the level being played: with 7 levels passed it is 8.
  start.level_count = levels->GetPassedLevelCount() + 1;
  start.layout_id = levels->GetCurLevelLayout();
  start.level_diff = DifficultyId();
  start.win_challenge = levels->GetCurWinChallengeLevel();
  if (board) {
    start.pre_rocket = board->PreItemMng().IsUsingPreItem(BlockType::Rocket);
    start.pre_bomb = board->PreItemMng().IsUsingPreItem(BlockType::Bomb);
    start.pre_lightball = board->PreItemMng().IsUsingPreItem(BlockType::LightBall);
  }
  start.total_step = goals->TotalStep;
  start.total_goal = goals->TotalGoal;
  // Each start, retries included, gets a new record, and the previous attempt's record is
  // destroyed here. It is filled before the view hears of the start.
  m_CurLevelData = std::make_unique<MatchLevelInfo>();
  m_CurLevelData->Init(start);
  if (m_View) m_View->OnLevelStart(retry);
}

bool LevelOutcome::IsDecided() const {
  if (!MatchGameMain::Instance()) return false;
  // Any stage from the win or loss onwards counts as decided. ApplyContinue() sets the stage back
  // to Playing, which opens the question again.
  if (m_Stage != Stage::None && m_Stage != Stage::Playing) return true;
  const auto* goals = GoalStepManager::Instance();
  // Also true before the announcement, while the board still settles. The check for an empty list
  // is needed because IsAllTargetFinished() is true for a level without targets.
  return goals->IsDecisionPending() || (!goals->GetLevelTargets().empty() && goals->IsAllTargetFinished());
}

// ---- win and bonus

void LevelOutcome::OnGameWin() {
  if (m_IsWin) return;
  m_IsWin = true;
  m_Stage = Stage::Won;
  auto* levels = InGameLevelSubSystem::Instance();
  // Read before LevelComplete() runs, so the funnel and the pass event belong to the level that
  // was just won.
  const int32_t level = levels->GetCurLevelCount();
  if (int32_t funnel = SuccessFunnel(level)) QLBI::SendFunnelGameEvent(static_cast<GameEventType>(funnel));
  if (int32_t pass = PassEvent(level)) QLBI::SendGameEvent(static_cast<GameEventType>(pass));
  if (auto* m3 = M3()) m3->SetFirstPaidChangeDiffPassed(true);
  // The record is closed before the bonus starts, so its left steps and generated-piece counts are
  // those of the win and not of what the bonus does to the board.
  if (m_CurLevelData) m_CurLevelData->Win(CloseValues());
  levels->LevelComplete();
  auto* board = MatchGameMain::Instance();
  if (board) {
    GameClose& close = board->GameCloseMng();
    close.GrantWinCoin();
    close.CalculateGoldDistribute();
    close.ShowReward();
  }
  // A view plays its banner first and starts the bonus when it has played.
  if (m_View)
    m_View->OnLevelWin();
  else
    StartBonus();
}

void LevelOutcome::StartBonus() {
  // Only a win that is still waiting starts a bonus: a second call from the view, or one after
  // BreakBonus(), ends here.
  if (m_Stage != Stage::Won) return;
  m_Stage = Stage::Bonus;
  // LevelComplete() has already run at this stage, so the count compared is the one after the win.
  if (InGameLevelSubSystem::Instance()->GetPassedLevelCount() == 1)
    QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelLevel1BonusTimeShow);
  auto* board = MatchGameMain::Instance();
  // Without a board there is nothing to play, so the attempt goes straight to its result.
  if (!board) {
    OnBonusDone();
    return;
  }
  // Each bonus gets its own number, and its callback acts only if that number is still current. If
  // bonus 4 is given up, BreakBonus() moves the number to 5 and a late callback carrying 4 is
  // ignored.
  const uint32_t serial = ++m_BonusSerial;
  board->BonusTime([serial] {
    auto* outcome = LevelOutcome::Instance();
    if (outcome->m_BonusSerial == serial) outcome->OnBonusDone();
  });
}

void LevelOutcome::OnBonusDone() {
  // The result is reached once: a repeated end, or one after the bonus was broken off, does not
  // tell the view again.
  if (m_Stage != Stage::Bonus) return;
  m_Stage = Stage::Result;
  if (m_View) m_View->OnBonusPlayed();
}

void LevelOutcome::BreakBonus() {
  // Won is accepted as well as Bonus, so the player can skip while the banner is still playing;
  // the Result stage then keeps StartBonus() from starting anything.
  if (m_Stage != Stage::Won && m_Stage != Stage::Bonus) return;
  m_Stage = Stage::Result;
  // Makes the callback of a running bonus stale. OnBonusPlayed() is therefore not called on this
  // path, and the caller has to go on to the result itself.
  ++m_BonusSerial;
  if (auto* board = MatchGameMain::Instance()) {
    board->GameCloseMng().OnBreakBonus();
    // Only the end is given up: a bonus not started yet never starts, and trails already queued land and their
    // specials fire at their pace.
    board->ClearBonusCB();
  }
}

// ---- loss and continue

void LevelOutcome::OnGameLose() {
  // There is no once-only guard as in OnGameWin(), because an attempt that was continued can be
  // lost again; each loss marks the record anew with the values of that moment.
  m_Stage = Stage::Lost;
  if (m_CurLevelData) m_CurLevelData->Fail(CloseValues());
  InGameLevelSubSystem::Instance()->OnFail();
  if (m_View) m_View->OnLevelLose();
}

int32_t LevelOutcome::ContinueCount() const { return GoalStepManager::Instance()->AddFiveCount; }

// Zero means there is no price, not a free continue: BuyContinue() refuses any price below 1.
int32_t LevelOutcome::ContinuePrice(int32_t continues) {
  const auto& global = MatchConfigManager::Instance()->GlobalData();
  if (!global) {
    CommonUtils::LogError("UIMatchContinue: no level settings, no continue price");
    return 0;
  }
  return global->GetAddFiveStepCost(continues);
}

std::vector<int32_t> LevelOutcome::ContinueExtras(int32_t continues) {
  const auto& global = MatchConfigManager::Instance()->GlobalData();
  return global ? global->GetAddFiveStepExtra(continues) : std::vector<int32_t>{};
}

// Takes the payment and reports it, but adds no steps; those come from ApplyContinue(). The report
// has to go out first, because it numbers this continue as AddFiveCount + 1 and ApplyContinue()
// raises that count.
LevelOutcome::ContinueBuy LevelOutcome::BuyContinue(int32_t price, int32_t closeTip) {
  // Checked ahead of the spend so the caller can tell a player short of diamonds from a continue
  // refused for another reason.
  if (DiamondModel::Instance()->DiamondNumber() < price) return ContinueBuy::TooFewDiamonds;
  if (price < 1) {
    CommonUtils::LogError(fmt::format("UIMatchContinue: price {0} is not a price, no continue", price));
    return ContinueBuy::Refused;
  }
  if (!DiamondModel::Instance()->CostDiamond(price, ItemChangeReason::AddFive)) {
    CommonUtils::LogError(fmt::format("UIMatchContinue: the spend of {0} diamonds was refused, no continue", price));
    return ContinueBuy::Refused;
  }
  ReportContinue(price, closeTip);
  // Reached only when the diamonds were spent, so a refused purchase leaves the coupon in place.
  AdSubSystem::Instance()->ClearResurrectionCoupon();
  return ContinueBuy::Bought;
}

bool LevelOutcome::ContinueByVideo(int32_t cost, int32_t closeTip) {
  // A cost of zero skips the spend. A refused spend returns before the ad is counted, so neither
  // the ad index nor the flag changes.
  if (cost > 0 && !DiamondModel::Instance()->CostDiamond(cost, ItemChangeReason::AddFive)) {
    CommonUtils::LogError(fmt::format("UIMatchContinue: the spend of {0} diamonds was refused, no continue", cost));
    return false;
  }
  AdSubSystem::Instance()->WatchResurrectionAd();
  m_UseAdResurrection = true;
  ReportContinue(cost, closeTip);
  return true;
}

void LevelOutcome::ContinueBySeries(int32_t closeTip) {
  // Marked like a continue by video, but with no ad counted here and 0 reported as paid.
  m_UseAdResurrection = true;
  ReportContinue(0, closeTip);
}

int32_t LevelOutcome::CouponPrice(int32_t adIndex) {
  return Quenlow::AdDataConfigManager::Instance()->GlobalData.ExtraCoinAt(adIndex);
}

int32_t LevelOutcome::VideoContinueCost() { return CouponPrice(AdSubSystem::Instance()->GetResurrectionAdIndex()); }

// Holding exactly the price is enough; the same comparison opens BuyContinue().
bool LevelOutcome::ShortOfDiamonds(int32_t price) { return DiamondModel::Instance()->DiamondNumber() < price; }

int32_t LevelOutcome::TakeContinueCoupon() {
  auto* ads = AdSubSystem::Instance();
  // Read once before WatchResurrectionAd(), so the stored coupon and the returned price belong to
  // the same ad even if that call moves the index.
  const int32_t index = ads->GetResurrectionAdIndex();
  ads->SetResurrectionCoupon(index);
  ads->WatchResurrectionAd();
  return CouponPrice(index);
}

void LevelOutcome::ReportContinueOffer() {
  // Plus one because the offer is for the next continue: with none taken yet, relive_count is 1.
  QLBI::SendGameEvent(GameEventType::GameEventReliveOpen, "", "", "", "",
                      [](GameEventExtras& extras) { FillAttemptExtras(extras, GoalStepManager::Instance()->AddFiveCount + 1); });
}

void LevelOutcome::ReportContinueShop(bool fromCounter) {
  QLBI::SendGameEvent(GameEventType::GameEventReliveShop, fromCounter ? "1" : "0");
}

// Has to run before AddFiveStep(). Called later, the first continue would be reported as
// relive_count 2 instead of 1.
void LevelOutcome::ReportContinue(int32_t paid, int32_t closeTip) {
  QLBI::SendGameEvent(GameEventType::GameEventReliveDone, std::to_string(paid), std::to_string(closeTip), "", "",
                      [](GameEventExtras& extras) { FillAttemptExtras(extras, GoalStepManager::Instance()->AddFiveCount + 1); });
}

void LevelOutcome::ApplyContinue(const std::vector<int32_t>& extras) {
  // Back to Playing, so IsDecided() no longer answers from the loss and the attempt can be won or
  // lost again.
  m_Stage = Stage::Playing;
  GoalStepManager::Instance()->AddFiveStep();
  auto* main = MatchGameMain::Instance();
  // The steps are granted in any case; the extra pieces need both a board and a list that is not
  // empty.
  if (!main || extras.empty()) return;
  std::vector<BlockType> items;
  for (int32_t bt : extras) items.push_back(static_cast<BlockType>(bt));
  main->AddStepExtra(items);
}

int32_t LevelOutcome::Decline() {
  m_Stage = Stage::Declined;
  auto* level = InGameLevelSubSystem::Instance();
  // Read before LevelFail(), so the caller gets the streak as it stood when the player gave up.
  const int32_t streak = level->GetCurWinChallengeLevel();
  level->LevelFail();
  return streak;
}

// ---- quit

void LevelOutcome::Quit() { Quit(m_CurLevelData.get(), CloseValues()); }

// The record may be null, in which case only the level's own state is told. The closing values are
// passed in, so they are gathered before LevelQuit() runs.
void LevelOutcome::Quit(MatchLevelInfo* record, const MatchLevelClose& close) {
  m_Stage = Stage::Quit;
  // Marks the record "quit" and sends it.
  if (record) record->Quit(close);
  InGameLevelSubSystem::Instance()->LevelQuit();
}

// ---- boosters

void LevelOutcome::UnlockBoosters(int32_t level) {
  // The in-level boosters; the level's own commit holds them.
  if (!M3()) return;
  // The same four resource ids that ConsumeBooster() derives from the booster's block type.
  BoosterPurchase::Unlock({1, 2, 3, 4}, level, kBoosterUnlock, false);
}

bool LevelOutcome::ConsumeBooster(BlockType bt) {
  // Relies on the four booster types standing next to each other in BlockType, starting with
  // PowerHammer, in the order of resource ids 1 to 4. PowerHammer gives index 0 and id 1, and the
  // last gives index 3 and id 4; reordering the enum would charge the wrong booster.
  const int32_t index = static_cast<int32_t>(bt) - static_cast<int32_t>(BlockType::PowerHammer);
  if (index < 0 || index >= 4) {
    CommonUtils::LogError(fmt::format("unknown power type {0}", BlockTypeName(bt)));
    return false;
  }
  const auto id = static_cast<ResourceId>(index + 1);
  UserData::Instance()->AddRes(id, -1, kBoosterUse);
  StrategySubSystem::Instance()->RecordInGamePowerUse(id);
  auto* gs = GoalStepManager::Instance();
  // Here relive_count is the number of continues already taken, without the plus one of the
  // continue reports.
  QLBI::SendGameEvent(GameEventType::GameEventInnerBoostUse, BlockTypeName(bt), "", "", "",
                      [gs](GameEventExtras& x) { FillAttemptExtras(x, gs ? gs->AddFiveCount : 0); });
  return true;
}

// ---- the attempt's values

MatchLevelClose LevelOutcome::CloseValues() {
  MatchLevelClose close;
  auto* gs = GoalStepManager::Instance();
  close.add_five_count = gs->AddFiveCount;
  close.left_goal_count = gs->GetLeftTargetCount();
  close.left_step_count = gs->LeftStep();
  // Without a board the booster and piece counts keep the defaults of MatchLevelClose.
  if (auto* board = MatchGameMain::Instance()) {
    close.power_hammer = board->PWMng().GetUseCount(BlockType::PowerHammer);
    // The record's names differ from the block types: power_plane counts PowerHorizon and
    // power_rocket counts PowerVertical.
    close.power_plane = board->PWMng().GetUseCount(BlockType::PowerHorizon);
    close.power_rocket = board->PWMng().GetUseCount(BlockType::PowerVertical);
    close.power_shuffle = board->PWMng().GetUseCount(BlockType::PowerShuffle);
    close.fly_gen_count = board->FlyGenCount;
    close.rocket_gen_count = board->RocketGenCount;
    close.bomb_gen_count = board->BombGenCount;
    close.lightball_gen_count = board->LightballGenCount;
  }
  return close;
}

// The caller passes relive_count, because an offer or a purchase counts the continue at hand while
// a booster's use counts only those taken.
void LevelOutcome::FillAttemptExtras(GameEventExtras& x, int32_t relive_count) {
  auto* levels = InGameLevelSubSystem::Instance();
  auto* goals = GoalStepManager::Instance();
  auto* board = MatchGameMain::Instance();
  const auto* diff = levels->GetCurDifficulty(false);
  // Counts the pieces standing on the board at this moment; the gen_count values further down come
  // from the board's own counters instead.
  auto onBoard = [board](BlockType t) { return std::to_string(board ? board->GetObjectCount(t) : 0); };
  x.emplace_back("level_count", std::to_string(levels->GetCurLevelCount()));
  x.emplace_back("layout_id", std::to_string(levels->GetCurLevelLayout()));
  x.emplace_back("level_difficulty", std::to_string(diff ? diff->id : 0));
  x.emplace_back("relive_count", std::to_string(relive_count));
  x.emplace_back("left_goal_count", std::to_string(goals ? goals->GetLeftTargetCount() : 0));
  x.emplace_back("left_rocket", onBoard(BlockType::Rocket));
  x.emplace_back("left_fly", onBoard(BlockType::Fly));
  x.emplace_back("left_lightball", onBoard(BlockType::LightBall));
  x.emplace_back("left_bomb", onBoard(BlockType::Bomb));
  x.emplace_back("fly_gen_count", std::to_string(board ? board->FlyGenCount : 0));
  x.emplace_back("rocket_gen_count", std::to_string(board ? board->RocketGenCount : 0));
  x.emplace_back("bomb_gen_count", std::to_string(board ? board->BombGenCount : 0));
  x.emplace_back("lightball_gen_count", std::to_string(board ? board->LightballGenCount : 0));
  x.emplace_back("total_step", std::to_string(goals ? goals->TotalStep : 0));
  x.emplace_back("total_goal", std::to_string(goals ? goals->TotalGoal : 0));
}

}  // namespace MatchGame
