// Atlases through the engine's resources; the download limit is logged as the SDK does.
#include "sdk/asset/ResourcesManager.h"

#include "engine/assets/Resources.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

std::shared_ptr<engine::SpriteAtlas> ResourcesManager::LoadSpriteAtlasVariant(const std::string& atlasName, bool) {
  return engine::Resources::Load<engine::SpriteAtlas>(atlasName);
}

void DownloadManager::SetMaxDownloadsCount(int count) {
  maxDownloads = count;
  DebugUtil::Log("Set Max Downloads Count:{0}", count);
}

}  // namespace QuenlowSDK::Asset
