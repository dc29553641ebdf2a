// What the start-up tells the lower layers of the ones above them: the framework's helpers read their texts
// and play their sounds through the game's services, a label that is a key shows its text, the device id is
// kept in the common profile record, analytics events carry the wallet's balances and name items by the item model's kinds, and the analytics queue and
// then the player properties start with the SDK pack.
#include <string>

#include "analytics/BIManager.h"
#include "analytics/HalvoryBiReflection.h"
#include "analytics/QLBI.h"
#include "config/PlayerPropertiesManager.h"
#include "economy/ItemModel.h"
#include "economy/UserData.h"
#include "engine/ui/Text.h"
#include "framework/core/ServiceHooks.h"
#include "sdk/SDKManagerPack.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "storage/CommonRecord.h"

namespace {

[[maybe_unused]] const bool kWired = [] {
  Framework::ServiceHooks::SetLocalizer(
      [](const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); });
  // Written with the "&key" marker.
  engine::Text::SetTextResolver(
      "&key", [](const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); });
  Framework::ServiceHooks::SetSoundPlayer(
      [](const std::string& sound, float volume) { Quenlow::AudioManager::PlaySound(sound, volume); });
  // The native sound pool plays nothing while the player has switched sound off.
  QuenlowSDK::QuenlowNativeBridge::SetSoundCloseSource([] { return Quenlow::AudioManager::SoundClose(); });
  QuenlowSDK::DeviceHelper::SetDeviceIdStore({
      [] {
        auto* common = QuenlowSDK::CommonRecord();
        return common ? QuenlowSDK::Text(common->DeviceId()) : std::string();
      },
      [](const std::string& id) {
        if (auto* common = QuenlowSDK::CommonRecord()) common->SetDeviceId(id);
      },
  });
  QLBI::SetBalanceSource([] {
    auto* wallet = UserData::Instance();
    return QLBI::Balances{wallet->GetRes(ResourceId::Diamond), wallet->GetRes(ResourceId::Energy),
                          wallet->GetRes(ResourceId::Coin)};
  });
  // A timed item counts as the item it times.
  QLBI::SetItemKindSource([](int32_t id) {
    auto* items = ItemModel::Instance();
    if (items->IsTMatchItem(id)) return QLBI::ItemKind::TMBooster;
    const auto* row = items->GetConfigById(id);
    if (row && row->Type == static_cast<int32_t>(ItemType::AddDuration))
      row = row->Param.empty() ? nullptr : items->GetConfigById(row->Param[0]);
    return row && row->Type == static_cast<int32_t>(ItemType::TMTicket) ? QLBI::ItemKind::TMTicket
                                                                         : QLBI::ItemKind::Other;
  });
  // Once the save data is loaded; the end of the SDK's start-up also reads the game's analytics descriptor,
  // which registers its forwarding rows.
  Framework::SDKManagerPack::AddStartStep(0, [] {
    QuenlowSDK::Network::BI::BIManager::Instance()->Start();
    HalvoryBiReflection::Descriptor();
  });
  Framework::SDKManagerPack::AddStartStep(1, [] { PlayerPropertiesManager::Instance()->Init(nullptr); });
  return true;
}();

}  // namespace
