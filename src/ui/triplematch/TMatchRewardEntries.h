// The icon rows of the interrupt and success popups: copies of the template "Root/InsideGroup/Items/Items",
// four to the first row and the rest to the second row "Root/InsideGroup/Items1", which makes "Root" taller.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "triplematch/TMatchSettlementModel.h"

namespace TMatchRewardEntries {

// Destroys the old copies and builds one per entry; `twoRowHeight` is the height of "Root" with a second row.
void Build(engine::GameObject* window, const std::vector<TMatchRewardItemData>& entries, float twoRowHeight,
           std::vector<engine::Ref<engine::GameObject>>& copies);
void Clear(std::vector<engine::Ref<engine::GameObject>>& copies);

}  // namespace TMatchRewardEntries
