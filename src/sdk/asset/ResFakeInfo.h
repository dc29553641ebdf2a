// Records of the room and Tarvel resource packs served apart from the version-file groups: listing entries,
// folders and maps, and the fake bundle records with their local name, server path and md5.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "framework/utils/Reflection.h"

namespace QuenlowSDK::Asset {

struct BaseVersionFileItem {
  std::string batchName, sourcePath, targetPath, md5;
  int32_t versionCode = 0;
  REFLECT_FIELDS(BaseVersionFileItem, batchName, sourcePath, targetPath, md5, versionCode)
};
struct HomeRoomVersionFileItem : BaseVersionFileItem {};
struct TarvelGameVersionFileItem : BaseVersionFileItem {};
// A version-file listing: key -> item, in its order.
using VersionFileListing = tsl::ordered_map<std::string, BaseVersionFileItem>;

struct BaseFolderInfo {
  std::string Path;
  bool InInitialPacket = false;
  REFLECT_FIELDS(BaseFolderInfo, Path, InInitialPacket)
};
struct RoomFolderInfo : BaseFolderInfo {};

struct TarvelFolderInfo {
  std::string LocalPath, RemotePath;
  REFLECT_FIELDS(TarvelFolderInfo, LocalPath, RemotePath)
};
struct TarvelMapInfo {
  int32_t LocalId = 0, RemoteId = 0;
  bool InInitialPacket = false;
  REFLECT_FIELDS(TarvelMapInfo, LocalId, RemoteId, InInitialPacket)
};

class BaseResFakeInfo {
 public:
  std::string DownloadABPath;
  std::string LocalABPath;
  bool InInitialPacket = false;
  int32_t VersionCode = 0;
  std::string Md5;
  std::string Md5Ios;
  std::string TargetPath;
  std::vector<std::string> DependenciesBundleNames;
  REFLECT_FIELDS(BaseResFakeInfo, DownloadABPath, LocalABPath, InInitialPacket, VersionCode, Md5, Md5Ios, TargetPath,
                 DependenciesBundleNames)

  virtual ~BaseResFakeInfo() = default;
  virtual std::string GetDownLoadUrl() const = 0;
  virtual std::string GetDownLoadUrlForInitial() const = 0;
  virtual std::string GetPlatformMd5() const = 0;
};

class RoomResFakeInfo : public BaseResFakeInfo {
 public:
  RoomResFakeInfo() = default;
  // A child bundle `itemName` of the room folder, under the home-room configuration's version code.
  RoomResFakeInfo(const RoomFolderInfo& folder, const std::string& itemName);
  std::string GetDownLoadUrl() const override;
  std::string GetDownLoadUrlForInitial() const override;
  std::string GetPlatformMd5() const override { return Md5; }
};

class TarvelGameFakeInfo : public BaseResFakeInfo {
 public:
  TarvelGameFakeInfo() = default;
  TarvelGameFakeInfo(bool inInitialPacket, const std::string& localPath, const std::string& remotePath);
  std::string GetDownLoadUrl() const override;
  std::string GetDownLoadUrlForInitial() const override;
  std::string GetPlatformMd5() const override { return Md5; }
};

// Fills each record's md5 (or the other platform's) from the first listing item of its version code and
// target path, both compared in lower case.
template <typename Record>
void RefreshFakeMd5(std::vector<Record>& records, const VersionFileListing& listing, bool isIos);

class CommonResUtils {
 public:
  static void AddPlaceholderFile(const std::string& folder);
  static int32_t GetRemoteResMapId(int32_t localId) { return localId; }
  static int32_t GetLocalResMapId(int32_t remoteId) { return remoteId; }
};

std::string LowerText(std::string text);

template <typename Record>
void RefreshFakeMd5(std::vector<Record>& records, const VersionFileListing& listing, bool isIos) {
  for (auto& record : records)
    for (const auto& [key, item] : listing)
      if (item.versionCode == record.VersionCode && LowerText(item.targetPath) == LowerText(record.TargetPath)) {
        (isIos ? record.Md5Ios : record.Md5) = item.md5;
        break;
      }
}

}  // namespace QuenlowSDK::Asset
