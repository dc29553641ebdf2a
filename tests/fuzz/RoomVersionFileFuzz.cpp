// The resource server's version file as the room updater reads it: whatever the text, the files it asks
// for are safe bundle paths, and the room queue and room tasks build without a fault.
#include "FuzzSupport.h"

#include <cstdlib>

#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/VersionManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"

namespace {
void CheckSafe(const QuenlowSDK::Asset::FileSet& files) {
  for (const auto& [path, md5] : files)
    if (!QuenlowSDK::Asset::AssetUtils::IsSafeRelativePath(path)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  static const bool ready = [] {
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    HomeDataConfigManager::Instance()->InitConfigs();
    RoomManager::Instance()->InitStorage();
    return true;
  }();
  (void)ready;
  using QuenlowSDK::Asset::VersionManager;
  VersionManager::OfflineMode = false;
  auto file = QuenlowSDK::Asset::VersionInfo::Parse(fuzzing::Text(data, size), "fuzz");
  if (!file) return 0;
  VersionManager::SetRemoteVersion(std::make_shared<QuenlowSDK::Asset::VersionInfo>(std::move(*file)));
  auto* updater = ResourceUpdateSubSystem::Instance();
  for (int32_t res : {101, 111, 201, 301}) CheckSafe(updater->GetNeededUpdateFiles4RoomRes(res));
  updater->IsBasicResourceNeedUpdate();
  updater->CheckAllRoomRes();
  (void)updater->GetDownloadProcessString();
  CheckSafe(VersionManager::GetUpdateFilesDict("Activity", "activityconfig.ab"));
  return 0;
}
