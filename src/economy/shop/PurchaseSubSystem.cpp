/*
 * Answers purchase questions from the main save record and opens the shop window with an optional
 * callback for its closing. The record is looked up on each call, so no pointer into the save is
 * kept here.
 */
#include "economy/shop/PurchaseSubSystem.h"

#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "ui/UIManager.h"
#include "ui/UINameConst.h"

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
  // A second record turns the answer false again; without a storage manager it is false as well.
  return iap && iap->IAPRecords().Count() == 1;
}

void PurchaseSubSystem::OpenShopPanel(std::function<void(UIWindow*)> onClose) {
  UIWindow* shop = UIManager::Instance()->OpenWindow(UINameConst::GameShopPanel);
  if (!shop) {
    QuenlowSDK::DebugUtil::LogWarning("OpenShopPanel: the shop is not available");
    if (onClose) onClose(nullptr);
    return;
  }
  // The closure holds the window through a Ref, not the raw pointer. An empty onClose leaves the
  // window's own close action untouched.
  if (onClose) shop->UIcloseAction = [shop = engine::Ref<UIWindow>(shop), onClose] { onClose(shop.get()); };
}
