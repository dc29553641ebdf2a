// The player's place in the match-3 levels.
#include "match3/level/InGameLevelSubSystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "analytics/QLBI.h"
#include "config/hub/ConfigHubUtil.h"
#include "economy/EnergyModel.h"
#include "match3/MatchLayoutJson.h"
#include <utility>

using MatchGame::LevelConfigJson;
using MatchGame::LevelDiffcultyJson;
using MatchGame::MatchConfigManager;
using QuenlowSDK::Storage::StorageM3Game;

// Only the number changes here; GetCurDifficulty looks up the matching table row on each call, so
// the new profile applies from the next lookup on.
void InGameLevelSubSystem::UpdateDiff(int32_t id) {
  CommonUtils::Log("更新当前难度:  " + std::to_string(id), ColorOfLog::black);
  diffId = id;
}

const LevelConfigJson* InGameLevelSubSystem::LayoutRow() const {
  // The layout number in play is itself a key of the level table.
  const int32_t layout = MatchGame::MatchGameData::Instance()->CurLevelID;
  // Zero or below means no layout is in play, so the methods built on this row (start profile,
  // change point) stop at their null test.
  if (layout <= 0) return nullptr;
  return MatchConfigManager::Instance()->GetLevelConfig(layout);
}

// A missing record shows up as std::out_of_range and becomes null here, so callers test the
// pointer and use their own default, such as 0 passed levels. Other exceptions still reach the
// caller.
StorageM3Game* InGameLevelSubSystem::M3() {
  try {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageM3Game>();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

const LevelDiffcultyJson* InGameLevelSubSystem::GetSimpleDiffculty() {
  const LevelConfigJson* row = LayoutRow();
  if (!row || row->LevelDiff.empty()) return nullptr;
  // The number is stored before the lookup, so diffId has changed even if the table holds no row
  // for it and the result is null. GetStartDiffculty reads diffId straight after this call.
  diffId = row->LevelDiff.back();
  return MatchConfigManager::Instance()->GetDifficultyConfig(diffId);
}

const LevelDiffcultyJson* InGameLevelSubSystem::GetCurDifficulty(bool) const {
  // No profile chosen for the level yet (ids start at 1): the bags keep their shares, and nothing is missing.
  if (diffId <= 0) return nullptr;
  return MatchConfigManager::Instance()->GetDifficultyConfig(diffId);
}

void InGameLevelSubSystem::Init() { InitOnce(); }

bool InGameLevelSubSystem::SkipLevelFailOnce() { return std::exchange(__skip_fail, false); }

void InGameLevelSubSystem::SetSkipLevelFailOnce(bool value) {
  CommonUtils::Log(fmt::format("Set Skip Level Fail {0}", value ? "True" : "False"), ColorOfLog::red);
  __skip_fail = value;
}

// The level about to be played (or in play), by its id: not the layout it is played with.
// Level id 0: the ladder has no row for that count (none passed yet, or past its end): no level. Without a
// ladder read (a board built on its own) there is no level either, and nothing to report.
const LevelConfigJson* InGameLevelSubSystem::GetCurLevelConfig() const {
  if (!MatchConfigManager::Instance()->HasLevelCounts()) return nullptr;
  const int32_t id = GetCurLevelID();
  return id > 0 ? MatchConfigManager::Instance()->GetLevelConfig(id) : nullptr;
}

const LevelConfigJson* InGameLevelSubSystem::GetPassedLevelConfig() const {
  if (!MatchConfigManager::Instance()->HasLevelCounts()) return nullptr;
  const int32_t id = GetPassedLevelID();
  return id > 0 ? MatchConfigManager::Instance()->GetLevelConfig(id) : nullptr;
}

// True needs three things: the level names a fail count and a spare layout, the saved run-outs
// have reached that count, and the spare layout's data can be found. With failure_count 3, two
// run-outs still give the normal layout and the third switches. The data test comes last, so a
// missing layout falls back to the normal one.
bool InGameLevelSubSystem::UseContinousFailLayout() const {
  const LevelConfigJson* row = MatchConfigManager::Instance()->GetLevelConfig(GetCurLevelID());
  if (!row || row->failure_count <= 0 || row->layout_failure <= 0) return false;
  const StorageM3Game* m3 = M3();
  if (!m3 || m3->FailChallengeCount() < row->failure_count) return false;
  return MatchGame::GameResWrapper::GetLayoutData(row->layout_failure) != nullptr;
}

int32_t InGameLevelSubSystem::GetCurLevelLayout() const {
  const LevelConfigJson* row = MatchConfigManager::Instance()->GetLevelConfig(GetCurLevelID());
  if (!row) return 0;
  return UseContinousFailLayout() ? row->layout_failure : row->layout;
}

namespace {
// 0 means "no limit": it is returned when the global row is absent, and callers treat a configured
// 0 or a negative number the same way.
int32_t MaxLevelLimit() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  return global ? global->Max_Level_Limit : 0;
}
}  // namespace

bool InGameLevelSubSystem::ReachMaxLimit() const {
  const int32_t limit = MaxLevelLimit();
  return limit > 0 && GetPassedLevelCount() >= limit;
}

// 1 is the result LevelComplete stores; LevelFail stores 0 and LevelQuit stores 2, so neither
// counts as a win. Without a save record the answer is false.
bool InGameLevelSubSystem::IsLastLevelTryWin() const {
  const StorageM3Game* m3 = M3();
  return m3 && m3->LastLevelRet() == 1;
}

void InGameLevelSubSystem::LevelComplete() {
  StorageM3Game* m3 = M3();
  if (!m3) return;
  // Read before anything below changes state. If no profile is in force or its row is missing, the
  // raw diffId is saved instead, which may be 0.
  const LevelDiffcultyJson* diff = GetCurDifficulty(false);
  m3->SetLastLevelDiff(diff ? diff->id : diffId);
  auto* data = MatchGame::MatchGameData::Instance();
  m3->PlayedLevelIDs().Add(data->CurLevelID);
  // Before the count moves: the factor and the bound are the won level's.
  AdjustLevelDifficulty(1);
  TryFinishMissionChain();
  dynamicDiffState.clear();
  // At the limit the count stays and the same level number is offered again; a count beyond it (an old save
  // or a debug jump) is not moved either.
  const int32_t limit = MaxLevelLimit();
  // The milestone event is tied to the count really moving. With a limit of 100, going from 99 to
  // 100 sends it once; further wins at 100 send nothing.
  if (limit <= 0 || m3->PlayedLevelCount() < limit) {
    m3->SetPlayedLevelCount(m3->PlayedLevelCount() + 1);
    LevelPlayedBI(m3->PlayedLevelCount());
  }
  // The count has already moved, so the win that reaches the challenge's start level also counts
  // toward the streak: with a start level of 10, the tenth win takes the streak from 0 to 1. The
  // test for 2 or less caps the streak at 3, the last one with an item list.
  if (IsWinChallengeOpen() && m3->WinChallengeCount() <= 2) m3->SetWinChallengeCount(m3->WinChallengeCount() + 1);
  m3->SetLastPlayedLevel(m3->PlayedLevelCount());
  m3->SetLastLevelRet(1);
  // A win ends the run-outs, so the next level begins with its normal layout and not its
  // continuous-fail one.
  m3->SetFailChallengeCount(0);
  if (data->UseEnergy) {
    // The flag is cleared before the energy is given back, so one start can return its energy only
    // once.
    data->UseEnergy = false;
    UserData::Instance()->AddRes(ResourceId::Energy, 1, static_cast<int32_t>(ItemChangeReason::PlayLevelStart));
  }
}

void InGameLevelSubSystem::OnFail() {
  if (StorageM3Game* m3 = M3()) m3->SetFailChallengeCount(m3->FailChallengeCount() + 1);
  // Forgetting the fired changes lets TriggerDiffcultChange fire again for the same row. A change
  // of the Failure kind can then react to the count just raised.
  dynamicDiffState.clear();
}

int32_t InGameLevelSubSystem::GetPassedLevelCount() const {
  const StorageM3Game* m3 = M3();
  return m3 ? m3->PlayedLevelCount() : 0;
}

// The lookup key is the passed count plus one: with 0 levels passed it asks for the row of count
// 1. Winning a level therefore moves this id, which is why LevelComplete adjusts the difficulty
// first.
int32_t InGameLevelSubSystem::GetCurLevelID() const {
  const auto* row = MatchConfigManager::Instance()->GetLevelCountData(GetCurLevelCount());
  return row ? row->level_id : 0;
}

int32_t InGameLevelSubSystem::GetPassedLevelID() const {
  const auto* row = MatchConfigManager::Instance()->GetLevelCountData(GetPassedLevelCount());
  return row ? row->level_id : 0;
}

bool InGameLevelSubSystem::IsWinChallengeOpen() {
  const auto& global = MatchConfigManager::Instance()->GlobalData();
  if (!global || GetPassedLevelCount() < global->WinChallengeStartLevel) return false;
  StorageM3Game* m3 = M3();
  if (m3 && !m3->WinChallengeFirstOpened()) m3->SetWinChallengeFirstOpened(true);
  return true;
}

int32_t InGameLevelSubSystem::GetCurWinChallengeLevel() const {
  const StorageM3Game* m3 = M3();
  return m3 ? m3->WinChallengeCount() : 0;
}

const std::vector<int32_t>* InGameLevelSubSystem::GetCurWinChallengeItems() const {
  const auto& global = MatchConfigManager::Instance()->GlobalData();
  if (!global) return nullptr;
  switch (GetCurWinChallengeLevel()) {
    case 1: return &global->WinChallengeLevel1;
    case 2: return &global->WinChallengeLevel2;
    case 3: return &global->WinChallengeLevel3;
    default: return nullptr;
  }
}

namespace {
// Shared by a given-up and a quit level. The passed count is copied but not raised, so the same
// level is offered again.
void StoreAttempt(StorageM3Game& m3, int32_t result, int32_t diff) {
  m3.SetLastPlayedLevel(m3.PlayedLevelCount());
  m3.SetLastLevelRet(result);
  m3.SetLastLevelDiff(diff);
}
}  // namespace

void InGameLevelSubSystem::LevelFail() {
  StorageM3Game* m3 = M3();
  if (!m3) return;
  const LevelDiffcultyJson* diff = GetCurDifficulty(false);
  StoreAttempt(*m3, 0, diff ? diff->id : diffId);
  // A loss counts against the difficulty here, while the run-out count is raised in OnFail.
  // Calling one does not do the work of the other.
  AdjustLevelDifficulty(-1);
  if (IsWinChallengeOpen()) m3->SetWinChallengeCount(0);
  // Sent last and handled at once, so listeners already see the stored attempt, the moved
  // difficulty and the cleared streak.
  Framework::CommonEvent failed(EventLevelFailed);
  Framework::EventDispatcher::Instance()->DispatchEventImmediately(failed);
}

// Quitting breaks the win streak like a failure, but leaves the difficulty index and the run-out
// count alone and raises no event.
void InGameLevelSubSystem::LevelQuit() {
  StorageM3Game* m3 = M3();
  if (!m3) return;
  if (IsWinChallengeOpen()) m3->SetWinChallengeCount(0);
  const LevelDiffcultyJson* diff = GetCurDifficulty(false);
  StoreAttempt(*m3, 2, diff ? diff->id : diffId);
}

void InGameLevelSubSystem::LevelPlayedBI(int32_t passed_count) {
  // Matches exact counts, so it relies on being called with each new count as the player reaches
  // it.
  switch (passed_count) {
    case 10: case 30: case 50: case 70: case 100: case 120: case 150: case 200: case 300:
      QLBI::DoThirdPartyEvt("GAME_EVENT_PASS_LV" + std::to_string(passed_count));
      break;
    default: break;
  }
}

void InGameLevelSubSystem::DebugJumpLevel(int32_t jindex) {
  if (!ClientBuild::isDebug) return;
  if (StorageM3Game* m3 = M3()) m3->SetPlayedLevelCount(jindex);
}

void InGameLevelSubSystem::SetLevelRecordNew() {
  if (StorageM3Game* m3 = M3()) m3->SetPlayedLevelCount(0);
}

float InGameLevelSubSystem::GetAdjustFactor(bool add_diff) const {
  const LevelConfigJson* row = MatchConfigManager::Instance()->GetLevelConfig(GetCurLevelID());
  float factor = 1;
  if (row) {
    // A custom weight of 0.01 or less counts as not set and leaves the factor at 1.
    const float custom = add_diff ? row->custom_diff_add : row->custom_diff_minus;
    if (custom > 0.01f) {
      factor = custom;
      CommonUtils::Log(fmt::format("Layout {0} custome mul {1}", row->layout, custom), ColorOfLog::black);
    }
  }
  const auto& global = MatchConfigManager::Instance()->GlobalData();
  // Unlimited energy scales the weight on top of the custom one, unless the row sets
  // ignore_diff_mul to 1. A custom weight of 0.5 and an energy factor of 0.8 give 0.4.
  if ((!row || row->ignore_diff_mul != 1) && global && EnergyModel::Instance()->IsEnergyUnlimited())
    factor *= global->AdjustFactorByUnlimitEnergy;
  return factor;
}

void InGameLevelSubSystem::AdjustLevelDifficulty(float fa) {
  StorageM3Game* m3 = M3();
  if (!m3) return;
  // Wins and losses build up in one saved fraction, and the index moves only for whole units. A
  // saved 0.4 plus a win of weight 1 gives 1.4: the index drops by one toward the hardest profile
  // and 0.4 is kept. A saved -0.7 and a loss of weight 0.5 give -1.2: one step easier, with -0.2
  // kept.
  const float adjust = m3->DifficultyAdjust() + GetAdjustFactor(fa > 0) * fa;
  float left = adjust;
  int32_t index = m3->CurDifficulty();
  bool moved = false;
  if (left >= 1) {
    while (left >= 1) {
      left -= 1;
      index = std::max(0, index - 1);
      moved = true;
    }
  } else {
    const LevelConfigJson* row = MatchConfigManager::Instance()->GetLevelConfig(GetCurLevelID());
    // The upper bound comes from the current level's own list; without a row or with an empty list
    // it is 0.
    const int32_t last = row && !row->LevelDiff.empty() ? static_cast<int32_t>(row->LevelDiff.size()) - 1 : 0;
    while (left <= -1) {
      left += 1;
      index = std::min(index + 1, last);
      moved = true;
    }
  }
  m3->SetDifficultyAdjust(left);
  m3->SetCurDifficulty(index);
  if (moved) CommonUtils::Log(fmt::format("Add Difficulty by {0} ret {1}", adjust, index), ColorOfLog::magenta);
}

void InGameLevelSubSystem::InitStartDifficultyID() {
  const LevelConfigJson* row = LayoutRow();
  if (!row || row->LevelDiff.empty()) return;
  const StorageM3Game* m3 = M3();
  // The saved index may come from a level with a longer list, so it is clamped to this one: index
  // 4 with three profiles selects the third. The empty-list test above must stay, since the clamp
  // needs an upper bound of at least 0.
  const int32_t index = std::clamp(m3 ? m3->CurDifficulty() : 0, 0, static_cast<int32_t>(row->LevelDiff.size()) - 1);
  curDiffIdent = row->LevelDiff[static_cast<size_t>(index)];
  startDiffID = row->LevelDiff.front();
}

const LevelDiffcultyJson* InGameLevelSubSystem::GetStartDiffculty() {
  TriggerDynamicDiff = false;
  // Each start forgets earlier changes, so the TriggerDiffcultChange call below can fire afresh
  // for this row.
  dynamicDiffState.clear();
  const LevelConfigJson* row = LayoutRow();
  if (!row || row->LevelDiff.empty()) return nullptr;
  // Must run before the trigger test below, which takes the player's profile from curDiffIdent.
  InitStartDifficultyID();
  // After the first purchase the levels start eased until a level eased in play has been won.
  const StorageM3Game* m3 = M3();
  if (MatchGame::MatchGameMain::FirstPaid() && !(m3 && m3->IsFirstPaid() && m3->FirstPaidChangeDiffPassed())) {
    const LevelDiffcultyJson* easy = GetSimpleDiffculty();
    // The bag activates the start (or changed) profile right after taking this one: both must be the easy one,
    // or the easing would be undone before the first piece is drawn.
    startDiffID = curDiffIdent = diffId;
    return easy;
  }
  // The player's own profile is used at once only if the change point is already met; otherwise
  // the level opens with the first profile. With the list 11, 12, 13 and a saved index of 2, that
  // means 13 or 11.
  if (TriggerDiffcultChange())
    diffId = startDiffID = curDiffIdent;
  else
    diffId = row->LevelDiff.front();
  CommonUtils::Log(fmt::format("关卡： {0}, 难度索引： 0, 难度ID : {1}", row->layout, diffId), ColorOfLog::black);
  return MatchConfigManager::Instance()->GetDifficultyConfig(diffId);
}

bool InGameLevelSubSystem::DiffChangeData(const LevelConfigJson*& row, int32_t& type, int32_t& value) const {
  row = LayoutRow();
  if (!row) return false;
  try {
    row->GetDiffChangeData(type, value);
    return true;
  } catch (const std::invalid_argument& e) {
    // A level without a change point simply never changes; the data fault is reported, the move goes on.
    engine::Debug::LogError(e.what());
    return false;
  }
}

bool InGameLevelSubSystem::StartDiffculty(DiffTriggerType dtType, int32_t step) {
  const LevelConfigJson* row = nullptr;
  int32_t type = 0, value = 0;
  if (!DiffChangeData(row, type, value)) return false;
  // True when the change point lies at or above the given amount. A level of 20 moves that changes
  // at 25 moves left is past its point from the start; one that changes at 10 is not.
  if (type != static_cast<int32_t>(dtType) || value < step) return false;
  TriggerDynamicDiff = true;
  return true;
}

bool InGameLevelSubSystem::IsStartDiff() {
  const auto* goals = MatchGame::GoalStepManager::Instance();
  return StartDiffculty(DiffTriggerType::Step, goals->TotalStep) || StartDiffculty(DiffTriggerType::Targets, goals->TotalGoal);
}

bool InGameLevelSubSystem::TriggerDiffcultChange() {
  if (!isCanChangeDiff) return false;
  const LevelConfigJson* row = nullptr;
  int32_t type = 0, value = 0;
  if (!DiffChangeData(row, type, value)) return false;
  // One change per row: once fired, the row stays blocked until the map is cleared by a new start,
  // a win or a run-out.
  if (auto it = dynamicDiffState.find(row->id); it != dynamicDiffState.end() && it->second) return false;
  const auto* goals = MatchGame::GoalStepManager::Instance();
  const StorageM3Game* m3 = M3();
  bool fires = false;
  // Moves and targets must equal the value exactly: 5 fires with 5 left, not with 6 or 4. Run-outs
  // fire at the value or above, and count as 0 without a save record. An unknown kind never fires.
  switch (static_cast<DiffTriggerType>(type)) {
    case DiffTriggerType::Step: fires = goals->LeftStep() == value; break;
    case DiffTriggerType::Targets: fires = goals->GetLeftTargetCount() == value; break;
    case DiffTriggerType::Failure: fires = (m3 ? m3->FailChallengeCount() : 0) >= value; break;
  }
  if (!fires) return false;
  TriggerDynamicDiff = true;
  if (auto* main = MatchGame::MatchGameMain::Instance()) main->AfterChangeRandomPool();
  dynamicDiffState[row->id] = true;
  return true;
}
