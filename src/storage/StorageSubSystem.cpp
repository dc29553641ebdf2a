// The storage sub-system.
#include "storage/StorageSubSystem.h"

#include "engine/core/Application.h"
#include "framework/utils/CommonUtilsLog.h"
#include "sdk/util/DebugUtil.h"
#include "storage/RijndaelManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageIAPGrants.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"

namespace QuenlowSDK::Storage {

// Starts the save data in a fixed order: Init asks CipherReady for a usable key, and only after a
// yes builds fresh default records and passes them to the StorageManager singleton. The shared
// pointers let the manager keep the records after the vector is gone.
std::vector<std::shared_ptr<StorageBase>> StorageSubSystem::CreateTopLevelRecords() {
  return {std::make_shared<StorageCommon>(),   std::make_shared<StorageMain>(),     std::make_shared<StorageTarv>(),
          std::make_shared<StorageM3Game>(),   std::make_shared<StorageActivity>(), std::make_shared<StorageCurrency>(),
          std::make_shared<StorageTMatchShop>(), std::make_shared<StorageTMatch>(), std::make_shared<StorageIAPGrants>()};
}

bool StorageSubSystem::CipherReady() {
  auto* cipher = Util::RijndaelManager::Instance();
  if (cipher->KeyReady()) return true;
  DebugUtil::LogError("[storage] no valid storage key ({0}); start-up stopped, stored data left untouched",
                      cipher->KeyError());
  // Quit only asks for the end and control comes back here, so the false result is what makes Init
  // return early. With no records handed over, StorageManager has nothing it could load over or
  // save.
  engine::Application::Quit(1);
  return false;
}

void StorageSubSystem::Init() {
  CommonUtils::Log("Storage Init", ColorOfLog::black);
  if (!CipherReady()) return;
  StorageManager::Instance()->Init(CreateTopLevelRecords());
}

}  // namespace QuenlowSDK::Storage
