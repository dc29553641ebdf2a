// The mission chain over the match-3 save record: rotation, expiry, earning from won levels and claiming.
#include <algorithm>
#include <climits>
#include <string>

#include <fmt/format.h>

#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Resources.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "match3/ConstData.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchLayoutJson.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "framework/core/WindowPort.h"
#include "framework/core/UINameConst.h"
#include "analytics/QLBI.h"
#include "match3/MatchGameData.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"

using MatchGame::MatchConfigManager;
using MatchGame::MissionChainJson;

using QuenlowSDK::Storage::StorageM3Game;

namespace {
constexpr int64_t kDayMs = 86400000LL;
constexpr int32_t kReasonMissionchain = static_cast<int32_t>(ItemChangeReason::Missionchain);
}  // namespace

// Without a save record there is no chain: this and the plain getters below then answer false or
// 0. A finished chain keeps its id and still counts as a chain here.
bool InGameLevelSubSystem::HasMissionChain() const {
  const StorageM3Game* m3 = M3();
  return m3 && m3->CurMissionChainID() > 0;
}

bool InGameLevelSubSystem::IsCurMissionChainFinished() const {
  const StorageM3Game* m3 = M3();
  return m3 && m3->CurMissionChainFinished();
}

int32_t InGameLevelSubSystem::GetCurMissionProgress() const {
  const StorageM3Game* m3 = M3();
  return m3 ? m3->CurMissionChainProgress() : 0;
}

int32_t InGameLevelSubSystem::GetUnClearedMissionProgress() const {
  const StorageM3Game* m3 = M3();
  return m3 ? m3->CurMissionChainUnClearedCount() : 0;
}

int32_t InGameLevelSubSystem::GetCurMissionChainID() const {
  const StorageM3Game* m3 = M3();
  return m3 ? m3->CurMissionChainID() : 0;
}

int32_t InGameLevelSubSystem::GetCurMissionOrder() const {
  const StorageM3Game* m3 = M3();
  return m3 ? m3->CurMissionChainOrder() : 0;
}

// Gives the global row and the length in days of the running chain. The two outputs are set only
// when the result is true.
bool InGameLevelSubSystem::ChainDays(const MatchGame::LevelGlobalJson*& global, double& days) const {
  const auto& g = MatchConfigManager::Instance()->GlobalData();
  const StorageM3Game* m3 = M3();
  // The table reader keeps MissionChainLastDay at least as long as MissionChains.
  if (!g || !m3 || g->MissionChains.empty() || g->MissionChainLastDay.size() < g->MissionChains.size()) return false;
  global = &*g;
  const int64_t n = static_cast<int64_t>(g->MissionChains.size());
  // The saved index is one past the chain's place in the rotation, as CheckNewMissionChain stores
  // k + 1. With three chains, index 4 gives place 0. Adding n before the second remainder keeps
  // the place in range for an index of 0, which gives place 2 instead of -1.
  const int64_t pos = ((static_cast<int64_t>(m3->CurMissionChainIndex()) - 1) % n + n) % n;
  days = g->MissionChainLastDay[static_cast<size_t>(pos)];
  return true;
}

// Start time plus the chain's whole days in milliseconds; 0 when the length is unknown, which
// callers would read as long past.
int64_t InGameLevelSubSystem::ChainEndMs() const {
  const MatchGame::LevelGlobalJson* global = nullptr;
  double days = 0;
  const StorageM3Game* m3 = M3();
  if (!m3 || !ChainDays(global, days)) return 0;
  return m3->CurMissionChainStartTime() + static_cast<int64_t>(days) * kDayMs;
}

// Starts the next chain of the rotation once the player has passed enough levels and no other
// chain holds the slot. It can be called repeatedly, as it changes nothing until a chain is due.
void InGameLevelSubSystem::CheckNewMissionChain() {
  StorageM3Game* m3 = M3();
  const auto& global = MatchConfigManager::Instance()->GlobalData();
  if (!m3 || !global || GetPassedLevelCount() < global->MissionChainStartLevel) return;
  // A load that found no usable rotation has logged it; no chain runs then.
  if (global->MissionChains.empty() || global->MissionChainLastDay.size() < global->MissionChains.size()) return;
  const int64_t now = CommonUtils::GetCurTime();
  if (HasMissionChain()) {
    // An unfinished chain is never replaced here, even when its time is up:
    // CheckMissionChainExpired has to mark it finished first.
    if (!m3->CurMissionChainFinished()) return;
    const MatchGame::LevelGlobalJson* g = nullptr;
    double days = 0;
    if (!ChainDays(g, days)) return;
    const double passed = static_cast<double>(now - m3->CurMissionChainStartTime()) / kDayMs;
    // A chain completed early still occupies its full time: with a length of 3 days, one finished
    // on day 1 is followed by the next when 3 days have passed since its start.
    if (passed < days) return;
  }
  // k counts all chains started so far and the remainder wraps it: with three chains, k = 4 picks
  // the second one and 5 is stored, from which ChainDays gets back to the same entry.
  const int32_t k = std::max(0, m3->CurMissionChainIndex());
  const int32_t id = global->MissionChains[static_cast<size_t>(k) % global->MissionChains.size()];
  const auto* rows = MatchConfigManager::Instance()->GetMissionChain(id);
  if (!rows || rows->empty()) return;  // logged by the lookup; the rotation waits on the design data
  // The record is changed only after the rows are known to exist, so a chain without data leaves
  // the old state whole and is tried again at the next call.
  m3->SetCurMissionChainIndex(k + 1);
  m3->SetCurMissionChainID(id);
  m3->SetCurMissionChainOrder(rows->front().order);
  // Progress and unclaimed amount left from the previous chain are dropped, not carried over.
  m3->SetCurMissionChainProgress(0);
  m3->SetCurMissionChainUnClearedCount(0);
  m3->SetCurMissionChainStartTime(now);
  m3->SetCurMissionChainFinished(false);
  QLBI::SendGameEvent(GameEventType::GameEventBlockCollectOpen, std::to_string(id), std::to_string(k + 1));
}

void InGameLevelSubSystem::SendChainClose(int32_t finishType) {
  const StorageM3Game* m3 = M3();
  if (!m3) return;
  const int64_t elapsed = CommonUtils::GetCurTime() - m3->CurMissionChainStartTime();
  // Started hours count in full: 3600001 ms is reported as 2 hours, exactly 3600000 as 1. A clock
  // set back before the start gives 0.
  const int64_t hours = elapsed <= 0 ? 0 : (elapsed + 3600000LL - 1) / 3600000LL;
  QLBI::SendGameEvent(GameEventType::GameEventBlockCollectClose, std::to_string(m3->CurMissionChainID()),
                      std::to_string(m3->CurMissionChainOrder()), std::to_string(m3->CurMissionChainIndex()),
                      std::to_string(m3->CurMissionChainProgress() + m3->CurMissionChainUnClearedCount()),
                      [hours, finishType](GameEventExtras& extras) {
                        extras.emplace_back("mission_time", std::to_string(hours));
                        extras.emplace_back("finish_type", std::to_string(finishType));
                      });
}

// Closes a chain whose time ran out before its last mission was done. True only in the call that
// closes it, because the finished flag stops later ones; a chain of unknown length never expires.
bool InGameLevelSubSystem::CheckMissionChainExpired() {
  StorageM3Game* m3 = M3();
  if (!m3 || !HasMissionChain() || m3->CurMissionChainFinished()) return false;
  const MatchGame::LevelGlobalJson* global = nullptr;
  double days = 0;
  if (!ChainDays(global, days)) return false;
  if (ChainEndMs() > CommonUtils::GetCurTime()) return false;
  SendChainClose(0);
  // Set before the event is raised, so that listeners already see the chain as finished.
  m3->SetCurMissionChainFinished(true);
  MissionChainFinished.Invoke();
  return true;
}

std::string InGameLevelSubSystem::GetCurMissionChainLeftTimeString() const {
  if (!HasMissionChain()) return "--:--";
  // An unknown length makes ChainEndMs 0, which leaves a negative rest and so shows the
  // placeholder too.
  const int64_t left = ChainEndMs() - CommonUtils::GetCurTime();
  if (left <= 0) return "--:--";
  return CommonUtils::GetLeftTimeString(CommonUtils::TimeSpan{left});
}

const std::vector<MissionChainJson>* InGameLevelSubSystem::CurChainRows() const {
  if (!HasMissionChain()) return nullptr;
  return MatchConfigManager::Instance()->GetMissionChain(GetCurMissionChainID());
}

// Found by its order number, not by its place in the list. The pointer leads into the loaded chain
// table and belongs to it. Null with an error line when there is no chain or no row has that
// order.
const MissionChainJson* InGameLevelSubSystem::GetCurMission() const {
  const auto* rows = CurChainRows();
  const int32_t order = GetCurMissionOrder();
  if (rows)
    for (const auto& row : *rows)
      if (row.order == order) return &row;
  CommonUtils::LogError(fmt::format("Can't find cur mission order {0} in mission chain {1}", order,
                                    GetCurMissionChainID()), false);
  return nullptr;
}

// The gap counts rows, not order numbers: with orders 1, 3 and 4 and the current one 1, a gap of 1
// gives the row of order 3. A gap below 1 or past the last row is logged and gives null.
const MissionChainJson* InGameLevelSubSystem::GetMissionNextToCurrent(int32_t gap) const {
  const auto* rows = CurChainRows();
  const int32_t order = GetCurMissionOrder();
  if (rows && gap > 0) {
    for (size_t i = 0; i < rows->size(); ++i) {
      if ((*rows)[i].order != order) continue;
      const size_t at = i + static_cast<size_t>(gap);
      if (at < rows->size()) return &(*rows)[at];
      break;
    }
  }
  CommonUtils::LogError(fmt::format("Can't find gap {0} from mission chain {1} order {2}", gap,
                                    GetCurMissionChainID(), order), false);
  return nullptr;
}

// An amount earned but not yet cleared does not count as progress here.
bool InGameLevelSubSystem::IsMissionChainAbsolutelyNoProgress() const {
  const auto* rows = CurChainRows();
  return rows && !rows->empty() && rows->front().order == GetCurMissionOrder() && GetCurMissionProgress() == 0;
}

// How many missions a claim would complete now, without changing the record; it walks the rows as
// ClearMissionChainXP does, so the two must be kept in step. With progress 3, 10 uncleared and
// conditions of 5, 6 and 8, the 13 pay for 5 and 6 and leave 2, so the result is 2.
int32_t InGameLevelSubSystem::GetAvalibleFinishMissionCount() const {
  // Only a new amount can complete something: once UseMissionChainXP has moved it into the
  // progress, the answer is 0 whatever the progress is.
  if (GetUnClearedMissionProgress() == 0) return 0;
  const auto* rows = CurChainRows();
  if (!rows) return 0;
  int64_t a = static_cast<int64_t>(GetCurMissionProgress()) + GetUnClearedMissionProgress();
  int32_t count = 0;
  for (const auto& row : *rows) {
    if (row.order < GetCurMissionOrder()) continue;
    if (a < row.cond_num) break;
    ++count;
    a -= row.cond_num;
  }
  return count;
}

// Adds the collected pieces of a level to the uncleared amount; missions are completed and
// rewarded only by a later claim. The raw count and the multiplier are kept in members besides.
void InGameLevelSubSystem::TryFinishMissionChain() {
  StorageM3Game* m3 = M3();
  if (!m3 || !HasMissionChain()) return;
  int64_t collected = 0;
  for (const auto& [type, count] : MatchGame::MatchGameData::Instance()->FetchCollectResult()) collected += count;
  // Summed in 64 bits and cut to the largest 32-bit value, so that a huge count cannot wrap to a
  // negative one; the totals below are treated alike.
  m_RawCollectTargetCount = static_cast<int32_t>(std::min<int64_t>(collected, INT32_MAX));
  const auto* level = MatchConfigManager::Instance()->GetLevelConfig(GetCurLevelID());
  const auto& global = MatchConfigManager::Instance()->GlobalData();
  int32_t multi = 0;
  if (level && global) {
    if (level->level_type == 1) multi = global->HardLevelMissionChainMulti;
    if (level->level_type == 2) multi = global->SuperHardLevelMissionChainMulti;
  }
  // Other level types, a missing level row or a configured value below 1 all count once. With a
  // multiplier of 2, 12 collected pieces add 24.
  m_RawMulti = std::max(1, multi);
  const int64_t total = static_cast<int64_t>(m3->CurMissionChainUnClearedCount()) +
                        static_cast<int64_t>(m_RawMulti) * m_RawCollectTargetCount;
  m3->SetCurMissionChainUnClearedCount(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

// Moves the uncleared amount into the progress without completing missions or moving the order on,
// so the progress may exceed the current condition; ClearMissionChainXP works from the sum of both
// and settles it.
void InGameLevelSubSystem::UseMissionChainXP() {
  StorageM3Game* m3 = M3();
  if (!m3) return;
  const int64_t sum = static_cast<int64_t>(m3->CurMissionChainProgress()) + m3->CurMissionChainUnClearedCount();
  m3->SetCurMissionChainProgress(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
  m3->SetCurMissionChainUnClearedCount(0);
}

// Pays for missions from the current one on until the amount runs short, and returns the bonus ids
// of the completed ones without granting them; the caller must pass them to GrantMissionRewards.
// With progress 3, 10 uncleared and conditions of 5, 6 and 8, two missions are completed and the
// third becomes current with progress 2.
std::vector<int32_t> InGameLevelSubSystem::ClearMissionChainXP() {
  std::vector<int32_t> rewards;
  StorageM3Game* m3 = M3();
  const auto* rows = CurChainRows();
  if (!m3 || !rows || m3->CurMissionChainFinished()) return rewards;
  int64_t a = static_cast<int64_t>(m3->CurMissionChainProgress()) + m3->CurMissionChainUnClearedCount();
  const int32_t order = m3->CurMissionChainOrder();
  bool completedLast = false;
  for (size_t i = 0; i < rows->size(); ++i) {
    const MissionChainJson& row = (*rows)[i];
    if (row.order < order) continue;
    // The first mission that cannot be paid for becomes the current one and takes the rest as its
    // progress. An amount equal to the condition completes the mission.
    if (row.cond_num > a) {
      m3->SetCurMissionChainUnClearedCount(0);
      m3->SetCurMissionChainProgress(static_cast<int32_t>(a));
      m3->SetCurMissionChainOrder(row.order);
      break;
    }
    rewards.insert(rewards.end(), row.reward.begin(), row.reward.end());
    QLBI::SendGameEvent(GameEventType::GameEventBlockCollectRewardGet, std::to_string(row.chain_id),
                        std::to_string(row.order), std::to_string(m3->CurMissionChainIndex()));
    a -= row.cond_num;
    if (i + 1 == rows->size()) completedLast = true;
  }
  // After the last mission the loop ends without touching progress and uncleared amount, so the
  // closing event still reports their full sum. It is sent with finish type 1, where an expired
  // chain sends 0.
  if (completedLast) {
    CommonUtils::Log(fmt::format("Mission Chain {0} finished", m3->CurMissionChainID()), ColorOfLog::magenta);
    SendChainClose(1);
    m3->SetCurMissionChainFinished(true);
  }
  return rewards;
}

// Returns pairs of resource id and amount, one for each bonus found; an id without a bonus row is
// skipped, and equal resources are not added together.
std::vector<std::pair<int32_t, int32_t>> InGameLevelSubSystem::GrantMissionRewards(const std::vector<int32_t>& bonusIds) {
  std::vector<std::pair<int32_t, int32_t>> granted;
  const std::string chain = std::to_string(GetCurMissionChainID());
  const std::string order = std::to_string(GetCurMissionOrder());
  for (int32_t bonusId : bonusIds) {
    const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(bonusId);
    if (!bonus) continue;
    UserData::Instance()->AddRes(static_cast<ResourceId>(bonus->rewardid), bonus->num, kReasonMissionchain, chain,
                                 order);
    granted.emplace_back(bonus->rewardid, bonus->num);
  }
  // The completed missions and their rewards land in one commit: a stop before it keeps neither, so the
  // amount is still there to claim; a stop after it keeps both.
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  if (storage->Inited()) storage->SaveToLocal();
  return granted;
}

// The claim comes first, because it decides whether the chain is finished: then its event is
// raised, otherwise the window for the next mission opens, also when nothing was completed.
void InGameLevelSubSystem::TryFinishCurMission() {
  if (!HasMissionChain()) return;
  GrantMissionRewards(ClearMissionChainXP());
  if (IsCurMissionChainFinished()) {
    MissionChainFinished.Invoke();
    return;
  }
  Framework::WindowPort::Open(UINameConst::UIMissionChainNextMission);
}

// Adds p times multi to the uncleared amount directly, without a level result. The product is
// formed in 64 bits and the total held between 0 and the largest 32-bit value, so a negative p can
// take away no more than is there.
void InGameLevelSubSystem::AddMissionChainProgress(int32_t p, int32_t multi) {
  StorageM3Game* m3 = M3();
  if (!m3) return;
  m_RawCollectTargetCount = p;
  m_RawMulti = multi;
  const int64_t total = static_cast<int64_t>(m3->CurMissionChainUnClearedCount()) + static_cast<int64_t>(p) * multi;
  m3->SetCurMissionChainUnClearedCount(static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX)));
}

namespace {
// The resource of a mission with exactly one reward. Several rewards, none, or an unknown bonus
// give 0, which makes both reward checks below false.
int32_t SingleRewardResource(const MissionChainJson& row) {
  if (row.reward.size() != 1) return 0;
  const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(row.reward[0]);
  return bonus ? bonus->rewardid : 0;
}
}  // namespace

// Only the first condition type decides the icon, even when the mission accepts several.
std::shared_ptr<engine::Sprite> MissionChainJson::GetCondSprite() const {
  if (conds.empty()) return nullptr;
  return MatchGame::GameResWrapper::GetSprite(ConstData::ToGoalIconName(static_cast<BlockType>(conds[0])));
}

// Takes the icon from the row's image, or from the first reward's resource when no image is set.
// Null when neither leads to one, so callers must cope with a missing sprite.
std::shared_ptr<engine::Sprite> MissionChainJson::GetRewardSprite() const {
  if (image.empty()) {
    if (reward.empty()) return nullptr;
    CommonUtils::LogWarning(fmt::format("Mission Chain {} order {} has no image but {} rewards", chain_id, order,
                                      reward.size()));
    const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(reward[0]);
    return bonus ? UserData::GetResourceIcon(static_cast<ResourceId>(bonus->rewardid)) : nullptr;
  }
  // The form is atlas#sprite, split at the first mark: "Shop#gem" looks for gem in Shop, while a
  // plain "gem" is looked for in UICommonAtlas.
  const size_t hash = image.find('#');
  const std::string atlas = hash == std::string::npos ? "UICommonAtlas" : image.substr(0, hash);
  const std::string sprite = hash == std::string::npos ? image : image.substr(hash + 1);
  // Design data names the atlas: it may only point inside the game's assets.
  if (!engine::Resources::IsSafePath(atlas) || sprite.empty() || sprite.find('/') != std::string::npos) {
    CommonUtils::LogError(fmt::format("Mission Chain {} order {} refuses image \"{}\"", chain_id, order, image));
    return nullptr;
  }
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(atlas, sprite);
}

bool MissionChainJson::IsCoinReward() const { return SingleRewardResource(*this) == 101; }

bool MissionChainJson::IsEnergyReward() const {
  const int32_t id = SingleRewardResource(*this);
  return id == 301 || id == 302;
}

