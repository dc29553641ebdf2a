// What the windows of the two points passes differ by: the model and record, the assets, the events, the
// tutorial that holds them back and the windows they open. The main window and the reward cell are written
// once against these.
#pragma once
#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"
#include "storage/records/StorageBattlePass.h"

namespace TMBattlePass {
class UIRewardCell;
}
class UIMatchRewardCell;

// A pass window's time row (the time text's parent) shown or hidden.
template <class TextRef>
void ShowTimeGroup(const TextRef& text, bool shown) {
  auto* group = text ? text->transform()->parent() : nullptr;
  if (group && group->gameObject()->activeSelf() != shown) group->gameObject()->SetActive(shown);
}

struct TMPassView {
  using Model = TMBattlePass::Model;
  using Record = QuenlowSDK::Storage::StorageTMBattlePass;
  using Cell = TMBattlePass::UIRewardCell;
  static constexpr const char* kCellAsset = "Activity/TMBattlePass/Prefabs/UIBattlePassItem";
  static constexpr const char* kCellName = "UIBattlePassItem";
  static constexpr const char* kCellIdentifier = "TMBattlePassCell";
  static constexpr float kCyclicHeight = 408;
  static constexpr const char* kBuySuccess = Model::kBuyGoldenPassSuccess;
  static constexpr const char* kClaimed = Model::kClaimedGoldenPassReward;
  // The triple-match tutorial also holds back the opening animation, the first row and the golden button.
  static constexpr bool kGuideEverywhere = true;
  static constexpr bool kHidesItemBar = true;
  static bool GuideShowing();
  static void OpenBuy();
  static void OpenHelp();
};

struct HVPassView {
  using Model = HVBattlePass::Model;
  using Record = QuenlowSDK::Storage::StorageHalvoryBattlePass;
  using Cell = UIMatchRewardCell;
  static constexpr const char* kCellAsset = "Activity/HVBattlePass/Prefabs/UIHVBattlePassItem";
  static constexpr const char* kCellName = "UIHVBattlePassItem";
  static constexpr const char* kCellIdentifier = "HVBattlePassCell";
  static constexpr float kCyclicHeight = 650;
  static constexpr const char* kBuySuccess = Model::kBuySuccess;
  static constexpr const char* kClaimed = Model::kClaimedReward;
  static constexpr bool kGuideEverywhere = false;
  static constexpr bool kHidesItemBar = false;
  static bool GuideShowing();
  static void OpenBuy();
  static void OpenHelp();
};
