// Resource pictures for the reward lists.
#include "ui/windows/ResourceIcon.h"

#include <exception>

#include "config/tables/MainDataConfigManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "sdk/asset/ResourcesManager.h"

namespace RewardVisuals {

// Gets the atlas and image names for a resource id, then asks the resources manager for that
// sprite. An empty name or a missing sprite is thrown to the handler below, so both are logged
// with the id and give null, which callers must expect.
std::shared_ptr<engine::Sprite> ResourceIcon(int32_t resourceId) {
  try {
    auto image = Quenlow::MainDataConfigManager::Instance()->GetResourceImage(resourceId);
    if (image.atlas.empty() || image.image.empty()) throw std::runtime_error("no resource image");
    auto sprite = QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(image.atlas, image.image);
    if (!sprite) throw std::runtime_error("no sprite " + image.atlas + "#" + image.image);
    return sprite;
  } catch (const std::exception& e) {
    CommonUtils::LogError(e.what(), true);
    CommonUtils::LogError("ResourceId:" + std::to_string(resourceId), true);
    return nullptr;
  }
}

}  // namespace RewardVisuals
