// The asset configuration: resource versions, the bundle flag and key, and the bundle groups with their
// initial-packet lists; its prototype, whose folder patterns `Modify` expands at build time.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utils/Reflection.h"

namespace QuenlowSDK::Asset {

struct BundleState {
  std::string Path{};
  bool InInitialPacket = false;
  bool FromOutside = false;
  std::string NameOutside{};
  std::string GroupOutside{};
  std::string PathOutside{};
  REFLECT_FIELDS(BundleState, Path, InInitialPacket, FromOutside, NameOutside, GroupOutside, PathOutside)
};

struct BundleGroup {
  std::string GroupName;
  std::string Version;
  int32_t GroupIndex = 0;
  std::vector<BundleState> Paths;
  bool UpdateWholeAB = false;
  REFLECT_FIELDS(BundleGroup, GroupName, Version, GroupIndex, Paths, UpdateWholeAB)

  std::vector<std::string> GetBundlePaths(bool inside) const;
  std::vector<std::string> GetInInitialPacketPaths(bool inside) const;
  std::vector<BundleState> GetOutsideBundles() const;
  std::vector<BundleState> GetInInitialPacketOutsideBundles() const;
  bool IsInInitialPacket(const std::string& bundleName) const;
  std::optional<BundleState> GetBundleByPathOutside(const std::string& bundleName) const;
};

class AssetConfigController {
 public:
  static constexpr const char* AssetConfigPath = "Settings/AssetConfigController";
  std::string RootVersion = "v1_0_0";
  std::string IOSRootVersion = "v1_0_0";
  std::string VersionCode = "1";
  std::string IOSVersionCode = "1";
  bool UseAssetBundle = false;
  bool CopyBundleToDownloadPath = false;
  bool ResPubLibraryUseAssetBundle = true;
  std::vector<BundleGroup> Groups;
  std::vector<std::string> ActivityResPaths;
  // The key bundle files are deciphered with; never logged.
  std::string EnhancedEncryptionSecret;
  REFLECT_FIELDS(AssetConfigController, RootVersion, IOSRootVersion, VersionCode, IOSVersionCode, UseAssetBundle,
                 CopyBundleToDownloadPath, ResPubLibraryUseAssetBundle, Groups, ActivityResPaths,
                 EnhancedEncryptionSecret)

  // Loaded from the built-in resources on first use; a missing or unreadable asset gives none (its line said).
  static AssetConfigController* Instance();
  static void Drop();
  // The asset's text; none with one line naming `where` and what for one that does not read.
  static std::optional<AssetConfigController> Parse(std::string_view text, const std::string& where);
  std::string ToJson() const;

  bool LocalMode() const { return CopyBundleToDownloadPath; }
  bool BundleMode() const { return !CopyBundleToDownloadPath || UseAssetBundle; }
  bool IsPathsNoRepetition() const;
  void ApplyPrototype() {}
};

class AssetConfigPrototype {
 public:
  static constexpr const char* AssetConfigPath = "Settings/AssetConfigPrototype";
  std::vector<BundleGroup> Groups;
  REFLECT_FIELDS(AssetConfigPrototype, Groups)

  static std::optional<AssetConfigPrototype> Parse(std::string_view text, const std::string& where);
  // Expands the prototype's folder patterns into the controller's bundle lists by looking at the export
  // folder `projectRoot` + "/Assets/Export/" (build time). The controller needs a group at each index.
  void Modify(AssetConfigController& controller, bool includeOutside, const std::string& projectRoot = ".") const;
};

}  // namespace QuenlowSDK::Asset
