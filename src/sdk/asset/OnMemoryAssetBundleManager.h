// The bundles held in memory under their bundle names, each with a reference count.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "sdk/asset/VersionInfo.h"

namespace QuenlowSDK::Asset {

class OnMemoryAssetBundle {
 public:
  OnMemoryAssetBundle(std::string name, std::shared_ptr<engine::AssetBundle> bundle)
      : name_(std::move(name)), bundle_(std::move(bundle)) {}
  const std::string& AssetBundleName() const { return name_; }
  const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return bundle_; }
  int32_t RefCount() const { return refCount_; }
  void AddRef() { ++refCount_; }
  void Unload() { --refCount_; }

 private:
  std::string name_;
  std::shared_ptr<engine::AssetBundle> bundle_;
  int32_t refCount_ = 0;
};

class OnMemoryAssetBundleManager {
 public:
  // A new entry (count 0) under the record's name, or the bundle's own with "_" read as "/". Nothing for no
  // bundle; a held name throws std::invalid_argument and the held entry stays.
  void AddAssetBundle(const std::shared_ptr<engine::AssetBundle>& bundle, const AssetBundleInfo& info);
  // A hit raises the count.
  std::shared_ptr<engine::AssetBundle> GetAssetBundle(const std::string& name);
  bool CheckAssetBundleExists(const std::string& name) const;
  std::vector<std::string> GetNoOnMemoryNames(const std::vector<std::string>& names) const;
  // One reference less; below 1, or forced, the bundle is unloaded (its loaded objects stay) and forgotten.
  void Unload(const std::string& name, bool force);
  void Clear();

  // The entry of a name without counting it; null when absent.
  const OnMemoryAssetBundle* Find(const std::string& name) const;
  // Told the name of every bundle that leaves.
  std::function<void(const std::string&)> onBundleLeft;

 private:
  std::unordered_map<std::string, OnMemoryAssetBundle> onMemoryAssetbundleDictionary;
};

}  // namespace QuenlowSDK::Asset
