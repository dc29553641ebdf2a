// One asynchronous bundle load: waits for the loaders of its dependencies, then reads its own file.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/routines/Routine.h"
#include "sdk/asset/VersionInfo.h"

namespace QuenlowSDK::Asset {

class AssetBundleAsyncLoader;
using LoaderCompleteHandler = std::function<void(AssetBundleAsyncLoader*)>;

enum class LoadState { State_None = 0, State_Loading = 1, State_Error = 2, State_Complete = 3 };

struct AssetBundleAsyncLoadProgress {
  float percent = 0.0f;
  int32_t total = 0;
  int32_t complete = 0;
  AssetBundleAsyncLoader* loader = nullptr;
};

class AssetBundleAsyncLoader : public std::enable_shared_from_this<AssetBundleAsyncLoader> {
 public:
  explicit AssetBundleAsyncLoader(AssetBundleInfo info) : assetBundleInfo(std::move(info)) {}
  virtual ~AssetBundleAsyncLoader() = default;

  std::vector<LoaderCompleteHandler> onComplete;

  void Start();
  void LoadBundle();
  void FireEvent();
  const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return _bundle; }
  bool IsComplete() const { return state == LoadState::State_Error || state == LoadState::State_Complete; }
  LoadState State() const { return state; }
  const AssetBundleInfo& Info() const { return assetBundleInfo; }
  // The bundle left the memory cache: the next start reads the file again.
  void OnBundleUnload(const AssetBundleInfo& info);

 protected:
  // The frame task that reads the file.
  virtual engine::Routine LoadFromCachedFile();
  void Complete();
  void Error();

 private:
  void LoadDepends();
  void CheckDepComplete();
  void OnDepComplete(AssetBundleAsyncLoader* dependency);

  AssetBundleInfo assetBundleInfo;
  LoadState state = LoadState::State_None;
  int32_t _currentLoadingDepCount = 0;
  std::shared_ptr<engine::AssetBundle> _bundle;
  bool _hasError = false;
  std::unique_ptr<std::vector<std::shared_ptr<AssetBundleAsyncLoader>>> depLoaders;
  // Set while the loader holds one of the manager's read slots.
  bool _holdsSlot = false;
  friend class ResourcesManager;
};

}  // namespace QuenlowSDK::Asset
