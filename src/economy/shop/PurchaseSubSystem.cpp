#include "economy/shop/PurchaseSubSystem.h"

#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::Storage::StorageIAP;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

StorageIAP* PurchaseSubSystem::IAPData() const {
  // Read through the storage manager each time: the record is the manager's, and a reload fills it in place.
  if (!Framework::Manager<StorageManager>::HasInstance()) return nullptr;
  return &StorageManager::Instance()->GetStorage<StorageMain>()->IAPData();
}

bool PurchaseSubSystem::isPalyerFirstPay() const {
  const StorageIAP* iap = IAPData();
  return iap && iap->IAPRecords().Count() == 1;
}
