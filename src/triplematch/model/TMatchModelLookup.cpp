// The mode model's level, layout, item and revive lookups and the layout check.
#include <algorithm>
#include <string>
#include <vector>

#include "config/hub/TMatchLevelConfigManager.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"

namespace {
using QuenlowSDK::DebugUtil;
using Quenlow::Config::TMatch::TMatchConfigManager;
using Dynamic = TMatchModel::TMacthDynamicCfg;

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// Only the first mapping row decides the group, however many rows there are; with none the player
// falls into kDefaultGroupId. The rows are fetched anew on each call, so a changed mapping takes
// effect at the next lookup.
int32_t TMatchModel::GetGroupId() {
  const auto& rows =
      TMatchLevelConfigManager::Instance()->GetConfig<TMatchLevelConfigManager::Mapping>(CacheOperate::None, -1);
  return rows.empty() ? kDefaultGroupId : rows.front().LevelUserGroup;
}

// Finds the row that matches both the level id and the player's group, and hands out a copy that
// stays valid whatever later happens to the table.
std::shared_ptr<const TMatchModel::Level> TMatchModel::GetLevel(int32_t levelId) {
  int32_t group = GetGroupId();
  for (const auto& row : TMatchConfigManager::Instance()->LevelList())
    if (row.LevelId == levelId && row.LevelUserGroup == group) return std::make_shared<const Level>(row);
  // A level whose rows all belong to other groups ends here too: the generated configuration is
  // used, not another group's row.
  return GetDynamicCfg(levelId)->Level;
}

// Uses the same two-part match as GetLevel, so it is true exactly when GetLevel turns to
// GetDynamicCfg. Change the condition in both places or the two will disagree.
bool TMatchModel::isDynamicCfg(int32_t levelId) {
  int32_t group = GetGroupId();
  const auto& rows = TMatchConfigManager::Instance()->LevelList();
  return std::none_of(rows.begin(), rows.end(),
                      [&](const Level& row) { return row.LevelId == levelId && row.LevelUserGroup == group; });
}

std::shared_ptr<const TMatchModel::Layout> TMatchModel::GetLayout(int32_t level, int32_t layoutId) {
  // The two reserved ids are tested before the table, so a table row with one of these ids would
  // not be reached. The level number matters for these two alone; other ids are looked up by
  // layout id.
  if (layoutId == Dynamic::TMatchDynamicEasyerLayoutId) return GetDynamicCfg(level)->easyerLayout;
  if (layoutId == Dynamic::TMatchDynamicNormalLayoutId) return GetDynamicCfg(level)->NormalLayout;
  for (const auto& row : TMatchConfigManager::Instance()->LayoutList())
    if (row.Id == layoutId) return std::make_shared<const Layout>(row);
  return nullptr;
}

TMatchDifficulty TMatchModel::GetDifficulty(int32_t levelId) {
  auto level = GetLevel(levelId);
  auto layout = GetLayout(levelId, level->LayoutId);
  // A level row naming no layout is a fault of the design data; it shows as a normal level.
  if (!layout || layout->DifficultyMark < 1 || layout->DifficultyMark > 3) return TMatchDifficulty::Normal;
  // The cast needs the enum values to equal the marks 1 to 3. A mark of 0 or 4 has already been
  // returned as Normal, so a further difficulty needs the bound above raised as well.
  return static_cast<TMatchDifficulty>(layout->DifficultyMark);
}

// Returns a pointer to the row inside the item list, not a copy as GetLevel does, so it must not
// be kept beyond a change of that list. An unknown id gives null.
const TMatchModel::Item* TMatchModel::GetItem(int32_t id) {
  for (const auto& row : TMatchConfigManager::Instance()->ItemList())
    if (row.Id == id) return &row;
  return nullptr;
}

// The order of the flags must follow the ItemColor values, which count from 1 here: IsWhite at
// index 2 gives the value 3. With several flags set the earliest wins, so purple and blue together
// give purple. A flag counts only when it is exactly 1.
TMatchModel::ItemColor TMatchModel::GetItemColor(const Item& item) {
  const int32_t flags[] = {item.IsRed,   item.IsPurple, item.IsWhite, item.IsOrange, item.IsYellow,
                           item.IsGreen, item.IsBrown,  item.IsBlue,  item.IsBlack,  item.IsPink};
  for (int32_t i = 0; i < 10; ++i)
    if (flags[i] == 1) return static_cast<ItemColor>(i + 1);
  return ItemColor::None;
}

const TMatchModel::Revive* TMatchModel::GetRevive(int32_t type, int32_t times) {
  const auto& rows = TMatchConfigManager::Instance()->ReviveList();
  // Walks from the last row back, so the rows of one type must stand in ascending order of Times.
  // With rows for 1, 2 and 5 and times 3, the row for 5 is passed over and the one for 2 is
  // returned; times 0 finds none.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (it->Type == type && it->Times <= times) return &*it;
  return nullptr;
}

// Works on the lists passed in, not on the config manager's. The checks of lengths and counts stop
// at the first fault; the later checks of ids log all their findings before failing.
bool TMatchModel::CheckLayoutValid(const std::vector<Layout>& LayoutList, const std::vector<Item>& ItemList,
                                   int32_t layoutId) {
  auto found = std::find_if(LayoutList.begin(), LayoutList.end(), [&](const Layout& l) { return l.Id == layoutId; });
  if (found == LayoutList.end()) {
    DebugUtil::LogError("layout : {0} can not find", layoutId);
    return false;
  }
  const Layout& l = *found;
  if (l.TargetItemId.size() != l.TargetItemCnt.size()) {
    DebugUtil::LogError("layout : {0} TargetItemId.size != TargetItemCnt.size", layoutId);
    return false;
  }
  // Target counts must be multiples of three and not zero. Zero needs its own test because 0 % 3
  // is 0: 6 passes, 0 and 4 are refused.
  for (size_t i = 0; i < l.TargetItemCnt.size(); ++i)
    if (l.TargetItemCnt[i] == 0 || l.TargetItemCnt[i] % 3 != 0) {
      DebugUtil::LogError("layout : {0} TargetItemCnt index {1}, value is {2}", layoutId, static_cast<int32_t>(i), l.TargetItemCnt[i]);
      return false;
    }
  for (size_t i = 0; i < l.TargetItemId.size(); ++i)
    for (size_t j = i + 1; j < l.TargetItemId.size(); ++j)
      if (l.TargetItemId[i] == l.TargetItemId[j]) {
        DebugUtil::LogError("layout : {0} TargetItemId has same value!", layoutId);
        return false;
      }
  // An absent list reads as an empty one: both absent pass, one of them alone differs in length.
  if (l.NormalItemId.size() != l.NormalItemCnt.size()) {
    DebugUtil::LogError("layout : {0} NormalItemId.size != NormalItemCnt.size", layoutId);
    return false;
  }
  // Unlike a target count, a normal count of zero is accepted.
  for (size_t i = 0; i < l.NormalItemCnt.size(); ++i)
    if (l.NormalItemCnt[i] % 3 != 0) {
      DebugUtil::LogError("layout : {0} NormalItemCnt index {1}, value is {2}", layoutId, static_cast<int32_t>(i), l.NormalItemCnt[i]);
      return false;
    }
  // The lengths and counts of the random lists matter for level type 2 alone. The ids in
  // RandomItemId are still checked further down for the other types.
  if (l.LevelType == 2) {
    size_t n = l.RandomItemId.size();
    if (l.RandomItemCnt.size() != n || l.RandomItemCntRange.size() != n || l.RandomItemMustHold.size() != n) {
      DebugUtil::LogError(std::string("layout : {0} RandomItemId.size != RandomItemCnt.size ||") +
                              "RandomItemId.size != RandomItemCntRange.size ||RandomItemId.size != "
                              "RandomItemMustHold.size ||",
                          layoutId);
      return false;
    }
    // The maximum may equal the number of random kinds: with 4 ids, 4 passes and 5 is refused.
    if (l.RandomItemIdCntMax > static_cast<int32_t>(n)) {
      DebugUtil::LogError("layout : {0} RandomItemIdCntMax > RandomItemId.Count", layoutId);
      return false;
    }
    for (size_t i = 0; i < n; ++i)
      if (l.RandomItemCnt[i] % 3 != 0) {
        DebugUtil::LogError("layout : {0} RandomItemCnt index {1}, value is {2}", layoutId, static_cast<int32_t>(i), l.RandomItemCnt[i]);
        return false;
      }
  }
  auto known = [&](int32_t id) {
    return std::any_of(ItemList.begin(), ItemList.end(), [&](const Item& item) { return item.Id == id; });
  };
  // Unknown ids are gathered from all three lists first, so one run reports them all instead of
  // one per attempt.
  std::vector<std::string> missing;
  auto seek = [&](const std::vector<int32_t>& ids, const char* list) {
    for (int32_t id : ids)
      if (!known(id))
        missing.push_back("layout : " + std::to_string(layoutId) + " " + list + " : " + std::to_string(id) +
                          " can not find in items");
  };
  seek(l.TargetItemId, "TargetItemId");
  seek(l.NormalItemId, "NormalItemId");
  seek(l.RandomItemId, "RandomItemId");
  for (const auto& line : missing) DebugUtil::LogError(line);
  if (!missing.empty()) return false;
  // An overlap does not end the loop, so each target id that also stands in the normal or random
  // list is logged. An id in both of those lists gives two messages.
  bool valid = true;
  for (int32_t id : l.TargetItemId) {
    if (Contains(l.NormalItemId, id)) {
      DebugUtil::LogError("layout : {0} TargetItemId : {1} should not exist in NormalItemId", layoutId, id);
      valid = false;
    }
    if (Contains(l.RandomItemId, id)) {
      DebugUtil::LogError("layout : {0} TargetItemId : {1} should not exist in RandomItemId", layoutId, id);
      valid = false;
    }
  }
  return valid;
}
