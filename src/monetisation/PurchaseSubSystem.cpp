// Purchases: the purchase records and the shop window.
#include "monetisation/PurchaseSubSystem.h"

#include <fmt/format.h>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "monetisation/IapDataConfigManager.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "sdk/util/DebugUtil.h"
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

void PurchaseSubSystem::PurchaseItem(const std::string& product_id, PurchaseResult ret_cb, bool) {
  if (store) {
    store(product_id, std::move(ret_cb));
    return;
  }
  CommonUtils::Log("Purchase " + product_id + ": no store on this device");
  engine::RoutineRunner::Start(CommonUtils::DelayWorkFrame(1, [ret_cb = std::move(ret_cb), product_id] {
    if (ret_cb) ret_cb(false, product_id);
  }));
}

std::string PurchaseSubSystem::GetLocalizedPriceString(const std::string& pid, int32_t) const {
  const auto& doc = IapDataConfigManager::Instance()->Document();
  float price = 0;
  if (doc.contains("all") && doc["all"].is_array())
    for (const auto& row : doc["all"])
      if (row.is_object() && row.value("product_id", std::string()) == pid && row.contains("price") &&
          row["price"].is_number())
        price = row["price"].get<float>();
  return fmt::format("USD {:.2f}", price);
}

void PurchaseSubSystem::OpenShopPanel(std::function<void(engine::Behaviour*)> onClose) {
  engine::Behaviour* shop = Framework::WindowPort::Open(UINameConst::GameShopPanel);
  if (!shop) {
    QuenlowSDK::DebugUtil::Log("Shop window is not available");
    if (onClose) onClose(nullptr);
    return;
  }
  if (!onClose) return;
  // Runs once, when this shop window reports its close.
  engine::Ref<engine::Behaviour> ref(shop);
  Framework::WindowPort::WhenClosed(shop, [ref, onClose = std::move(onClose)] { onClose(ref.get()); });
}
