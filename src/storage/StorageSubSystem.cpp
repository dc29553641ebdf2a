// The storage sub-system.
#include "storage/StorageSubSystem.h"

#include "framework/utils/CommonUtilsLog.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"

namespace QuenlowSDK::Storage {

std::vector<std::shared_ptr<StorageBase>> StorageSubSystem::CreateTopLevelRecords() {
  return {std::make_shared<StorageCommon>(),   std::make_shared<StorageMain>(),     std::make_shared<StorageTarv>(),
          std::make_shared<StorageM3Game>(),   std::make_shared<StorageActivity>(), std::make_shared<StorageCurrency>(),
          std::make_shared<StorageTMatchShop>(), std::make_shared<StorageTMatch>()};
}

void StorageSubSystem::Init() {
  CommonUtils::Log("Storage Init", ColorOfLog::black);
  StorageManager::Instance()->Init(CreateTopLevelRecords());
}

}  // namespace QuenlowSDK::Storage
