// Asset loader over the engine's resources.
#include "sdk/asset/ResourcesManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "framework/scene/AtlasConfig.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

ENGINE_REGISTER_COMPONENT(ResourcesManager);

std::string ResourcesManager::NormalisePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    char ch = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ch == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(ch);
  }
  return out;
}

std::string ResourcesManager::AtlasPath(const std::string& atlasName) {
  // The atlas table says where an atlas lives; a name it lacks is taken as a path of its own.
  auto* table = Framework::AtlasConfigController::Instance();
  auto* node = table ? table->GetAtlasPath(atlasName) : nullptr;
  return node && !node->HdPath.empty() ? node->HdPath : atlasName;
}

std::shared_ptr<engine::SpriteAtlas> ResourcesManager::LoadSpriteAtlasVariant(const std::string& atlasName, bool) {
  auto it = atlases_.find(atlasName);
  if (it != atlases_.end()) return it->second;
  auto atlas = engine::Resources::Load<engine::SpriteAtlas>(AtlasPath(atlasName));
  if (atlas) atlases_[atlasName] = atlas;
  return atlas;
}

std::shared_ptr<engine::Sprite> ResourcesManager::GetSpriteVariant(const std::string& atlasName, const std::string& spriteName,
                                                                   bool forceBundle, bool ignoreErrorLog) {
  auto atlas = LoadSpriteAtlasVariant(atlasName, forceBundle);
  auto sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
  if (!sprite && !ignoreErrorLog) DebugUtil::LogError("GetSpriteVariant: no sprite {0} in atlas {1}", spriteName, atlasName);
  return sprite;
}

void ResourcesManager::UnloadSpriteAtlasImmediateVariant(const std::string& atlasName) {
  auto it = atlases_.find(atlasName);
  if (it == atlases_.end()) {
    DebugUtil::LogWarning("UnloadSpriteAtlasImmediateVariant: no atlas {0} is loaded", atlasName);
    return;
  }
  atlases_.erase(it);
  engine::Resources::Unload(AtlasPath(atlasName));
}

void ResourcesManager::UnloadSpriteAtlasesContaining(const std::string& part) {
  UnloadSpriteAtlasesIf([&part](const std::string& name) { return name.find(part) != std::string::npos; });
}

void ResourcesManager::UnloadSpriteAtlasesIf(const std::function<bool(const std::string&)>& unload) {
  for (auto it = atlases_.begin(); it != atlases_.end();) {
    if (!unload(it->first)) {
      ++it;
      continue;
    }
    engine::Resources::Unload(AtlasPath(it->first));
    it = atlases_.erase(it);
  }
}

void ResourcesManager::ReleaseRes(const std::string& path, bool free) {
  std::string normalised = NormalisePath(path);
  if (free) engine::Resources::Unload(normalised);
}

void ResourcesManager::UnLoadAllCache() {
  atlases_.clear();
  engine::Resources::ClearCache();
}

}  // namespace QuenlowSDK::Asset
