// Reading packaged design-table texts through the resource loader.
#include "config/tables/ConfigTableLoader.h"

#include "engine/assets/Resources.h"
#include "sdk/util/DebugUtil.h"

namespace Quenlow::Config {

std::shared_ptr<const engine::TextAsset> LoadTableAsset(const std::string& path) {
  auto asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset || asset->text.empty()) {
    QuenlowSDK::DebugUtil::LogError("Load {0} error!", path);
    return nullptr;
  }
  return asset;
}

std::optional<std::string> LoadTableText(const std::string& path) {
  auto asset = LoadTableAsset(path);
  if (!asset) return std::nullopt;
  return asset->text;
}

uint64_t TableAssetsGeneration() { return engine::Resources::generation(); }

}  // namespace Quenlow::Config
