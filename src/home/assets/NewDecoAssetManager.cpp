// The decoration asset cache: path-file look-up, md5-checked downloads, sprites decoded from the files,
// handles counted, and the timed release of the least recently used unreferenced assets.
#include "home/assets/NewDecoAssetManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/scene/PathManager.h"
#include "framework/scene/RenderTextureFactory.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/BreakPointDownloader.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/plugins/CustomDownloadSubsystem.h"

namespace fs = std::filesystem;
using QuenlowSDK::Asset::AssetUtils;
using QuenlowSDK::Asset::DownloadManager;
using QuenlowSDK::Asset::FilePathTools;

namespace {
// Serves decoration assets by key: the path table gives the file, the file is downloaded if it is
// not on disk, then decoded as a picture or opened as a bundle, and the result goes into _allRes
// and to the caller's handle. Init comes first, as it empties the download folders and sets the
// server path that requests are built on; keys resolve only once GlobalData::PathFile holds them,
// which DownPathFile sees to. Answers arrive through closures that hold alive_ weakly and give up
// when the manager is gone. A repeating coroutine trims the unreferenced entries.
constexpr const char* kMissing = "缺少资源: ";
// In bytes and inclusive: FetchText accepts an answer of 4096 and treats one of 4097 as failed.
constexpr int64_t kMaxSideFileBytes = 4096;

std::string Root() { return FilePathTools::persistentDataPath_Platform(); }
std::string Local(const std::string& path) { return Root() + "/" + QuenlowSDK::Asset::ResourcesManager::NormalisePath(path); }

// "a/b.jpg" becomes "a/b.txt". Comparing the dot with the last slash keeps a dot in a folder name
// from passing for an extension: "v1.2/pic" gives "v1.2/pic.txt", not "v1.txt".
std::string WithTxt(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".txt";
  return path.substr(0, dot) + ".txt";
}

// Keeps the dot and the case: "x/y.ab" gives ".ab", while "x/y.AB" gives ".AB", which LoadAny does
// not take for a bundle.
std::string Extension(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, and bytes of
  // non-ASCII text are negative where char is signed.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Creates the shared table on first use, for writing. _GetFilePath reads GlobalData::PathFile
// directly instead and treats a missing table as an unknown key.
Framework::PathFile& Table() {
  if (!GlobalData::PathFile) GlobalData::PathFile = std::make_shared<Framework::PathFile>();
  return *GlobalData::PathFile;
}
}  // namespace

// The list is built at the first call, so the data folder is read once and kept. ClearDownloadDir
// deletes these folders whole, so nothing that has to last belongs in them.
const std::vector<std::string>& NewDecoAssetManager::AllDynResPath() {
  static const std::vector<std::string> paths = {Root() + "/ui/remotedyn", Root() + "/scene/remotedyn"};
  return paths;
}

// The first test is a plain substring search, so a name such as "a..b.jpg" is refused as well as a
// step to the parent folder.
bool NewDecoAssetManager::IsSafeResPath(const std::string& path) {
  return path.find("..") == std::string::npos && AssetUtils::IsSafeRelativePath(path);
}

void NewDecoAssetManager::Init() {
  ClearDownloadDir();
  _httpsHeadPath = PathManager::Combine({FilePathTools::AssetBundleDownloadPath(), PathManager::dynSubPath});
  if (!timerStarted_) {
    auto handle = Framework::CoroutineManager::Instance()->StartCoroutine(_CoTimerCleanUnusedAsset());
    // Set from the returned handle: a second Init does not start a second timer, while a start
    // that gave no handle is tried again at the next Init.
    timerStarted_ = static_cast<bool>(handle);
  }
  DownloadManager::SetMaxDownloadsCount(4);
}

void NewDecoAssetManager::ClearDownloadDir() {
  try {
    for (const auto& dir : AllDynResPath()) {
      std::error_code ec;
      if (fs::exists(dir, ec)) {
        fs::remove_all(dir, ec);
        // Leaving the loop by exception also skips _allRes.clear(), so the cache entries are
        // dropped only when no delete has failed.
        if (ec) throw std::runtime_error("cannot delete " + dir + ": " + ec.message());
      }
    }
    _allRes.clear();
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("NewDecoAssetManager.ClearDownloadDir: ") + e.what());
  }
}

// The name is lowered because ParsePathFile stores lowered keys: "Sofa_01" finds "sofa_01". An
// empty result means that nothing was found, and callers must test for it.
std::string NewDecoAssetManager::_GetFilePath(const std::string& fileName) const {
  if (fileName.empty() || !GlobalData::PathFile) return {};
  const auto& dic = GlobalData::PathFile->DicPathFile;
  auto it = dic.find(Lower(fileName));
  return it == dic.end() ? std::string() : it->second.path;
}

std::shared_ptr<Framework::ResObject> NewDecoAssetManager::LoadJpeg(const std::string& resKey, AssetCallback callback) {
  return LoadAny(resKey, std::move(callback), std::nullopt);
}

// Returns a handle for a cached key and for a request under way, and null for an unknown key or
// after an exception. The result of a request under way comes later, through the handle's Load.
std::shared_ptr<Framework::ResObject> NewDecoAssetManager::LoadAny(const std::string& resKey, AssetCallback callback,
                                                                   std::optional<std::type_index> bundleType) {
  try {
    auto handle = std::make_shared<Framework::ResObject>(
        [callback](engine::GameObject*, const std::shared_ptr<engine::Asset>& asset) {
          if (callback) callback(asset);
        });
    if (auto it = _allRes.find(resKey); it != _allRes.end()) {
      handle->Load(it->second);
      return handle;
    }
    const std::string path = _GetFilePath(resKey);
    if (path.empty()) {
      CommonUtils::LogWarning(kMissing + resKey);
      if (callback) callback(nullptr);
      handle->Dispose();
      return nullptr;
    }
    // A bundle asked for without a type starts over as a request for its Sprite. The type is set
    // on the second pass, so this branch cannot repeat.
    if (!bundleType && Extension(path) == ".ab") {
      handle->Dispose();
      return LoadAny(resKey, std::move(callback), std::type_index(typeid(engine::Sprite)));
    }
    // The closures hold the handle only weakly, so the caller owns the request: once the returned
    // pointer is dropped, the arriving file is no longer loaded into anything.
    std::weak_ptr<Framework::ResObject> weak = handle;
    // When the file is already on disk, _Download calls back before it returns, so a picture can
    // be loaded into the handle before the caller has received it.
    _Download(path, [this, alive = std::weak_ptr<bool>(alive_), weak, resKey, path, bundleType, callback](bool ok) {
      auto h = weak.lock();
      if (alive.expired()) return;
      // A handle disposed meanwhile wants nothing; a failed fetch ends the request without an answer.
      if (!h || h->Disposed() || !ok) return;
      if (!bundleType) {
        // A file that arrived but does not read is kept as an entry without an asset: it answers null.
        h->Load(_BuildAssetData(resKey, _LoadJpgAsset(path)));
        return;
      }
      _LoadAsset(path, *bundleType, [this, alive, weak, resKey, callback](std::shared_ptr<engine::Asset> asset) {
        // Checked a second time because the bundle may open in a later frame, and the handle or
        // the manager can be gone by then.
        auto held = weak.lock();
        if (alive.expired() || !held || held->Disposed()) return;
        if (!asset) {
          // A bundle that does not open, or lacks its main asset, answers null (its line said why).
          if (callback) callback(nullptr);
          return;
        }
        held->Load(_BuildAssetData(resKey, std::move(asset)));
      });
    });
    return handle;
  } catch (const std::exception& e) {
    CommonUtils::LogError(TextFormat::Format("NewDecoAssetManager.Load {0}: {1}", resKey, e.what()));
    return nullptr;
  }
}

// Brings the file to disk only and touches neither _allRes nor a handle. A later load of the key
// finds the file there and needs no request.
void NewDecoAssetManager::Download(const std::string& resKey, std::function<void(bool)> callback) {
  const std::string path = _GetFilePath(resKey);
  if (path.empty()) {
    CommonUtils::LogWarning(kMissing + resKey);
    if (callback) callback(false);
    return;
  }
  _Download(path, std::move(callback));
}

void NewDecoAssetManager::FetchText(const std::string& url, std::function<void(bool, const std::string&)> done) {
  // Counted up before the request goes out, so an answer given within the call cannot take the
  // unsigned count below zero and wrap it.
  ++pendingTexts_;
  CustomDownloadSubsystem::Instance()->Download(
      url, [this, alive = std::weak_ptr<bool>(alive_), done](bool success, const engine::http::Response* response) {
        // Has to precede the decrement, which would otherwise write to a destroyed manager.
        if (alive.expired()) return;
        --pendingTexts_;
        // A side file holds one md5: a longer answer is no side file.
        const bool ok = success && response && response->body.size() <= static_cast<size_t>(kMaxSideFileBytes);
        done(ok, ok ? response->body : std::string());
      });
}

void NewDecoAssetManager::_Download(const std::string& filePath, std::function<void(bool)> callback) {
  if (!IsSafeResPath(filePath)) {
    CommonUtils::LogError("NewDecoAssetManager: refused the unsafe path \"" + filePath.substr(0, 200) + "\"");
    if (callback) callback(false);
    return;
  }
  std::error_code ec;
  // A file on disk is taken as it is, with no request and no new md5 comparison, and the callback
  // runs before this method returns.
  if (fs::exists(Local(filePath), ec)) {
    if (callback) callback(true);
    return;
  }
  // An entry marks a download begun and not yet ended in success: DownResources erases it on
  // success, and a failure leaves it in place.
  _dicDownTime[filePath] = engine::WallClock::UtcToLocalMs(engine::WallClock::NowUtcMs());
  FetchText(PathManager::Combine({_httpsHeadPath, WithTxt(filePath)}),
            [this, alive = std::weak_ptr<bool>(alive_), filePath, callback](bool ok, const std::string& text) {
              if (alive.expired()) return;
              if (!ok) {
                if (callback) callback(false);
                return;
              }
              // Trimmed because a line break at the end of the side file would otherwise count as
              // part of the md5.
              DownResources(filePath, AssetUtils::Trim(text), callback);
            });
}

void NewDecoAssetManager::DownResources(const std::string& filePath, const std::string& md5,
                                        std::function<void(bool)> callback) {
  try {
    DownloadManager::Instance()->DownloadInSeconds(
        PathManager::dynSubPath, filePath, md5,
        [this, alive = std::weak_ptr<bool>(alive_), filePath, callback](const QuenlowSDK::Asset::DownloadInfo& info) {
          if (alive.expired()) return;
          if (info.result != QuenlowSDK::Asset::DownloadResult::Success) {
            CommonUtils::Log("下载失败");
            if (callback) callback(false);
            return;
          }
          // The path file comes through here without an entry of its own; erasing an absent key
          // does nothing.
          _dicDownTime.erase(filePath);
          if (callback) callback(true);
        });
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("NewDecoAssetManager.DownResources: ") + e.what());
  }
}

void NewDecoAssetManager::DownPathFile(std::function<void(bool)> callback) {
  const std::string local = Local(PathManager::dynPathFile);
  // Worked out before the request and captured by value, so the answer is compared with the copy
  // that was on disk at the time of the call.
  const std::string localMd5 = AssetUtils::BuildFileMd5(local).value_or("");
  FetchText(PathManager::Combine({_httpsHeadPath, WithTxt(PathManager::dynPathFile)}),
            [this, alive = std::weak_ptr<bool>(alive_), localMd5, callback](bool ok, const std::string& text) {
              if (alive.expired()) return;
              if (!ok) {
                if (callback) callback(false);
                return;
              }
              const std::string md5 = AssetUtils::Trim(text);
              // Equal texts skip the download and only read the local file. On both ways the
              // callback reports whether the table was loaded, not merely whether the file
              // arrived.
              if (md5 != localMd5) {
                DownResources(PathManager::dynPathFile, md5, [this, alive, callback](bool done) {
                  if (alive.expired()) return;
                  bool loaded = done && _LocalLoadPathFile();
                  if (callback) callback(loaded);
                });
                return;
              }
              bool loaded = _LocalLoadPathFile();
              if (callback) callback(loaded);
            });
}

std::vector<std::pair<std::string, Framework::ResProp>> NewDecoAssetManager::ParsePathFile(const std::string& text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("not JSON: ") + e.what());
  }
  if (!doc.is_object()) throw std::runtime_error("not a JSON object");
  std::vector<std::pair<std::string, Framework::ResProp>> rows;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    if (v.is_null()) continue;
    // Cut to 80 bytes for the error texts only; the stored row keeps the full key.
    const std::string key = it.key().substr(0, 80);
    if (!v.is_object()) throw std::runtime_error("row \"" + key + "\" is not an object");
    Framework::ResProp prop;
    // Optional: absent or null leaves the default, while a value of another type refuses the whole
    // file.
    if (v.contains("BatchName") && !v["BatchName"].is_null()) {
      if (!v["BatchName"].is_string()) throw std::runtime_error("row \"" + key + "\": BatchName is not a text");
      prop.BatchName = v["BatchName"].get<std::string>();
    }
    if (!v.contains("path") || !v["path"].is_string()) throw std::runtime_error("row \"" + key + "\": path is not a text");
    prop.path = v["path"].get<std::string>();
    if (!IsSafeResPath(prop.path))
      throw std::runtime_error("row \"" + key + "\": the path \"" + prop.path.substr(0, 120) + "\" is not a safe relative path");
    // Keys that differ only in case meet here as two rows of one key. nlohmann::json walks its
    // keys in sorted order, so "sofa" comes after "Sofa" and wins when _LocalLoadPathFile merges
    // them.
    rows.emplace_back(Lower(it.key()), std::move(prop));
  }
  return rows;
}

bool NewDecoAssetManager::_LocalLoadPathFile() {
  const std::string local = Local(PathManager::dynPathFile);
  std::error_code ec;
  if (!fs::exists(local, ec)) return false;
  try {
    std::ifstream in(local, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Parsed whole before anything is merged: a refused file leaves the table as it was.
    auto rows = ParsePathFile(text);
    auto& dic = Table().DicPathFile;
    // Merges instead of replacing: a row overrides the earlier one of its key, and keys that the
    // new file lacks stay in the table.
    for (auto& [key, prop] : rows) dic[key] = std::move(prop);
    CommonUtils::Log("end load pathfile");
    return true;
  } catch (const std::exception& e) {
    CommonUtils::LogWarning(std::string("pathfile.json: ") + e.what());
    return false;
  }
}

void NewDecoAssetManager::_LoadAsset(const std::string& path, std::type_index type,
                                     std::function<void(std::shared_ptr<engine::Asset>)> done) {
  _LoadAssetBundle(path, [path, type, done](std::shared_ptr<engine::AssetBundle> bundle) {
    try {
      if (!bundle) throw std::runtime_error("the bundle does not open");
      // Folder and extension are removed: "x/sofa.ab" asks the bundle for "sofa".
      std::string name = fs::path(path).stem().string();
      auto asset = bundle->LoadAsset(name, type);
      // Started before the null check, so the bundle is also unloaded when it lacks the asset.
      Framework::CoroutineManager::Instance()->StartCoroutine(_CoUnloadAB(bundle, path));
      if (!asset) throw std::runtime_error("the bundle holds no \"" + name + "\" of the type asked for");
      done(std::move(asset));
    } catch (const std::exception& e) {
      CommonUtils::LogError(TextFormat::Format("{0}._LoadAsset error : bundle file name = {1}", "NewDecoAssetManager", path));
      CommonUtils::LogError(e.what());
      done(nullptr);
    }
  });
}

void NewDecoAssetManager::_LoadAssetBundle(const std::string& path, std::function<void(std::shared_ptr<engine::AssetBundle>)> done) {
  // Read by the resource manager's bundle loaders from the download folder, where the file has been checked
  // against its md5 side file; the bundle then sits in the manager's memory cache.
  auto answer = [path, done](QuenlowSDK::Asset::AssetBundleAsyncLoader* loader) {
    auto bundle = loader ? loader->AssetBundle() : nullptr;
    // A bundle that was already unloaded is turned into null, so done receives either an open
    // bundle or none.
    if (bundle && bundle->unloaded()) bundle = nullptr;
    if (!bundle) CommonUtils::LogError("LoadAssetBundle failed : $" + path);
    done(std::move(bundle));
  };
  // Goes through the same closure, so an empty path is logged like other failures and done still
  // gets its answer.
  if (path.empty()) {
    answer(nullptr);
    return;
  }
  QuenlowSDK::Asset::ResourcesManager::Instance()->LoadAssetBundleAsync(path, answer);
}

// Both parameters are taken by value because the coroutine outlives the call that starts it;
// references would dangle after the first co_await.
engine::Routine NewDecoAssetManager::_CoUnloadAB(std::shared_ptr<engine::AssetBundle> bundle, std::string path) {
  if (!bundle || bundle->unloaded()) co_return;
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForEndOfFrame{};
  // Through the memory cache when it holds this bundle, so that its loader reads the file again next time.
  auto* cache = QuenlowSDK::Asset::ResourcesManager::Instance()->AssetBundleCache();
  const std::string name = QuenlowSDK::Asset::ResourcesManager::NormalisePath(path);
  // The cache may hold another bundle under this name, or none. Only the very same object is
  // unloaded through the cache, so a newer bundle is left alone.
  const auto* held = cache ? cache->Find(name) : nullptr;
  if (held && held->AssetBundle() == bundle)
    cache->Unload(name, true);
  else
    bundle->Unload(false);
}

std::shared_ptr<engine::Sprite> NewDecoAssetManager::_LoadJpgAsset(const std::string& path) {
  try {
    std::ifstream in(Local(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + Local(path));
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return _LoadSpriteFromByte(path, bytes);
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("NewDecoAssetManager._LoadJpgAsset: ") + e.what());
    return nullptr;
  }
}

std::shared_ptr<engine::Sprite> NewDecoAssetManager::_LoadSpriteFromByte(const std::string& name,
                                                                        const std::vector<uint8_t>& data) {
  try {
    // The 2 by 2 size is only a start: the sprite's rect takes width and height after LoadImage
    // has read the data.
    auto tex = Framework::Texture2DFactory::Instance()->CreateTexture(name, 2, 2);
    if (!tex || !tex->LoadImage(data)) throw std::runtime_error(name + " is not a readable image");
    return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)),
                                  engine::Vector2(0, 0));
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("NewDecoAssetManager._LoadSpriteFromByte: ") + e.what());
    return nullptr;
  }
}

std::shared_ptr<AssetData> NewDecoAssetManager::_BuildAssetData(const std::string& resKey,
                                                                std::shared_ptr<engine::Asset> asset) {
  // Two requests for one key can be under way together. The later answer refreshes the existing
  // entry, so handles that hold it and its refCount stay with one object.
  if (auto it = _allRes.find(resKey); it != _allRes.end()) {
    it->second->resKey = resKey;
    it->second->asset = std::move(asset);
    return it->second;
  }
  auto entry = std::make_shared<AssetData>();
  entry->resKey = resKey;
  entry->asset = std::move(asset);
  _allRes[resKey] = entry;
  return entry;
}

// Clears the pointer inside the shared entry, so whoever still holds the entry sees null.
void NewDecoAssetManager::_ReleaseAssetData(const std::shared_ptr<AssetData>& entry) {
  if (entry) entry->asset = nullptr;
}

// saveCount applies to the unreferenced entries, not to the whole cache: with 5 of them and a
// saveCount of 3, the 2 with the smallest lastUsingTime go. Entries in use are never candidates.
void NewDecoAssetManager::CleanUnusedAsset(uint32_t saveCount) {
  try {
    _toBeCleaned.clear();
    for (const auto& [key, entry] : _allRes)
      if (entry->refCount < 1) _toBeCleaned.push_back(entry);
    const size_t n = _toBeCleaned.size();
    // Also guards the loop bound below, since n - saveCount is unsigned and would wrap if
    // saveCount were the larger.
    if (saveCount >= n) {
      _toBeCleaned.clear();
      return;
    }
    // Stable: equal times keep their cache order, so none is lost and the order is fixed.
    std::stable_sort(_toBeCleaned.begin(), _toBeCleaned.end(),
                     [](const std::shared_ptr<AssetData>& a, const std::shared_ptr<AssetData>& b) {
                       return a->lastUsingTime < b->lastUsingTime;
                     });
    for (size_t i = 0; i < n - saveCount; ++i) {
      const std::string key = _toBeCleaned[i]->resKey;
      if (auto it = _allRes.find(key); it != _allRes.end()) {
        _ReleaseAssetData(it->second);
        // This erase keeps the order of the remaining entries, on which the stable sort relies;
        // unordered_erase would not.
        _allRes.erase(it);
      }
    }
    // The list is a member, so without this its pointers would keep the removed entries alive
    // until the next pass.
    _toBeCleaned.clear();
    engine::Resources::UnloadUnusedAssets();
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("NewDecoAssetManager.CleanUnusedAsset: ") + e.what());
  }
}

engine::Routine NewDecoAssetManager::_CoTimerCleanUnusedAsset() {
  for (;;) {
    // The wait comes first, so nothing is cleaned at the start. The loop has no exit and keeps
    // going because CleanUnusedAsset catches standard exceptions itself.
    co_await engine::WaitForSeconds{cleanInterval};
    CleanUnusedAsset(savedAssetOnClean);
  }
}

// Calls _LoadAssetBundle directly, not _LoadAsset, because the latter would start the delayed
// unload. An unknown name goes on with an empty path, which answers null and leaves
// dummyMaterialBundle_ unchanged.
void NewDecoAssetManager::LoadDummyMaterialAssetBundle() {
  const std::string path = _GetFilePath(PathManager::DummyMaterialBundleName);
  if (path.empty()) CommonUtils::LogWarning(kMissing + PathManager::DummyMaterialBundleName);
  // Kept open for the rest of the run.
  _LoadAssetBundle(path, [this, alive = std::weak_ptr<bool>(alive_)](std::shared_ptr<engine::AssetBundle> bundle) {
    if (!alive.expired() && bundle) dummyMaterialBundle_ = std::move(bundle);
  });
}
