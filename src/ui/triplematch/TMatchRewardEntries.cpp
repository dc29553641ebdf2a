// The icon rows of the level's end popups.
#include "ui/triplematch/TMatchRewardEntries.h"

#include <string>

#include "engine/assets/Prefab.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/asset/ResourcesManager.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace TMatchRewardEntries {

// Fills a popup's reward rows by cloning a hidden template node, with the caller's `copies` as the
// record of what was made. Build empties that list through Clear first, so calling it again
// replaces the icons instead of adding to them.
void Clear(std::vector<engine::Ref<engine::GameObject>>& copies) {
  for (auto& copy : copies)
    if (copy) {
      copy->SetActive(false);
      engine::Destroy(copy.get());
    }
  copies.clear();
}

void Build(engine::GameObject* window, const std::vector<TMatchRewardItemData>& entries, float twoRowHeight,
           std::vector<engine::Ref<engine::GameObject>>& copies) {
  Clear(copies);
  auto* tmpl = NodeViews::Node(window, "Root/InsideGroup/Items/Items");
  auto* row2 = NodeViews::Node(window, "Root/InsideGroup/Items1");
  if (!tmpl) return;
  tmpl->SetActive(false);
  // Up to four entries stay in one row and leave the root's height alone; a fifth shows the second
  // row and applies `twoRowHeight`.
  const bool two = entries.size() > 4;
  if (row2) row2->SetActive(two);
  auto* rootNode = NodeViews::Node(window, "Root");
  if (two && rootNode)
    if (auto* root = dynamic_cast<engine::RectTransform*>(rootNode->transform()))
      root->SetSizeDelta(engine::Vector2(root->sizeDelta().x, twoRowHeight));
  for (size_t i = 0; i < entries.size(); ++i) {
    // With six entries, 0 to 3 join the template's parent and 4 and 5 go to the second row, or to
    // the first if the layout has no second.
    engine::Transform* parent = i < 4 || !row2 ? tmpl->transform()->parent() : row2->transform();
    auto copy = engine::Instantiate(tmpl, parent, false);
    if (!copy) continue;
    copy->SetActive(true);
    const auto& e = entries[i];
    NodeViews::SetSprite(copy.get(), "Icon", QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(e.atlasName, e.iconName));
    NodeViews::SetText(copy.get(), "NumberText", e.isShowNum ? std::to_string(e.num) : std::string());
    copies.push_back(copy);
  }
}

}  // namespace TMatchRewardEntries
