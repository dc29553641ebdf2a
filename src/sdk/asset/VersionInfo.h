// A version file: the bundle groups of one resource version, each bundle with its hash, md5 and dependencies,
// and the public resource library commits its outside bundles come from; read from and written as JSON.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "framework/utils/Reflection.h"

namespace QuenlowSDK::Asset {

// Bundle name -> md5, in the order they were added: the update lists and the download filter.
using FileSet = tsl::ordered_map<std::string, std::string>;
// Adds each pair of `from` whose name `into` lacks, in `from`'s order.
void MergeFileSet(FileSet& into, const FileSet& from);

using Text = std::optional<std::string>;

enum class AssetState : int32_t { NotExist = 0, ExistInDownLoad = 1 };

struct AssetBundleInfo {
  Text AssetBundleName;
  std::optional<std::vector<std::string>> DependenciesBundleNames;
  Text HashString;
  Text Md5;
  uint32_t Crc = 0;
  AssetState State = AssetState::NotExist;
  bool FromOutside = false;
  Text AssetBundleNameOutside;
  Text AssetBundleGroupOutside;
  Text AssetBundlePathOutside;
  REFLECT_FIELDS(AssetBundleInfo, AssetBundleName, DependenciesBundleNames, HashString, Md5, Crc, State, FromOutside,
                 AssetBundleNameOutside, AssetBundleGroupOutside, AssetBundlePathOutside)
};

struct VersionItemInfo {
  tsl::ordered_map<std::string, AssetBundleInfo> AssetBundles;
  Text Version;
  bool UpdateWholeGroup = false;
  REFLECT_FIELDS(VersionItemInfo, AssetBundles, Version, UpdateWholeGroup)

  void Add(const std::string& name, const AssetBundleInfo& info);
  void Refresh(const std::string& name, const AssetBundleInfo& info);
  void Refresh(const tsl::ordered_map<std::string, AssetBundleInfo>& bundles);
};

struct ResPublicLibraryCommit {
  Text CustomName;
  Text Res_Server_URL_Release;
  Text Res_Server_URL_Beta;
  Text Commit;
  REFLECT_FIELDS(ResPublicLibraryCommit, CustomName, Res_Server_URL_Release, Res_Server_URL_Beta, Commit)

  // The beta address unless the build is a release one (FilePathTools::ReleaseBuild) and `forceBeta` unset.
  std::string GetResServerURL(bool forceBeta) const;
  std::string GetVersionFileUrl(bool forceBeta) const;

 private:
  std::string Base(bool forceBeta) const;
};

struct VersionInfo {
  Text Version;
  // Groups are shared: a group stored by `Refresh` or `Clone` is the caller's object.
  tsl::ordered_map<std::string, std::shared_ptr<VersionItemInfo>> ResGroups;
  Text UniqueID;
  Text HostVersion;
  std::vector<ResPublicLibraryCommit> ResPublicLibraryCommits;
  REFLECT_FIELDS(VersionInfo, Version, ResGroups, UniqueID, HostVersion, ResPublicLibraryCommits)

  // The text of a version file; none, with one error line naming `where` and what, for one that does not
  // read (not JSON, a member of the wrong kind, a group that is not an object, an unsafe bundle name).
  static std::optional<VersionInfo> Parse(std::string_view text, const std::string& where);
  // The compact JSON form (the file adds one line break).
  std::string ToJson() const;

  void Add(const std::string& groupName, std::shared_ptr<VersionItemInfo> group);
  void Refresh(const std::string& groupName, std::shared_ptr<VersionItemInfo> group);
  std::shared_ptr<VersionItemInfo> GetVersionItemInfo(const std::string& groupName) const;
  std::vector<std::string> GetAssetBundlesByKey(const std::string& groupName) const;
  std::string GetAssetBundleByKeyAndName(const std::string& groupName, const std::string& bundleName) const;
  std::string GetAssetBundleHash(const std::string& groupName, const std::string& bundleName) const;
  std::string GetAssetBundleMd5(const std::string& groupName, const std::string& bundleName) const;
  bool GetAssetBundleFromOutside(const std::string& bundleName) const;
  std::string GetAssetBundleNameOutside(const std::string& bundleName) const;
  // The first group, in order, holding the bundle; none when no group does.
  const AssetBundleInfo* FindBundle(const std::string& bundleName) const;
  VersionInfo Clone() const;
};

}  // namespace QuenlowSDK::Asset
