// The lobby's two progress chests: the star chest fills with the stars of won levels, the level chest with
// the levels won. A full chest draws up to three rewards from its current row and moves to the next row,
// keeping the surplus; rows repeat from the first after the last. The star model also grants the star
// currency of a won level.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "analytics/QLBI.h"
#include "config/tables/TMChestConfigManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Manager.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "triplematch/level/TMatchItemSystem.h"

namespace TMatch {
class TMatchResultExecuteEvent;
}

namespace TMatchChest {
// Zero to three items, one per reward group whose pick lands on an id with a count.
template <typename Row>
std::vector<TMatchItemData> DrawReward(const Row& row) {
  std::vector<TMatchItemData> out;
  auto group = [&out](const std::vector<int32_t>& ids, const std::vector<int32_t>& cnts,
                      const std::vector<int32_t>& pros) {
    // Percent weights: short of 100 (all zero too) the last entry takes the rest; none picks nothing.
    int32_t i = CommonUtils::GetRandomWeightResult(pros);
    if (i >= 0 && static_cast<size_t>(i) < ids.size() && static_cast<size_t>(i) < cnts.size())
      out.push_back(TMatchItemData{ids[i], cnts[i]});
  };
  group(row.RandomRewardID1, row.RandomRewardCnt1, row.RandomRewardPro1);
  group(row.RandomRewardID2, row.RandomRewardCnt2, row.RandomRewardPro2);
  group(row.RandomRewardID3, row.RandomRewardCnt3, row.RandomRewardPro3);
  return out;
}
}  // namespace TMatchChest

class TMatchStarChestModel : public Framework::Singleton<TMatchStarChestModel> {
 public:
  static constexpr int32_t kTMStar = 50003;
  using StarChest = Quenlow::Config::TMChest::StarChest;

  // What the model reaches in the windows; unserved, the stars are not flown and the lobby goes on at once.
  struct Routes {
    std::function<void(int32_t count, std::function<void()> done)> flyStars;
  };
  static Routes& Served();

  // Follows the lobby's result steps (sent to the chests by the lobby queue) until Release; a second Init does nothing.
  void Init();
  void Release();

  // Stars of a won level from the share of its time left; 1 without rates or for a level without time.
  static int32_t GetStarCnt(float allTimes, float lastTimes);
  void OnTMatchResultExecute(const TMatch::TMatchResultExecuteEvent& evt);

  int32_t UnlockLevel();
  bool IsUnlocked();
  // The row of the current chest, or null for an empty table.
  const StarChest* CurrentRow();
  int32_t TotalStars();
  int32_t Threshold();
  bool IsFull();
  // A won level adds its stars to the chest; answers the gain (0 for a loss).
  int32_t AddLevelResult(float allTimes, float lastTimes, bool win);
  std::vector<TMatchItemData> GenerateStarChestReward();
  QLBI::ItemChangeReasonArgs ClaimArgs();
  // Grants the drawn items and moves the chest to its next row in one save commit; false when not full.
  bool Claim(const std::vector<TMatchItemData>& rewards);

 private:
  bool listening_ = false;
  Framework::EventListener listener_;
};

class TMatchLevelChestModel : public Framework::Singleton<TMatchLevelChestModel> {
 public:
  using LevelChest = Quenlow::Config::TMChest::LevelChest;

  // Run once as the mode model starts: reads the unlock level and starts the chest at 1 on the unlock level itself.
  void InitModel();
  void Init();
  void Release();

  const LevelChest* GetLevelChestReward(int32_t curIndex);
  const LevelChest* CurrentRow() { return GetLevelChestReward(CurIndex()); }
  int32_t TotalLevel();
  int32_t CurIndex();
  int32_t Threshold();
  bool IsFull();
  bool IsUnlocked();
  void OnTMatchResultExecute(const TMatch::TMatchResultExecuteEvent& evt);
  std::vector<TMatchItemData> GenerateLevelChestReward();
  QLBI::ItemChangeReasonArgs ClaimArgs();
  bool Claim(const std::vector<TMatchItemData>& rewards);
  // The main level at which the chest fills, for the window's help text.
  int32_t TargetLevel();

  int32_t levelChestUnlock = 0;

 private:
  bool listening_ = false;
  Framework::EventListener listener_;
};
