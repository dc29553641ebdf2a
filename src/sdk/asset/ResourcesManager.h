// The one entry point for loading assets: from bundles (with their dependencies, asynchronously through one
// loader per bundle) or from the package, an object cache with expiry, releases, and the sprite atlases.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/routines/Routine.h"
#include "framework/core/Manager.h"
#include "sdk/asset/AssetBundleAsyncLoader.h"
#include "sdk/asset/OnMemoryAssetBundleManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"

namespace QuenlowSDK::Asset {

class ResourcesManager : public Framework::Manager<ResourcesManager>,
                         public IEventHandler<SDKEvents::DownloadFileEvent> {
 public:
  struct CacheObject {
    std::shared_ptr<engine::Asset> obj;
    float time = 0.0f;
    // For an object the package's copy gave: the package's state it was read in. Files changed or refreshed
    // since (the engine's asset generation moved on) make the entry a miss, so the new files answer.
    std::optional<uint64_t> packaged;
  };

  ResourcesManager();
  ~ResourcesManager() override;
  // The start, when the engine makes the component (or the single instance is made): idempotent.
  void Awake() override { InitImmediately(); }
  void InitImmediately() override;
  void Update() override;
  void OnDestroy() override;

  // Lower-cases and normalises an asset path ("\\" and "//" become "/").
  static std::string NormalisePath(const std::string& path);

  // Loads. A bundle held in memory or in the download folder answers; a bundle the device does not hold (yet)
  // is read from the package's copy of it, the asset folder.
  template <typename T>
  std::shared_ptr<T> LoadResource(const std::string& path, bool forceBundle = false, bool addToCache = true,
                                  std::optional<std::string> assetDeepPath = std::nullopt) {
    return std::dynamic_pointer_cast<T>(LoadResource(path, typeid(T), forceBundle, addToCache, assetDeepPath));
  }
  std::shared_ptr<engine::Asset> LoadResource(const std::string& path, std::type_index type, bool forceBundle = false,
                                              bool addToCache = true, std::optional<std::string> assetDeepPath = std::nullopt);
  template <typename T>
  void LoadResourceAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> onFinished, bool isAddCache = true) {
    LoadResourceAsync(path, typeid(T), [onFinished](std::shared_ptr<engine::Asset> asset) {
      if (onFinished) onFinished(std::dynamic_pointer_cast<T>(asset));
    }, isAddCache);
  }
  void LoadResourceAsync(const std::string& path, std::type_index type,
                         std::function<void(std::shared_ptr<engine::Asset>)> onFinished, bool isAddCache = true);
  static bool TryGetCoValue(const CacheObject& entry, std::type_index type, std::shared_ptr<engine::Asset>& value);

  void RemoveCacheByPath(const std::string& path);
  void UnLoadAllCache();
  void Clear();
  void ReleaseRes(const std::string& path, bool free = false);
  void ReleaseAtlas(const std::string& path, bool free = false);
  void RegisterTypeSuffix(std::type_index type, std::vector<std::string> suffixes);
  void SetBundleCacheDuration(int32_t seconds) { bundleCacheDuration = seconds; }
  void SetObjectCacheDuration(int32_t seconds) { objectCacheDuration = seconds; }
  void SetAlwaysCache(bool flag) { alwaysCache = flag; }
  OnMemoryAssetBundleManager* AssetBundleCache() { return assetBundleCache_.get(); }
  void OnNotify(SDKEvents::DownloadFileEvent& event) override;

  // Bundles.
  std::shared_ptr<AssetBundleAsyncLoader> LoadAssetBundleAsync(const std::string& path, LoaderCompleteHandler handler = nullptr);
  std::shared_ptr<AssetBundleAsyncLoader> CreateLoader(const std::string& name);
  void Enqueue(const std::shared_ptr<AssetBundleAsyncLoader>& loader);
  void LoadComplete(const std::shared_ptr<AssetBundleAsyncLoader>& loader);
  void LoadError(const std::shared_ptr<AssetBundleAsyncLoader>& loader);

  // Sprite atlases: the configured family.
  std::optional<std::string> GetNormalSpriteAtlasPath(const std::string& atlasName);
  std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlasVariant(const std::string& atlasName, bool forceBundle = false);
  std::shared_ptr<engine::Sprite> GetSpriteVariant(const std::string& atlasName, const std::string& spriteName,
                                                   bool forceBundle = false, bool ignoreErrorLog = false);
  void UnloadSpriteAtlasByName(const std::string& atlasName);
  void UnloadSpriteAtlasImmediateVariant(const std::string& atlasName);
  void UnloadSpriteAtlasImmediateExist(const std::string& atlasName);
  std::vector<std::string> GetAllCachedAtlasName() const;
  // The prefix family.
  std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlas(const std::string& name);
  void LoadSpriteAtlasAsync(const std::string& name, std::function<void(std::shared_ptr<engine::SpriteAtlas>)> onFinished);
  std::shared_ptr<engine::Sprite> GetSprite(const std::string& name, const std::string& spriteName);
  void UnloadSpriteAtlas(const std::string& name);
  void UnloadSpriteAtlasImmediate(const std::string& name);
  void AddAtlasPrefix(const std::string& prefix) { atlasPrefixList.push_back(prefix); }
  void UseSDAtlas(bool flag) { useSdAtlas = flag; }
  bool IsSdVariant() const { return useSdAtlas; }

  // Read by tests and the scheduling.
  int32_t RequestRemain() const { return _requestRemain; }
  size_t RequestQueueSize() const { return _requestQueue.size(); }
  size_t ObjectCacheSize() const { return dicCacheObject.size(); }

  bool useSdAtlas = false;
  static constexpr int32_t MAX_DEPENDENCY_DEEP = 6;
  static constexpr int32_t MAX_REQUEST = 50;

 private:
  std::shared_ptr<engine::Asset> SubLoadResource(const std::string& path, std::type_index type, bool forceBundle,
                                                 bool addToCache, const std::optional<std::string>& assetDeepPath);
  std::shared_ptr<engine::Asset> LoadFromFiles(const std::string& path, std::type_index type, bool addToCache);
  engine::Routine LoadFromAssetBundle(std::shared_ptr<engine::AssetBundle> bundle, std::string assetName,
                                      std::type_index type, std::function<void(std::shared_ptr<engine::Asset>)> callback);
  std::shared_ptr<engine::AssetBundle> LoadBundle(const std::string& name, std::vector<std::string>& loaded, int32_t depth = 0);
  engine::Routine UnloadAssetbundle(std::vector<std::string> names);
  void LoadBundleAsync(const std::shared_ptr<AssetBundleAsyncLoader>& loader);
  void CheckNewLoaders();
  void CheckQueue();
  void AddCache(const std::string& path, std::shared_ptr<engine::Asset> object, bool packaged = false);
  // The live cache entry of a key: none when absent or read from a package that has changed since.
  const CacheObject* CachedEntry(const std::string& key) const;
  std::shared_ptr<engine::Asset> LoadPackaged(const std::string& path, std::type_index type, bool addToCache);
  void TryClearCache();
  static std::string GetDirectoryName(const std::string& path);
  void InitTypeSuffixArray();
  void AddSuffix(std::type_index type, const std::string& path, std::vector<std::string>& list) const;
  bool UseAssetBundle() const;
  // A bundle neither memory nor the download folder holds: the package's copy answers.
  bool IsPackaged(const std::string& bundleName) const;
  std::optional<std::string> GetExistingSpriteAtlasPath(const std::string& atlasName);
  void ResetLoader(const std::string& name);

  tsl::ordered_map<std::string, std::shared_ptr<engine::SpriteAtlas>> loadedAtlasDict;
  std::vector<std::string> atlasPrefixList{"SpriteAtlas/"};
  std::unique_ptr<OnMemoryAssetBundleManager> assetBundleCache_;
  int32_t bundleCacheDuration = 20;
  int32_t objectCacheDuration = 120;
  bool alwaysCache = false;
  std::unordered_map<std::string, CacheObject> dicCacheObject;
  std::unordered_map<std::type_index, std::vector<std::string>> typeSuffixArray;
  int32_t _requestRemain = MAX_REQUEST;
  std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _requestQueue;
  std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _currentLoadQueue;
  std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _nonCompleteLoaderSet;
  std::unordered_map<std::string, std::shared_ptr<AssetBundleAsyncLoader>> _loaderCache;
  bool _isCurrentLoading = false;
  bool subscribed_ = false;
  bool useAssetBundle_ = false;
};

}  // namespace QuenlowSDK::Asset
