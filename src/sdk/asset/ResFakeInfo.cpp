// Making the room and Tarvel records, and the placeholder file of the bundle build.
#include "sdk/asset/ResFakeInfo.h"

#include <filesystem>
#include <fstream>

#include "sdk/asset/HomeRoomConfigController.h"
#include "sdk/asset/TarvelGameConfigController.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

std::string LowerText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

RoomResFakeInfo::RoomResFakeInfo(const RoomFolderInfo& folder, const std::string& itemName) {
  InInitialPacket = folder.InInitialPacket;
  VersionCode = HomeRoomConfigController::Instance()->ResVersionCode;
  DownloadABPath = std::to_string(VersionCode) + "/" + folder.Path + "/" + itemName + ".ab";
  TargetPath = DownloadABPath;
  LocalABPath = folder.Path + "/" + itemName + ".ab";
  const std::string item = LowerText(itemName);
  if (item == "item") DependenciesBundleNames = {"dummymaterial.ab"};
  else if (item == "room") DependenciesBundleNames = {"dummymaterial.ab", LowerText(folder.Path + "/item.ab")};
}

std::string RoomResFakeInfo::GetDownLoadUrl() const {
  return HomeRoomConfigController::AssetBundleDownloadPath() + "/" + LowerText(DownloadABPath);
}

std::string RoomResFakeInfo::GetDownLoadUrlForInitial() const {
  return HomeRoomConfigController::Instance()->Res_Server_URL_Beta + "android/" + LowerText(DownloadABPath);
}

TarvelGameFakeInfo::TarvelGameFakeInfo(bool inInitialPacket, const std::string& localPath, const std::string& remotePath) {
  InInitialPacket = inInitialPacket;
  VersionCode = TarvelGameConfigController::Instance()->ResVersionCode;
  LocalABPath = localPath + ".ab";
  DownloadABPath = std::to_string(VersionCode) + "/" + remotePath + ".ab";
  TargetPath = DownloadABPath;
}

std::string TarvelGameFakeInfo::GetDownLoadUrl() const {
  return TarvelGameConfigController::AssetBundleDownloadPath() + "/" + LowerText(DownloadABPath);
}

std::string TarvelGameFakeInfo::GetDownLoadUrlForInitial() const {
  return TarvelGameConfigController::Instance()->Res_Server_URL_Beta + "android/" + LowerText(DownloadABPath);
}

void CommonResUtils::AddPlaceholderFile(const std::string& folder) {
  namespace fs = std::filesystem;
  if (!fs::exists(folder)) {
    fs::create_directories(folder);
    DebugUtil::LogError("成功创建" + folder);
  }
  const std::string file = folder + "/placeholder.txt";
  if (!fs::exists(file)) std::ofstream(file) << "this is a placeholder_file for buildAssetBundles\n";
}

}  // namespace QuenlowSDK::Asset
