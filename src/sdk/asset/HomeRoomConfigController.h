// The home-room resource packs: one folder per room split into child bundles, their fake records and
// addresses on the resource server below "/HomeRoomRes/".
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/asset/ResFakeInfo.h"

namespace QuenlowSDK::Asset {

class HomeRoomConfigController {
 public:
  static constexpr const char* AssetConfigPath = "Settings/HomeRoomConfigController";
  std::string VersionFileName = "pathfile/pathfile_scene.json";
  std::string Res_Server_URL_Release;
  std::string Res_Server_URL_Beta;
  std::vector<RoomFolderInfo> RoomFolderInfos;
  std::vector<std::string> RoomChildFolders = {"2DRes", "Item", "Room"};
  bool UseCommonAnimator = false;
  int32_t ResVersionCode = 0;
  std::vector<RoomResFakeInfo> FakeVersionInfos;
  REFLECT_FIELDS(HomeRoomConfigController, VersionFileName, Res_Server_URL_Release, Res_Server_URL_Beta, RoomFolderInfos,
                 RoomChildFolders, UseCommonAnimator, ResVersionCode, FakeVersionInfos)

  // Loaded from the built-in resources on first use (a default one, said once, when it does not read).
  static HomeRoomConfigController* Instance();
  static void SetInstance(std::shared_ptr<HomeRoomConfigController> controller);
  static std::optional<HomeRoomConfigController> Parse(std::string_view text, const std::string& where);
  std::string ResServerURL() const;
  static std::string AssetBundleDownloadPath();
  const RoomResFakeInfo* GetRoomResInfoByABPath(const std::string& abPath) const;
  void RefreshMd5(const VersionFileListing& listing, bool isIos) { RefreshFakeMd5(FakeVersionInfos, listing, isIos); }
};

class HomeRoomConfigEditor {};

}  // namespace QuenlowSDK::Asset
