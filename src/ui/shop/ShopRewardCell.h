// Fills one reward cell of a shop step ("InfiniteGroup", "Icon", "IconCoin", "Text") with a reward.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "framework/utils/ResData.h"

namespace ShopRewardCell {
void Fill(engine::GameObject* cell, ResData rd);
// The child "RewardItem" + (i + 1) of `group`, or a copy of "RewardItem1" named so when it is missing.
engine::GameObject* NthItem(engine::GameObject* group, size_t i);
// Plays `state` on the step object's animator, when it has one.
void PlayIfAnimated(engine::GameObject* go, const std::string& state);
}  // namespace ShopRewardCell
