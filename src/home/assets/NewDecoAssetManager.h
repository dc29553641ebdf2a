// Decoration assets fetched on demand from the resource server's dynamic area: a path file maps resource keys
// to files, each file is checked by its md5 side file, and a counted cache keeps what handles use and, every
// 3 s, the 3 most recently used unreferenced assets.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/routines/Routine.h"
#include "framework/core/SubSystem.h"
#include "framework/scene/AssetData.h"
#include "framework/scene/ResObject.h"

namespace engine {
class Asset;
class AssetBundle;
class Sprite;
}

class NewDecoAssetManager : public Framework::GlobalSystem<NewDecoAssetManager>, public Framework::IInitable {
 public:
  using AssetCallback = std::function<void(const std::shared_ptr<engine::Asset>&)>;
  static constexpr float cleanInterval = 3.0f;
  static constexpr int32_t savedAssetOnClean = 3;

  void Init() override;
  void Release() override {}
  void ClearDownloadDir();
  // The callback gets the asset, or null when the key is unknown or its file cannot be fetched or read.
  std::shared_ptr<Framework::ResObject> LoadJpeg(const std::string& resKey, AssetCallback callback);
  // A bundle's main asset of a type: the entry named as the bundle file, without its extension.
  template <typename T>
  std::shared_ptr<Framework::ResObject> Load(const std::string& resKey, AssetCallback callback) {
    return LoadAny(resKey, std::move(callback), typeid(T));
  }
  void Download(const std::string& resKey, std::function<void(bool)> callback);
  void DownPathFile(std::function<void(bool)> callback);
  void CleanUnusedAsset(uint32_t saveCount);
  void LoadDummyMaterialAssetBundle();

  // A path from the path file, safe to join to the download folder and the server's address: relative,
  // segments of [A-Za-z0-9_.-], no "..".
  static bool IsSafeResPath(const std::string& path);
  // The path file's rows (key lower-cased; a null value gives no row). Throws std::runtime_error naming the
  // first fault: not a JSON object, a row that is not an object, a path that is not a text or not safe.
  static std::vector<std::pair<std::string, Framework::ResProp>> ParsePathFile(const std::string& text);

  static const std::vector<std::string>& AllDynResPath();
  const tsl::ordered_map<std::string, std::shared_ptr<AssetData>>& AllRes() const { return _allRes; }
  const std::string& HttpsHeadPath() const { return _httpsHeadPath; }
  size_t PendingRequests() const { return pendingTexts_; }

 private:
  std::string _GetFilePath(const std::string& fileName) const;
  void _Download(const std::string& filePath, std::function<void(bool)> callback);
  void DownResources(const std::string& filePath, const std::string& md5, std::function<void(bool)> callback);
  // Fetches a small text (an md5 side file); `done` gets false and an empty text on failure.
  void FetchText(const std::string& url, std::function<void(bool, const std::string&)> done);
  bool _LocalLoadPathFile();
  // The main asset of a bundle file, or null, in a later frame.
  void _LoadAsset(const std::string& path, std::type_index type, std::function<void(std::shared_ptr<engine::Asset>)> done);
  void _LoadAssetBundle(const std::string& path, std::function<void(std::shared_ptr<engine::AssetBundle>)> done);
  static engine::Routine _CoUnloadAB(std::shared_ptr<engine::AssetBundle> bundle, std::string path);
  std::shared_ptr<engine::Sprite> _LoadJpgAsset(const std::string& path);
  static std::shared_ptr<engine::Sprite> _LoadSpriteFromByte(const std::string& name, const std::vector<uint8_t>& data);
  std::shared_ptr<AssetData> _BuildAssetData(const std::string& resKey, std::shared_ptr<engine::Asset> asset);
  static void _ReleaseAssetData(const std::shared_ptr<AssetData>& entry);
  engine::Routine _CoTimerCleanUnusedAsset();
  // A picture without a type, a bundle's main asset with one.
  std::shared_ptr<Framework::ResObject> LoadAny(const std::string& resKey, AssetCallback callback,
                                                std::optional<std::type_index> bundleType);

  // Kept in first-load order, so the clean-up's stable sort releases equal times in that order.
  tsl::ordered_map<std::string, std::shared_ptr<AssetData>> _allRes;
  std::shared_ptr<engine::AssetBundle> dummyMaterialBundle_;
  std::unordered_map<std::string, int64_t> _dicDownTime;
  std::string _httpsHeadPath;
  std::vector<std::shared_ptr<AssetData>> _toBeCleaned;
  size_t pendingTexts_ = 0;  // side files asked for and not answered yet
  bool timerStarted_ = false;
  // Answers that arrive after this store is gone (a test reset) find it expired and are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
