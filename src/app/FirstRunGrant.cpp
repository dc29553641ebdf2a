// First-run grant of the boot and the login screen.
#include "app/FirstRunGrant.h"

#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "services/NotificationManager.h"
#include "storage/StorageManager.h"

namespace FirstRun {
namespace {
constexpr int32_t kReasonGameInit = 10;  // the item-change reason of the starting wallet
}

bool Grant() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  if (!global) {
    // Marking the grant done without it would lose the starting wallet for good.
    CommonUtils::LogWarning("First-run grant: no global configuration yet; it waits for a later start");
    return false;
  }
  const int32_t diamonds = global->InitDiamond, coins = global->InitCoin, energy = global->MaxUserEnergy;
  bool granted = QuenlowSDK::Storage::StorageManager::Instance()->RunOnce([&] {
    auto* wallet = UserData::Instance();
    wallet->AddRes(ResourceId::Diamond, diamonds, kReasonGameInit);
    wallet->AddRes(ResourceId::Coin, coins, kReasonGameInit);
    wallet->AddRes(ResourceId::Energy, energy, kReasonGameInit);
  });
  if (granted) NotificationManager::Instance()->AskForAuthority();
  return granted;
}

}  // namespace FirstRun
