// Reward cells of the shop steps.
#include "ui/shop/ShopRewardCell.h"

#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "sdk/asset/ResourcesManager.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace ShopRewardCell {

// Fills reward cells and supplies the cells to fill. Fill takes one of three layouts: the infinite
// group for unlimited items, the plain icon when the reward names no sprite, or the coin icon with
// the named sprite. As cells are reused, each layout also hides the parts the others show. NthItem
// finds or clones the cell for an index, and cloning needs "RewardItem1" as template.
void Fill(engine::GameObject* cell, ResData rd) {
  if (!cell) return;
  const auto rid = static_cast<ResourceId>(rd.id);
  if (UserData::IsUnlimitPreItem(rid)) {
    NodeViews::Show(cell, "InfiniteGroup", true);
    NodeViews::Show(cell, "Icon", false);
    NodeViews::Show(cell, "Text", false);
    NodeViews::Show(cell, "IconCoin", false);
    NodeViews::SetSprite(cell, "InfiniteGroup/Icon", UserData::GetResourceIcon(rid, UserData::ResourceSubType::Normal));
    NodeViews::SetText(cell, "InfiniteGroup/Text", rd.NumString(""));
    return;
  }
  NodeViews::Show(cell, "InfiniteGroup", false);
  if (rd.sprite_name.empty()) {
    NodeViews::Show(cell, "Icon", true);
    NodeViews::Show(cell, "IconCoin", false);
    NodeViews::SetSprite(cell, "Icon", UserData::GetResourceIcon(rid, UserData::ResourceSubType::Normal));
  } else {
    NodeViews::Show(cell, "Icon", false);
    NodeViews::Show(cell, "IconCoin", true);
    NodeViews::SetSprite(cell, "IconCoin",
                         QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("UICommonAtlas", rd.sprite_name));
  }
  NodeViews::SetText(cell, "Text", rd.NumString("x"));
  NodeViews::Show(cell, "Text", true);
}

engine::GameObject* NthItem(engine::GameObject* group, size_t i) {
  if (!group) return nullptr;
  // Names count from 1: index 0 is "RewardItem1" and index 3 is "RewardItem4". Without the
  // template a missing cell gives null.
  const std::string name = "RewardItem" + std::to_string(i + 1);
  if (auto* found = NodeViews::Node(group, name)) return found;
  auto* first = NodeViews::Node(group, "RewardItem1");
  if (!first) return nullptr;
  auto copy = engine::Instantiate(first, group->transform(), false);
  if (!copy) return nullptr;
  // The name lets the next call for this index find the copy instead of cloning again.
  copy->name = name;
  return copy.get();
}

void PlayIfAnimated(engine::GameObject* go, const std::string& state) {
  if (auto* ani = NodeViews::AnimatorAt(go, "")) ani->Play(state);
}

}  // namespace ShopRewardCell
