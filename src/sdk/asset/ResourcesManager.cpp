// Asset loads over bundles and the package, the object cache, the bundle walk and loaders, and the atlases.
#include "sdk/asset/ResourcesManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/media/RuntimeAnimatorController.h"
#include "engine/media/skeleton/SkeletonData.h"
#include "engine/routines/Wait.h"
#include "framework/scene/AtlasConfig.h"
#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/HeldBundle.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

// Answers asset requests from an object cache, from bundles or from the package's files, and lets
// go of unused results after a time. Synchronous loads read a bundle and its dependencies in
// place; asynchronous ones share one loader per bundle name, started by Update and limited by a
// count of request slots. Both ways meet in the same bundle cache and object cache.
// InitImmediately has to run before a bundle load, because it creates the bundle cache and the
// suffix table. Atlases have a further dictionary on top, keyed by their path as configured, so
// freeing one means leaving both that dictionary and the object cache.
ENGINE_REGISTER_COMPONENT(ResourcesManager);

namespace {
const char* const kFullName = "QuenlowSDK.Asset.ResourcesManager";
const char* const kNoAtlasConfig = "没有从现有的 AtlasConfigController 里找到图集: ";
const char* const kNoAtlas = "没有从现有的 atlas list 里找到图集:";

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// outside ASCII can be as plain char.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}
std::string Normalize(const std::string& path) { return FilePathTools::NormalizePath(path); }
std::string FilePart(const std::string& path) { return FilePathTools::GetFileName(path); }
// The size test comes first so that the subtraction cannot wrap for a text shorter than the
// suffix.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

ResourcesManager::ResourcesManager() = default;

// The flag is still set only if OnDestroy did not run after the subscription, so the manager
// unsubscribes once on either way out.
ResourcesManager::~ResourcesManager() {
  if (subscribed_) EventManager::Instance()->Unsubscribe<SDKEvents::DownloadFileEvent>(this);
}

void ResourcesManager::InitImmediately() {
  // The bundle cache doubles as the mark of a finished start: a second run would replace it,
  // losing the held bundles, and subscribe again.
  if (assetBundleCache_) return;
  EventManager::Instance()->Subscribe<SDKEvents::DownloadFileEvent>(this);
  subscribed_ = true;
  assetBundleCache_ = std::make_unique<OnMemoryAssetBundleManager>();
  // Ties a loader's state to the cache: once a bundle has left, its loader must not go on standing
  // for it.
  assetBundleCache_->onBundleLeft = [this](const std::string& name) { ResetLoader(name); };
  // Without a configuration (said once) assets come from files.
  if (auto* config = AssetConfigController::Instance()) {
    config->UseAssetBundle = true;
    useAssetBundle_ = true;
    // The key is handed over during the start, ahead of the first bundle this manager reads.
    engine::AssetBundle::SetDecryptionKey(config->EnhancedEncryptionSecret);
  }
  InitTypeSuffixArray();
}

// Clearing the flag keeps the destructor from unsubscribing a second time. The caches are left to
// the destructor.
void ResourcesManager::OnDestroy() {
  if (subscribed_) EventManager::Instance()->Unsubscribe<SDKEvents::DownloadFileEvent>(this);
  subscribed_ = false;
}

// Works byte by byte and drops a slash that follows one already written, so UI\Icons//A gives
// ui/icons/a. A single leading or trailing slash stays. The result is the key form of the object
// cache.
std::string ResourcesManager::NormalisePath(const std::string& path) {
  std::string out;
  for (char c : path) {
    char ch = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ch == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(ch);
  }
  return out;
}

// Decided once in InitImmediately; a later change to the configuration's own flag does not reach
// it.
bool ResourcesManager::UseAssetBundle() const { return useAssetBundle_; }

std::string ResourcesManager::GetDirectoryName(const std::string& path) { return FilePathTools::GetDirectoryName(path); }

// ---- type suffixes ---------------------------------------------------------------------------------------

void ResourcesManager::InitTypeSuffixArray() {
  // A type the engine lists no extensions for gets an empty list, so AddSuffix finds no candidates
  // and a load from files gives null.
  auto own = [](std::type_index type) {
    const auto* extensions = engine::Resources::Extensions(type);
    return extensions ? *extensions : std::vector<std::string>{};
  };
  const std::vector<std::type_index> typeArray = {
      typeid(engine::Sprite),       typeid(engine::Texture2D),     typeid(engine::Prefab),
      typeid(engine::AudioClip),    typeid(engine::Material),      typeid(engine::TextAsset),
      typeid(engine::SpriteAtlas),  typeid(engine::RuntimeAnimatorController), typeid(engine::skeleton::SkeletonData),
      typeid(engine::Asset)};
  // The suffixes are the files the engine reads each type from (its own kinds of files included).
  std::vector<std::vector<std::string>> suffixArray;
  // Stops one short of the end: the last type, engine::Asset, takes the entry added after the
  // loop.
  for (size_t i = 0; i + 1 < typeArray.size(); ++i) suffixArray.push_back(own(typeArray[i]));
  // One empty suffix makes the path itself the only candidate for a request that names no
  // particular type.
  suffixArray.push_back({""});
  // The lists are paired by index below, so unequal lengths would read past the shorter one.
  if (typeArray.size() != suffixArray.size()) {
    DebugUtil::LogError("InitTypeSuffixArray error: length not equal " + std::to_string(typeArray.size()) + ", " +
                        std::to_string(suffixArray.size()));
    return;
  }
  for (size_t i = 0; i < typeArray.size(); ++i) typeSuffixArray[typeArray[i]] = suffixArray[i];
}

// try_emplace leaves a type that is already listed as it is, so this adds new types but cannot
// change the engine's. For the types of InitTypeSuffixArray, an entry made before the start is
// overwritten there.
void ResourcesManager::RegisterTypeSuffix(std::type_index type, std::vector<std::string> suffixes) {
  typeSuffixArray.try_emplace(type, std::move(suffixes));
}

// Appends one candidate per suffix in table order: ui/a with .png and .jpg adds ui/a.png and
// ui/a.jpg. An unlisted type adds nothing.
void ResourcesManager::AddSuffix(std::type_index type, const std::string& path, std::vector<std::string>& list) const {
  auto it = typeSuffixArray.find(type);
  if (it == typeSuffixArray.end()) return;
  for (const auto& suffix : it->second) list.push_back(path + suffix);
}

// ---- loads -----------------------------------------------------------------------------------------------

std::shared_ptr<engine::Asset> ResourcesManager::LoadFromFiles(const std::string& path, std::type_index type,
                                                               bool addToCache) {
  // The order of the suffixes is the order of preference: the first candidate that both resolves
  // and loads is the answer.
  std::vector<std::string> candidates;
  AddSuffix(type, path, candidates);
  const size_t cut = path.size();
  for (const auto& candidate : candidates) {
    // Each candidate is the path plus a suffix, so cutting at the path's length gives the suffix
    // back: ui/a has length 4, and ui/a.png leaves .png.
    const std::string suffix = candidate.substr(cut);
    if (!engine::Resources::Resolve(path, {suffix})) continue;
    if (auto asset = engine::Resources::Load(path, type)) {
      // Marked as packaged, so the entry counts as a miss once the engine's asset generation moves
      // on.
      if (addToCache) AddCache(Normalize(candidate), asset, true);
      return asset;
    }
  }
  return nullptr;
}

// Tries the object cache, then the bundle, then the package. Exceptions from the steps below end
// here as a logged null, so a caller has only null to check for.
std::shared_ptr<engine::Asset> ResourcesManager::LoadResource(const std::string& path, std::type_index type, bool forceBundle,
                                                              bool addToCache, std::optional<std::string> assetDeepPath) {
  try {
    // Without bundles the object cache is not consulted; forceBundle goes the bundle way even
    // then.
    if (!UseAssetBundle() && !forceBundle) return LoadFromFiles(NormalisePath(path), type, addToCache);
    const std::string key = NormalisePath(path);
    if (const auto* entry = CachedEntry(key)) {
      std::shared_ptr<engine::Asset> value;
      // An entry that does not fit the requested type is no failure: the load goes on and, with
      // addToCache, replaces it under the same key.
      if (TryGetCoValue(*entry, type, value)) return value;
    }
    // Expired entries are swept only on a miss, so an old entry asked for directly still answers.
    // The sweep may erase the entry looked up above, whose pointer must not be used after this.
    if (!alwaysCache) TryClearCache();
    // The key is already lower-case and the deep path is searched for inside it, so the case has
    // to match. Its slashes are not changed: it must come with single forward ones.
    if (assetDeepPath) assetDeepPath = Lower(*assetDeepPath);
    return SubLoadResource(key, type, forceBundle, addToCache, assetDeepPath);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
    return nullptr;
  }
}

// Decides whether a cached object may answer a request. An entry without an object, or a sprite
// whose texture is gone, is refused so that it is loaded again. The value is written only on
// success.
bool ResourcesManager::TryGetCoValue(const CacheObject& entry, std::type_index type, std::shared_ptr<engine::Asset>& value) {
  if (!entry.obj) return false;
  if (type == typeid(engine::Sprite)) {
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(entry.obj);
    if (!sprite || !sprite->texture) return false;
  }
  if (type == typeid(engine::TextAsset) && !std::dynamic_pointer_cast<engine::TextAsset>(entry.obj)) return false;
  if (type != typeid(engine::Asset)) {
    // The asset's own type, or one derived from the one asked for.
    const engine::Asset& held = *entry.obj;
    if (std::type_index(typeid(held)) != type) {
      // Only a texture request also takes a derived type; for the others the dynamic type must
      // match exactly, and a derived object counts as a miss.
      const bool derivedSprite = type == typeid(engine::Texture2D) && std::dynamic_pointer_cast<engine::Texture2D>(entry.obj);
      if (!derivedSprite) return false;
    }
  }
  value = entry.obj;
  return true;
}

// True says only where the bundle is not. The package may lack the asset as well, and LoadPackaged
// then gives null.
bool ResourcesManager::IsPackaged(const std::string& bundleName) const {
  return !assetBundleCache_->CheckAssetBundleExists(bundleName) && !FilePathTools::IsFileExists(bundleName);
}

// Works out the bundle's name, reads the bundle with its dependencies and takes the asset from it
// or from the package. The path must already be normalised, because it also serves as the cache
// key.
std::shared_ptr<engine::Asset> ResourcesManager::SubLoadResource(const std::string& path, std::type_index type, bool forceBundle,
                                                                 bool addToCache, const std::optional<std::string>& assetDeepPath) {
  std::string bundleName;
  if (!assetDeepPath) {
    // Without a deep path the asset's folder is its bundle.
    bundleName = GetDirectoryName(path);
  } else {
    const size_t at = path.find(*assetDeepPath);
    // Position 0 would leave no bundle name, and the subtraction below would wrap. LoadResource
    // catches the exception and logs it.
    if (at == std::string::npos || at == 0)
      throw std::invalid_argument("the deep path \"" + *assetDeepPath + "\" is not in \"" + path + "\"");
    // Takes off the slash before the deep path too: ui/icons/small/a with small/a is found at 9,
    // so the first 8 characters, ui/icons, remain and the bundle is ui/icons.ab.
    bundleName = path.substr(0, at - 1);
  }
  bundleName += ".ab";
  // Collects the bundles this call reads itself, dependencies included. Those already in memory
  // are not listed and so are not scheduled for unloading here.
  std::vector<std::string> loaded;
  auto bundle = LoadBundle(bundleName, loaded, 0);
  std::shared_ptr<engine::Asset> asset;
  bool packaged = false;
  if (bundle) {
    // The bundle is asked for the last part of the path only, with a deep path too.
    asset = bundle->LoadAsset(FilePart(path), type);
    // A bundle of the download folder from another build may lack what this build ships in its folder (nothing
    // replaces it while the game plays offline): the package's copy stands in for the missing entry.
    if (!asset && !forceBundle) {
      asset = engine::Resources::Load(path, type);
      packaged = asset != nullptr;
    }
  } else if (!forceBundle && IsPackaged(bundleName)) {
    // The package's copy stands for the bundle: the shipped game holds most of its assets in no bundle, and
    // refusing the package would leave the offline game without them. An asset it lacks is none without a
    // message, as in a bundle.
    return LoadPackaged(path, type, addToCache);
  } else {
    DebugUtil::LogError("Asset not found at path:" + path);
    return nullptr;
  }
  // A null result is stored as well, but both kinds of load treat an entry without an object as a
  // miss, so it blocks no later try.
  if (addToCache) AddCache(path, asset, packaged);
  // The bundles stay in memory for a while so that neighbouring assets can be loaded without
  // reading the files again.
  if (!alwaysCache && !loaded.empty()) StartCoroutine(UnloadAssetbundle(std::move(loaded)));
  return asset;
}

// The path must be in key form, since the entry is stored under it unchanged.
std::shared_ptr<engine::Asset> ResourcesManager::LoadPackaged(const std::string& path, std::type_index type, bool addToCache) {
  auto asset = engine::Resources::Load(path, type);
  if (addToCache) AddCache(path, asset, true);
  return asset;
}

// Storing under a key that exists replaces the entry and restarts its age.
void ResourcesManager::AddCache(const std::string& path, std::shared_ptr<engine::Asset> object, bool packaged) {
  CacheObject entry{std::move(object), engine::Time::time(), std::nullopt};
  // Only package objects carry a generation. An entry from a bundle has none and stays until it
  // expires, is replaced or is released.
  if (packaged) entry.packaged = engine::Resources::generation();
  dicCacheObject[path] = std::move(entry);
}

const ResourcesManager::CacheObject* ResourcesManager::CachedEntry(const std::string& key) const {
  auto it = dicCacheObject.find(key);
  if (it == dicCacheObject.end()) return nullptr;
  // A stale entry is passed over, not erased: one stored at generation 4 no longer answers at
  // generation 5, and goes with the next store or sweep.
  if (it->second.packaged && *it->second.packaged != engine::Resources::generation()) return nullptr;
  return &it->second;
}

void ResourcesManager::TryClearCache() {
  const float now = engine::Time::time();
  // The keys are copied first because erasing inside a loop over the map would invalidate its
  // iterator.
  std::vector<std::string> keys;
  keys.reserve(dicCacheObject.size());
  for (const auto& [key, entry] : dicCacheObject) keys.push_back(key);
  // Age counts from the store, not from the last use. With a duration of 120, an entry stored at
  // second 10 still stays at 130 and goes after it. Erasing drops only the cache's reference; an
  // object held elsewhere lives on.
  for (const auto& key : keys)
    if (now - dicCacheObject[key].time > static_cast<float>(objectCacheDuration)) dicCacheObject.erase(key);
}

// The callback can run before this method returns, as it does for files, cache hits and package
// copies, so a caller must have its state ready before the call.
void ResourcesManager::LoadResourceAsync(const std::string& path, std::type_index type,
                                         std::function<void(std::shared_ptr<engine::Asset>)> onFinished, bool isAddCache) {
  // Takes care of an empty callback once, so that the paths below can report without a test.
  auto call = [onFinished](std::shared_ptr<engine::Asset> asset) {
    if (onFinished) onFinished(std::move(asset));
  };
  if (!UseAssetBundle()) {
    auto asset = LoadFromFiles(NormalisePath(path), type, true);
    if (!asset) DebugUtil::LogError("{0}.LoadResourceAsync, asset not found : {1}", kFullName, path);
    call(asset);
    return;
  }
  const std::string key = NormalisePath(path);
  if (const auto* entry = CachedEntry(key); entry && entry->obj) {
    const engine::Asset& held = *entry->obj;
    // Unlike the synchronous load, a cached object of another type is answered with null and not
    // loaded again.
    call(type == typeid(engine::Asset) || std::type_index(typeid(held)) == type ? entry->obj : nullptr);
    return;
  }
  if (!alwaysCache) TryClearCache();
  const std::string bundleName = GetDirectoryName(key) + ".ab";
  const std::string assetName = FilePart(key);
  // Stores before it reports, so a callback that asks for the same path again finds the entry.
  auto finish = [this, key, isAddCache, call](std::shared_ptr<engine::Asset> asset) {
    if (isAddCache) AddCache(key, asset);
    call(std::move(asset));
  };
  // A bundle already in memory needs no loader, but its asset is still read in a coroutine.
  if (auto bundle = assetBundleCache_->GetAssetBundle(bundleName)) {
    StartCoroutine(LoadFromAssetBundle(bundle, assetName, type, finish));
    return;
  }
  if (IsPackaged(bundleName)) {
    // The package's copy, as for the synchronous load: without it the offline game has no templates.
    call(LoadPackaged(key, type, isAddCache));
    return;
  }
  // Captures by value, because the handler can run in a later frame when the locals of this call
  // are gone.
  LoadAssetBundleAsync(bundleName, [this, key, bundleName, assetName, type, isAddCache, call, finish](AssetBundleAsyncLoader* loader) {
    if (!loader) {
      finish(nullptr);
      return;
    }
    // A held file that did not read is set aside: the package's copy answers, as for a bundle never fetched.
    if (!loader->AssetBundle() && FilePathTools::IsFileExists(bundleName) && HeldBundle::SetAside(bundleName)) {
      // Has to follow the setting aside: the loader would otherwise keep the state of the failed
      // read.
      ResetLoader(bundleName);
      // Asked anew, because setting the file aside can change the answer. LoadPackaged stores the
      // entry itself, with the package mark; finish would store it again without the mark.
      if (IsPackaged(bundleName)) call(LoadPackaged(key, type, isAddCache));
      else finish(nullptr);
      return;
    }
    // A loader without a bundle goes this way too: the coroutine logs it and reports null.
    StartCoroutine(LoadFromAssetBundle(loader->AssetBundle(), assetName, type, finish));
  });
}

// Takes its arguments by value because the coroutine outlives the call that started it. Its shared
// pointer keeps the bundle object alive during the wait. The callback is called untested and must
// not be empty.
engine::Routine ResourcesManager::LoadFromAssetBundle(std::shared_ptr<engine::AssetBundle> bundle, std::string assetName,
                                                      std::type_index type,
                                                      std::function<void(std::shared_ptr<engine::Asset>)> callback) {
  // The bundle may have been unloaded since the caller got it, so holding a pointer is not enough.
  if (!bundle || bundle->unloaded()) {
    DebugUtil::LogError("LoadFromAssetBundle error: null, bundle = null");
    callback(nullptr);
    co_return;
  }
  auto request = bundle->LoadAssetAsync(assetName, type);
  co_await request;
  callback(request->asset);
}

// ---- releases ----------------------------------------------------------------------------------------------

void ResourcesManager::ReleaseRes(const std::string& path, bool free) {
  const std::string lower = Lower(path);
  const std::string key = Normalize(lower);
  auto it = dicCacheObject.find(key);
  // Without a cached entry nothing is released, the bundle included.
  if (it == dicCacheObject.end()) return;
  // The pointer is copied out first, because erasing destroys the entry while its object's path is
  // still needed below.
  auto object = it->second.obj;
  dicCacheObject.erase(it);
  if (free && object) {
    // A sprite's texture is a resource with its own path, so it is unloaded separately, before the
    // sprite.
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(object); sprite && sprite->texture)
      engine::Resources::Unload(sprite->texture->path);
    engine::Resources::Unload(object->path);
  }
  // The folder's bundle is let go with or without free. Other assets cached from it keep their
  // entries.
  assetBundleCache_->Unload(GetDirectoryName(lower) + ".ab", false);
}

// Does not change the case of the path, unlike ReleaseRes, so callers pass it in lower case to
// match the cache key.
void ResourcesManager::ReleaseAtlas(const std::string& path, bool free) {
  const std::string key = Normalize(path);
  auto it = dicCacheObject.find(key);
  if (it == dicCacheObject.end()) return;
  auto object = it->second.obj;
  dicCacheObject.erase(it);
  if (free && object) engine::Resources::Unload(object->path);
  assetBundleCache_->Unload(GetDirectoryName(path) + ".ab", false);
}

// Drops only the cached reference; the bundle and the engine's resource are not touched.
void ResourcesManager::RemoveCacheByPath(const std::string& path) { dicCacheObject.erase(NormalisePath(path)); }

// The manager's own dictionaries keep their entries here; Clear empties those.
void ResourcesManager::UnLoadAllCache() { engine::Resources::UnloadUnusedAssets(); }

// Loaders and their queues stay, so a read in progress still completes and adds its bundle to the
// emptied cache.
void ResourcesManager::Clear() {
  dicCacheObject.clear();
  loadedAtlasDict.clear();
  assetBundleCache_->Clear();
}

void ResourcesManager::OnNotify(SDKEvents::DownloadFileEvent& event) {
  // Other stages of a download leave the bundle in use alone.
  if (event.stage != "finish") return;
  // The copy in memory comes from the old file and would go on answering in place of the new one.
  // Objects already in the object cache stay until they expire.
  assetBundleCache_->Unload(event.name, true);
  // A loader that completed without a file reads the new one at its next start.
  ResetLoader(event.name);
}

// Compares the name as it stands, so it must be in the loaders' key form, lower-case with forward
// slashes. A name without a loader is ignored.
void ResourcesManager::ResetLoader(const std::string& name) {
  auto it = _loaderCache.find(name);
  if (it != _loaderCache.end()) it->second->OnBundleUnload(it->second->Info());
}

// ---- bundles -----------------------------------------------------------------------------------------------

std::shared_ptr<engine::AssetBundle> ResourcesManager::LoadBundle(const std::string& name, std::vector<std::string>& loaded,
                                                                  int32_t depth) {
  // The first bundle has depth 0, so depths 0 to 6 are read and 7 is refused. This also ends a
  // cycle among bundles that were in memory before the call, since those are not in the loaded
  // list.
  if (depth > MAX_DEPENDENCY_DEEP) {
    DebugUtil::LogWarning(
        "{0}.LoadBundle, path = {1}, dependency stack reach max count({2}, check if its a bad bundle strategy or a dead code cycle!)",
        kFullName, name, MAX_DEPENDENCY_DEEP);
    return nullptr;
  }
  auto bundle = assetBundleCache_->GetAssetBundle(name);
  // Fetched for a bundle already in memory too, because its dependencies may have been unloaded
  // since and are walked in either case.
  const AssetBundleInfo info = VersionManager::GetAssetBundleInfo(name);
  if (!bundle) {
    if (FilePathTools::IsFileExists(name)) {
      bundle = engine::AssetBundle::LoadFromFile(FilePathTools::GetBundleLoadPath(name));
      // A file that exists but does not read is set aside, so that it does not keep standing in
      // for the bundle.
      if (!bundle) HeldBundle::SetAside(name);
    }
    if (!bundle) return nullptr;
    // Listed before its dependencies are walked, which ends a cycle: if a needs b and b needs a,
    // then b finds a in the list and goes no further.
    loaded.push_back(name);
    // If the cache refuses the bundle, this is logged and the bundle still serves the current
    // load.
    try {
      assetBundleCache_->AddAssetBundle(bundle, info);
    } catch (const std::invalid_argument& e) {
      DebugUtil::LogError(e);
    }
  }
  // Dependencies are read before the caller takes an asset out of the bundle. Their results are
  // not checked: a missing one does not fail the bundle itself.
  if (info.DependenciesBundleNames)
    for (const auto& dependency : *info.DependenciesBundleNames)
      if (std::find(loaded.begin(), loaded.end(), dependency) == loaded.end()) LoadBundle(dependency, loaded, depth + 1);
  return bundle;
}

// Takes the names by value, as the wait outlasts the caller. The duration is read once at the
// start, so a later SetBundleCacheDuration does not move a wait already running.
engine::Routine ResourcesManager::UnloadAssetbundle(std::vector<std::string> names) {
  co_await engine::WaitForSeconds{static_cast<float>(bundleCacheDuration)};
  for (const auto& name : names) assetBundleCache_->Unload(name, false);
}

// Only registers the request; the loader starts in a later Update. If no loader can be made, the
// handler gets null at once, before the return.
std::shared_ptr<AssetBundleAsyncLoader> ResourcesManager::LoadAssetBundleAsync(const std::string& path,
                                                                               LoaderCompleteHandler handler) {
  std::string name = Lower(path);
  std::replace(name.begin(), name.end(), '\\', '/');
  auto loader = CreateLoader(name);
  if (!loader) {
    if (handler) handler(nullptr);
    return nullptr;
  }
  // Added before the loader starts, so that a completion inside Start cannot miss it.
  if (handler) loader->onComplete.push_back(std::move(handler));
  // Without this flag Update returns at once and the loader would never start.
  _isCurrentLoading = true;
  // Requests for one bundle before the next Update share one place in the list, so its loader is
  // started once for all of them.
  if (std::find(_nonCompleteLoaderSet.begin(), _nonCompleteLoaderSet.end(), loader) == _nonCompleteLoaderSet.end())
    _nonCompleteLoaderSet.push_back(loader);
  return loader;
}

std::shared_ptr<AssetBundleAsyncLoader> ResourcesManager::CreateLoader(const std::string& name) {
  // Later requests for a name get the same loader, so their handlers gather on a single read.
  if (auto it = _loaderCache.find(name); it != _loaderCache.end()) return it->second;
  AssetBundleInfo info = VersionManager::GetAssetBundleInfo(name);
  if (info.AssetBundleName.value_or("").empty()) {
    if (!FilePathTools::IsFileExists(name)) {
      DebugUtil::LogError("### abInfo Error: ###" + name);
      return nullptr;
    }
    // A file of the bundle folder that no version record lists (the decoration store fetches its own): read
    // as the synchronous walk reads it, without dependencies. Refusing it would leave those bundles unread.
    info.AssetBundleName = name;
  }
  auto loader = std::make_shared<AssetBundleAsyncLoader>(std::move(info));
  _loaderCache.emplace(name, loader);
  return loader;
}

// New loaders go first, so that a read queued while they start can begin in the same frame.
void ResourcesManager::Update() {
  if (!_isCurrentLoading) return;
  CheckNewLoaders();
  CheckQueue();
}

void ResourcesManager::CheckNewLoaders() {
  if (_nonCompleteLoaderSet.empty()) return;
  for (const auto& loader : _nonCompleteLoaderSet) engine::Debug::LogError(loader->Info().AssetBundleName.value_or(""));
  std::vector<std::shared_ptr<AssetBundleAsyncLoader>> started;
  // The list is emptied before any Start runs: a loader requested from within Start lands in the
  // member list, not in the one being walked, and waits for the next Update.
  started.swap(_nonCompleteLoaderSet);
  // Entered before Start, since a loader that completes at once is taken out by LoadComplete;
  // added afterwards, it would stay and keep Update busy.
  _currentLoadQueue.insert(_currentLoadQueue.end(), started.begin(), started.end());
  for (const auto& loader : started) loader->Start();
}

void ResourcesManager::CheckQueue() {
  // Both conditions are read again each round because LoadBundleAsync takes a slot. With 50 slots
  // and 60 waiting reads, 50 begin and 10 wait until LoadComplete gives slots back.
  while (_requestRemain > 0 && !_requestQueue.empty()) {
    // A copy, not a reference, because the next line removes the element it came from.
    auto loader = _requestQueue.front();
    _requestQueue.erase(_requestQueue.begin());
    LoadBundleAsync(loader);
  }
}

void ResourcesManager::LoadBundleAsync(const std::shared_ptr<AssetBundleAsyncLoader>& loader) {
  // A loader that completed while it waited takes no slot.
  if (loader->IsComplete()) return;
  // Marked before the read begins, because a read that ends inside LoadBundle needs the mark to
  // give its slot back.
  loader->_holdsSlot = true;
  --_requestRemain;
  loader->LoadBundle();
}

// Adds at the back without looking for duplicates. The read begins when CheckQueue reaches it with
// a slot free.
void ResourcesManager::Enqueue(const std::shared_ptr<AssetBundleAsyncLoader>& loader) {
  if (_requestRemain < 0) _requestRemain = 0;
  _requestQueue.push_back(loader);
}

void ResourcesManager::LoadComplete(const std::shared_ptr<AssetBundleAsyncLoader>& loader) {
  // Only a read that took a slot gives one back: a loader started again after it completed took none.
  if (loader->_holdsSlot) {
    loader->_holdsSlot = false;
    ++_requestRemain;
  }
  if (const auto& bundle = loader->AssetBundle(); bundle && !bundle->unloaded()) {
    const auto* held = assetBundleCache_->Find(loader->Info().AssetBundleName.value_or(""));
    if (!held) {
      assetBundleCache_->AddAssetBundle(bundle, loader->Info());
    } else if (held->AssetBundle() != bundle) {
      // A copy of a bundle the cache holds: the held entry stays.
      bundle->Unload(false);
    }
  }
  // Removes every occurrence: a loader requested again while it was running is in the list more
  // than once.
  std::erase(_currentLoadQueue, loader);
  // Both lists must be empty, or loaders waiting for the next Update would be left unstarted.
  if (_currentLoadQueue.empty() && _nonCompleteLoaderSet.empty()) _isCurrentLoading = false;
}

// Ends like a success so that the slot comes back and Update can go idle.
void ResourcesManager::LoadError(const std::shared_ptr<AssetBundleAsyncLoader>& loader) {
  DebugUtil::LogError("### Cant load AB : " + loader->Info().AssetBundleName.value_or("") + " ###");
  LoadComplete(loader);
}

// ---- sprite atlases ----------------------------------------------------------------------------------------

namespace {
// Cuts the slash and the atlas name off by length alone: Atlas/Hd/Shop with Shop keeps 13 - 5 = 8
// characters and gives atlas/hd.ab. The size test keeps the subtraction from wrapping.
std::string AtlasBundle(const std::string& path, const std::string& atlasName) {
  const size_t cut = atlasName.size() + 1;
  return Lower(path.size() >= cut ? path.substr(0, path.size() - cut) : std::string()) + ".ab";
}
}  // namespace

// Chooses between the HD and SD paths by what is present at the moment, so the answer for one
// atlas can change when its HD bundle arrives.
std::optional<std::string> ResourcesManager::GetExistingSpriteAtlasPath(const std::string& atlasName) {
  auto* table = Framework::AtlasConfigController::Instance();
  const auto* node = table ? table->GetAtlasPath(atlasName) : nullptr;
  if (!node) {
    DebugUtil::LogError("SpriteAtlas Path Error:" + atlasName);
    return std::nullopt;
  }
  if (!UseAssetBundle()) return node->HdPath;
  if (!useSdAtlas && !node->HdPath.empty()) {
    // The HD bundle on the device, or the package's copy of it.
    if (FilePathTools::IsFileExists(AtlasBundle(node->HdPath, node->AtlasName)) ||
        engine::Resources::Resolve(node->HdPath, *engine::Resources::Extensions(typeid(engine::SpriteAtlas))))
      return node->HdPath;
  }
  // Given without a test that it exists; a missing atlas shows up in the load that follows.
  return node->SdPath;
}

// Gives the name of the bundle, not the asset's path, by the SD setting alone. It does not look
// whether the file is there, and an unknown atlas gives none without a message.
std::optional<std::string> ResourcesManager::GetNormalSpriteAtlasPath(const std::string& atlasName) {
  auto* table = Framework::AtlasConfigController::Instance();
  const auto* node = table ? table->GetAtlasPath(atlasName) : nullptr;
  if (!node) return std::nullopt;
  return AtlasBundle(useSdAtlas ? node->SdPath : node->HdPath, node->AtlasName);
}

std::shared_ptr<engine::SpriteAtlas> ResourcesManager::LoadSpriteAtlasVariant(const std::string& atlasName, bool forceBundle) {
  auto path = GetExistingSpriteAtlasPath(atlasName);
  if (!path || path->empty()) {
    DebugUtil::LogError(kNoAtlasConfig + atlasName);
    return nullptr;
  }
  // The key is the configured path with its case kept, unlike the keys of the object cache.
  if (auto it = loadedAtlasDict.find(*path); it != loadedAtlasDict.end()) return it->second;
  if (auto atlas = LoadResource<engine::SpriteAtlas>(*path, forceBundle, true)) {
    // Only successes are stored, so a failed atlas is tried again at the next request.
    loadedAtlasDict[*path] = atlas;
    return atlas;
  }
  DebugUtil::LogError(kNoAtlas + *path);
  return nullptr;
}

// ignoreErrorLog silences only the messages written here; LoadSpriteAtlasVariant still logs an
// atlas it cannot find.
std::shared_ptr<engine::Sprite> ResourcesManager::GetSpriteVariant(const std::string& atlasName, const std::string& spriteName,
                                                                   bool forceBundle, bool ignoreErrorLog) {
  try {
    auto atlas = LoadSpriteAtlasVariant(atlasName, forceBundle);
    if (!atlas) {
      if (!ignoreErrorLog) DebugUtil::LogError("sprite load error:" + atlasName + ":" + spriteName);
      return nullptr;
    }
    auto sprite = atlas->GetSprite(spriteName);
    if (!sprite && !ignoreErrorLog)
      DebugUtil::LogError("sprite load error, atlas : " + atlasName + ", sprite name : " + spriteName);
    return sprite;
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
    return nullptr;
  }
}

void ResourcesManager::UnloadSpriteAtlasImmediateVariant(const std::string& atlasName) {
  auto path = GetExistingSpriteAtlasPath(atlasName);
  if (!path || path->empty()) {
    DebugUtil::LogWarning(kNoAtlasConfig + atlasName);
    return;
  }
  if (auto it = loadedAtlasDict.find(*path); it != loadedAtlasDict.end()) {
    loadedAtlasDict.erase(it);
    // Lower-cased because ReleaseAtlas looks in the object cache, where the load stored the atlas
    // under its normalised path.
    ReleaseAtlas(Lower(*path), true);
  }
}

void ResourcesManager::UnloadSpriteAtlasImmediateExist(const std::string& atlasName) {
  auto path = GetExistingSpriteAtlasPath(atlasName);
  if (!path || path->empty()) {
    DebugUtil::LogWarning(kNoAtlasConfig + atlasName);
    return;
  }
  if (auto it = loadedAtlasDict.find(*path); it != loadedAtlasDict.end()) {
    loadedAtlasDict.erase(it);
    std::string released = *path;
    // ReleaseAtlas adds the extension to the folder itself, so one at the end of the path is cut
    // here: ui/shop.ab becomes ui/shop.
    if (EndsWith(released, ".ab")) released.resize(released.size() - 3);
    ReleaseAtlas(Lower(released), true);
  }
}

// Drops only the dictionary's reference. The object cache and the bundle keep theirs, so a new
// request may be answered without a read.
void ResourcesManager::UnloadSpriteAtlasByName(const std::string& atlasName) {
  const std::string name = useSdAtlas ? atlasName + ".SD" : atlasName;
  auto path = GetExistingSpriteAtlasPath(name);
  if (path && !path->empty()) {
    loadedAtlasDict.erase(*path);
  } else {
    DebugUtil::LogWarning(kNoAtlasConfig + name);
  }
}

// The names come in the order the atlases were stored, which the ordered map keeps. Atlases with
// the same file name under different paths appear once each.
std::vector<std::string> ResourcesManager::GetAllCachedAtlasName() const {
  std::vector<std::string> names;
  for (const auto& [path, atlas] : loadedAtlasDict) names.push_back(FilePart(path));
  return names;
}

// Tries the prefixes in the order they were added, and the first that has the atlas wins. With SD
// on, Shop under the default prefix is SpriteAtlas/Shop.SD.
std::shared_ptr<engine::SpriteAtlas> ResourcesManager::LoadSpriteAtlas(const std::string& name) {
  const std::string atlasName = useSdAtlas ? name + ".SD" : name;
  for (const auto& prefix : atlasPrefixList) {
    const std::string path = prefix + atlasName;
    if (auto it = loadedAtlasDict.find(path); it != loadedAtlasDict.end()) return it->second;
    if (auto atlas = LoadResource<engine::SpriteAtlas>(path, false, true)) {
      loadedAtlasDict[path] = atlas;
      return atlas;
    }
  }
  DebugUtil::LogError(kNoAtlas + atlasName);
  return nullptr;
}

void ResourcesManager::LoadSpriteAtlasAsync(const std::string& name,
                                            std::function<void(std::shared_ptr<engine::SpriteAtlas>)> onFinished) {
  const std::string atlasName = useSdAtlas ? name + ".SD" : name;
  // Shared by the callbacks of all prefixes, which can run after this method has returned, so the
  // count cannot be a local.
  auto failures = std::make_shared<size_t>(0);
  // Fixed before the requests go out, so a prefix added in the meantime does not move the mark at
  // which the search counts as failed.
  const size_t prefixes = atlasPrefixList.size();
  for (const auto& prefix : atlasPrefixList) {
    const std::string path = prefix + atlasName;
    if (auto it = loadedAtlasDict.find(path); it != loadedAtlasDict.end()) {
      if (onFinished) onFinished(it->second);
      return;
    }
    LoadResourceAsync<engine::SpriteAtlas>(path, [this, path, failures, prefixes, onFinished](std::shared_ptr<engine::SpriteAtlas> atlas) {
      if (atlas) {
        loadedAtlasDict[path] = atlas;
        if (onFinished) onFinished(atlas);
      } else if (++*failures == prefixes && onFinished) {
        onFinished(nullptr);
      }
    }, true);
  }
}

std::shared_ptr<engine::Sprite> ResourcesManager::GetSprite(const std::string& name, const std::string& spriteName) {
  auto atlas = LoadSpriteAtlas(name);
  if (!atlas) {
    DebugUtil::LogError("sprite load error:" + name + ":" + spriteName);
    return nullptr;
  }
  return atlas->GetSprite(spriteName);
}

// Uses the SD setting of now, so it must be the same as at the load for the name to match. Only
// the dictionary's references go.
void ResourcesManager::UnloadSpriteAtlas(const std::string& name) {
  const std::string atlasName = useSdAtlas ? name + ".SD" : name;
  for (const auto& prefix : atlasPrefixList) loadedAtlasDict.erase(prefix + atlasName);
}

// Goes further than UnloadSpriteAtlas: each atlas found also leaves the object cache, is unloaded
// in the engine and has its bundle released.
void ResourcesManager::UnloadSpriteAtlasImmediate(const std::string& name) {
  const std::string atlasName = useSdAtlas ? name + ".SD" : name;
  for (const auto& prefix : atlasPrefixList) {
    const std::string path = prefix + atlasName;
    if (auto it = loadedAtlasDict.find(path); it != loadedAtlasDict.end()) {
      loadedAtlasDict.erase(it);
      ReleaseAtlas(Lower(path), true);
    }
  }
}

}  // namespace QuenlowSDK::Asset
