// The SDK asset loader component, as far as the start-up pack uses it: sprite atlases by name.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Behaviour.h"

namespace QuenlowSDK::Asset {

class ResourcesManager : public engine::Behaviour {
 public:
  // Null when the atlas cannot be loaded.
  static std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlasVariant(const std::string& atlasName, bool forceBundle);
};

// Download and version state the start-up pack sets (the queue and the checks come with the download issue).
class DownloadManager {
 public:
  static void SetMaxDownloadsCount(int count);
  static int MaxDownloadsCount() { return maxDownloads; }

 private:
  static inline int maxDownloads = 0;
};

class VersionManager {
 public:
  static void StartOfflineMode() { OfflineMode = true; }
  static inline bool OfflineMode = false;
};

}  // namespace QuenlowSDK::Asset
