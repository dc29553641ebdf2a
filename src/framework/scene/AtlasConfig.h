// Asset-bundle group names, the sprite-atlas table with high- and low-resolution paths, and the mode's atlas names.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

namespace Framework {

class AssetBundleEnum {
 public:
  enum class GroupEnum : int32_t {
    HomeUI = 0, HomeData = 1, HomeRoom = 2, Config = 3, LocalSpriteAtlas = 4, RemoteSpriteAtlas = 5,
    TileGameSpriteAtlas = 6, InGameCommon = 7, Activity = 8, RoomResBasic = 9, RoomMaterial = 10, CommonRes = 11,
    TMatch = 12,
  };
  // In the order the version files list them.
  static const tsl::ordered_map<GroupEnum, std::string>& GroupNames();
};

struct AtlasPathNode {
  std::string AtlasName;
  std::string HdPath;
  std::string SdPath;
};

class AtlasConfigController {
 public:
  static inline const std::string AtlasConfigPath = "Settings/AtlasConfigController";
  // Loads the settings asset on first use (and again after it was dropped).
  static AtlasConfigController* Instance();

  // A name with folders is matched by its last part, exactly.
  const AtlasPathNode* GetAtlasPath(const std::string& atlasName) const;

  // Table building over a folder below the application's data folder.
  void ParseAtlasPath(const std::string& path);
  void SearchDirectory(const std::string& path);
  void GetFileName(const std::string& path);
  void AddAtlasPathNode(std::string atlasName, std::string fullPath);
  static void RefreshAtlasPath(AtlasPathNode& atlasPathNode, std::string relativePath);

  std::unique_ptr<std::vector<AtlasPathNode>> AtlasPathNodeList;

 private:
  static inline std::shared_ptr<AtlasConfigController> _instance;
};

struct TMatchAtlasName {
  static inline const std::string Boost = "TMatchBoost";
  static inline const std::string Common01 = "TMatchCommon";
};

}  // namespace Framework
