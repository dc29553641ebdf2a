// The running mission chain: its current mission, the time left and the payout of completed missions.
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
#include "progress/level/InGameLevelSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "framework/core/WindowPort.h"
#include "framework/core/UINameConst.h"

using MatchGame::MatchConfigManager;
using MatchGame::MissionChainJson;

namespace {
// Turns the waiting progress into mission payouts and supplies the texts and icons that describe a
// chain. The state is missionChain: chainId picks the rows of the config table and order picks the
// row in force, so moving order past the last row is what marks the chain as finished.
// TryFinishCurMission is the one method here that changes this state; the others read it or the
// table rows.
constexpr int32_t kReasonMissionchain = 12;
}

// Null means no chain, no rows for it, or no row with that order. It stays silent because a
// finished chain gets here in normal play.
const MissionChainJson* InGameLevelSubSystem::GetCurMissionQuiet() const {
  if (!HasMissionChain()) return nullptr;
  const auto* rows = MatchConfigManager::Instance()->GetMissionChain(missionChain.chainId);
  if (!rows) return nullptr;
  for (const auto& row : *rows)
    if (row.order == missionChain.order) return &row;
  return nullptr;
}

const MissionChainJson* InGameLevelSubSystem::GetCurMission() const {
  const MissionChainJson* row = GetCurMissionQuiet();
  if (!row)
    CommonUtils::LogError("Can't find cur mission order " + std::to_string(missionChain.order) +
                          " in mission chain " + std::to_string(missionChain.chainId));
  return row;
}

std::string InGameLevelSubSystem::GetCurMissionChainLeftTimeString() const {
  const int64_t left = missionChain.endMs - CommonUtils::GetCurTime();
  if (!HasMissionChain() || left <= 0) return "--:--";
  return CommonUtils::GetLeftTimeString(CommonUtils::TimeSpan{left});
}

void InGameLevelSubSystem::TryFinishCurMission() {
  const MissionChainJson* mission = GetCurMission();
  // Each pass completes one mission, so a large amount can pay several. With 15 waiting and 4 of
  // 10 done, need is 6: the mission is paid, 9 remain, and a next mission of 20 takes them as
  // progress.
  while (mission && missionChain.waiting > 0) {
    const int32_t need = mission->cond_num - missionChain.progress;
    // An exact match completes the mission and leaves the next one at 0.
    if (missionChain.waiting < need) {
      missionChain.progress += missionChain.waiting;
      missionChain.waiting = 0;
      break;
    }
    missionChain.waiting -= need;
    // Paid before order moves on, since each payout is passed the order it belongs to. A bonus id
    // without a row is skipped and the mission still counts as done.
    for (int32_t bonusId : mission->reward) {
      const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(bonusId);
      if (!bonus) continue;
      UserData::Instance()->AddRes(static_cast<ResourceId>(bonus->rewardid), bonus->num, kReasonMissionchain,
                                   std::to_string(missionChain.chainId), std::to_string(missionChain.order));
    }
    ++missionChain.order;
    missionChain.progress = 0;
    // The quiet lookup, because running out of rows here is the normal end of the chain.
    mission = GetCurMissionQuiet();
  }
  if (!mission) {
    MissionChainFinished.Invoke();
    return;
  }
  Framework::WindowPort::Open(UINameConst::UIMissionChainNextMission);
}

namespace {
// 0 stands for no reward, several rewards or a missing bonus row. It equals none of the ids tested
// below, so a mixed reward is neither coin nor energy.
int32_t SingleRewardResource(const MissionChainJson& row) {
  if (row.reward.size() != 1) return 0;
  const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(row.reward[0]);
  return bonus ? bonus->rewardid : 0;
}
}  // namespace

std::shared_ptr<engine::Sprite> MissionChainJson::GetCondSprite() const {
  if (conds.empty()) return nullptr;
  return MatchGame::GameResWrapper::GetSprite(ConstData::ToGoalIconName(static_cast<BlockType>(conds[0])));
}

std::shared_ptr<engine::Sprite> MissionChainJson::GetRewardSprite() const {
  if (image.empty()) {
    CommonUtils::LogWarning(fmt::format("Mission Chain {} order {} has no image but {} rewards", chain_id, order,
                                      reward.size()));
    if (reward.empty()) return nullptr;
    const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(reward[0]);
    return bonus ? UserData::GetResourceIcon(static_cast<ResourceId>(bonus->rewardid)) : nullptr;
  }
  const size_t hash = image.find('#');
  // "A#b" gives atlas A and sprite b; a plain "b" is looked up in UICommonAtlas.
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

namespace {
// Pairs the comma list with MissionChains by position: with chains 7, 8, 9 and keys "a,b,c", chain
// 8 gets "b". A chain beyond the end of the list gets the error line and an empty string.
std::string AlignedKey(const MatchGame::LevelGlobalJson& global, const std::string& keys, int32_t chain_id,
                       const char* what) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = keys.find(',', start);
    // Empty parts are kept, because dropping one would shift the later keys to the wrong chains.
    parts.push_back(keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (size_t i = 0; i < global.MissionChains.size(); ++i)
    if (global.MissionChains[i] == chain_id && i < parts.size()) return parts[i];
  CommonUtils::LogError(fmt::format("Can't find {}str for mission chain {}", what, chain_id));
  return "";
}
}  // namespace

std::string MatchGame::LevelGlobalJson::GetMissionChainStr(int32_t chain_id) const {
  return AlignedKey(*this, MissionChainNormalStr, chain_id, "");
}

std::string MatchGame::LevelGlobalJson::GetMissionChainHelpStr(int32_t chain_id) const {
  return AlignedKey(*this, MissionChainHelpStr, chain_id, "help ");
}
