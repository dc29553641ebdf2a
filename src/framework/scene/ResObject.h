// One user's handle on a shared, counted asset of the decoration store; the downloaded path file; file records.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "framework/core/SubSystem.h"
#include "framework/scene/AssetData.h"

namespace Framework {

class ResObject {
 public:
  // Gets the handle's scene object (for a prefab) and its asset (see GetAsset).
  using ReadyCallback = std::function<void(engine::GameObject* instance, const std::shared_ptr<engine::Asset>& asset)>;
  explicit ResObject(ReadyCallback onReady = nullptr) : _onReady(std::move(onReady)) {}
  virtual ~ResObject() = default;

  bool Disposed() const { return _disposed; }
  void Load(const std::shared_ptr<AssetData>& assetData);
  // The handle's own copy of a prefab: a scene object.
  engine::GameObject* GetInstance() const { return _instance.get(); }
  // The handle's own copy of any other asset but a sprite; a sprite is shared, never copied.
  std::shared_ptr<engine::Asset> GetAsset() const {
    if (_instanceAsset) return _instanceAsset;
    return _assetData ? _assetData->asset : nullptr;
  }
  virtual void Dispose();

 private:
  std::shared_ptr<AssetData> _assetData;
  ReadyCallback _onReady;
  bool _disposed = false;
  engine::Ref<engine::GameObject> _instance;
  std::shared_ptr<engine::Asset> _instanceAsset;
};

struct ResProp {
  std::string BatchName;
  std::string path;
};

struct PathFile {
  std::unordered_map<std::string, ResProp> DicPathFile;
  std::unordered_map<std::string, std::string> DicPathFileOther;
};

class LevelResVisiter : public GlobalSystem<LevelResVisiter> {
 public:
  struct FileInfo {
    std::string group;
    std::string key;  // the file name to download
    std::string md5;
  };
};

}  // namespace Framework

// Holder of the one path file, filled by the decoration asset store, and the debug switch that shows ids.
struct GlobalData {
  static inline std::shared_ptr<Framework::PathFile> PathFile;
  static inline bool g_ShowId = false;
};
