// The Tarvel game line's resource packs: folders and numbered maps, their fake records and addresses on the
// resource server below "/CommonTarvel/".
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/asset/ResFakeInfo.h"

namespace QuenlowSDK::Asset {

class TarvelGameConfigController {
 public:
  static constexpr const char* AssetConfigPath = "Settings/TarvelGameConfigController";
  std::string VersionFileName = "pathfile/pathfile_tarvel.json";
  std::string Res_Server_URL_Release;
  std::string Res_Server_URL_Beta;
  std::vector<TarvelFolderInfo> FolderPaths;
  std::vector<TarvelMapInfo> MapInfos;
  int32_t ResVersionCode = 0;
  std::vector<TarvelGameFakeInfo> FakeVersionInfos;
  REFLECT_FIELDS(TarvelGameConfigController, VersionFileName, Res_Server_URL_Release, Res_Server_URL_Beta, FolderPaths,
                 MapInfos, ResVersionCode, FakeVersionInfos)

  // Loaded from the built-in resources on first use (a default one, said once, when it does not read).
  static TarvelGameConfigController* Instance();
  static void SetInstance(std::shared_ptr<TarvelGameConfigController> controller);
  static std::optional<TarvelGameConfigController> Parse(std::string_view text, const std::string& where);
  std::string ResServerURL() const;
  static std::string AssetBundleDownloadPath();
  const TarvelGameFakeInfo* GetRoomResInfoByABPath(const std::string& abPath) const;
  void RefreshMd5(const VersionFileListing& listing, bool isIos) { RefreshFakeMd5(FakeVersionInfos, listing, isIos); }
};

class TarvelGameConfigEditor {};

}  // namespace QuenlowSDK::Asset
