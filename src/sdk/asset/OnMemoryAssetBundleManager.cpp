// The bundle memory cache: entries, reference counts and unloading.
#include "sdk/asset/OnMemoryAssetBundleManager.h"

#include <algorithm>
#include <stdexcept>

namespace QuenlowSDK::Asset {

void OnMemoryAssetBundleManager::AddAssetBundle(const std::shared_ptr<engine::AssetBundle>& bundle,
                                                const AssetBundleInfo& info) {
  if (!bundle) return;
  std::string name = info.AssetBundleName.value_or("");
  if (name.empty()) {
    name = bundle->name();
    std::replace(name.begin(), name.end(), '_', '/');
  }
  if (onMemoryAssetbundleDictionary.count(name))
    throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
  onMemoryAssetbundleDictionary.emplace(name, OnMemoryAssetBundle(name, bundle));
}

std::shared_ptr<engine::AssetBundle> OnMemoryAssetBundleManager::GetAssetBundle(const std::string& name) {
  auto it = onMemoryAssetbundleDictionary.find(name);
  if (it == onMemoryAssetbundleDictionary.end()) return nullptr;
  it->second.AddRef();
  return it->second.AssetBundle();
}

bool OnMemoryAssetBundleManager::CheckAssetBundleExists(const std::string& name) const {
  return onMemoryAssetbundleDictionary.count(name) > 0;
}

const OnMemoryAssetBundle* OnMemoryAssetBundleManager::Find(const std::string& name) const {
  auto it = onMemoryAssetbundleDictionary.find(name);
  return it == onMemoryAssetbundleDictionary.end() ? nullptr : &it->second;
}

std::vector<std::string> OnMemoryAssetBundleManager::GetNoOnMemoryNames(const std::vector<std::string>& names) const {
  std::vector<std::string> out;
  for (const auto& name : names)
    if (!CheckAssetBundleExists(name)) out.push_back(name);
  return out;
}

void OnMemoryAssetBundleManager::Unload(const std::string& name, bool force) {
  auto it = onMemoryAssetbundleDictionary.find(name);
  if (it == onMemoryAssetbundleDictionary.end()) return;
  it->second.Unload();
  if (it->second.RefCount() >= 1 && !force) return;
  if (it->second.AssetBundle()) it->second.AssetBundle()->Unload(false);
  onMemoryAssetbundleDictionary.erase(it);
  if (onBundleLeft) onBundleLeft(name);
}

void OnMemoryAssetBundleManager::Clear() {
  std::vector<std::string> names;
  for (auto& [name, entry] : onMemoryAssetbundleDictionary) {
    if (entry.AssetBundle()) entry.AssetBundle()->Unload(false);
    names.push_back(name);
  }
  onMemoryAssetbundleDictionary.clear();
  if (onBundleLeft)
    for (const auto& name : names) onBundleLeft(name);
}

}  // namespace QuenlowSDK::Asset
