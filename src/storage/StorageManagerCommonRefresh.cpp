// The storage manager's refresh of the common profile record's device, attribution and version fields.
#include "analytics/BIManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/plugins/SDK.h"
#include "storage/CommonRecord.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

namespace QuenlowSDK::Storage {

// Copies what the attribution plugin and the device report into the common record, and hands the
// player id and push token back to the plugin. Changes stay in memory here; they reach the disk
// with a later SaveToLocal.
void StorageManager::UpdateStorageCommon() {
  // Find gives null for an unregistered record, where GetStorage would throw, so the refresh then
  // simply does nothing.
  auto* common = static_cast<StorageCommon*>(Find(StorageCommon::kClassName));
  if (!common) return;
  // The build presents itself as the Android one: platform Google (3) of the login protocol.
  common->SetPlatform(3);
  // Fields are filled once and never overwritten by a refresh; the setters count only real changes.
  auto fillOnce = [](const NullableString& current, const std::string& value, auto set) {
    // An empty reading leaves the field open for a later refresh: readings of "", "a", "b" in turn
    // store "a" and keep it.
    if (Text(current).empty() && !value.empty()) set(value);
  };
  // Without the plugin only this block is skipped; the device fields and the version are still
  // refreshed.
  if (auto adjust = Pluvex::SDK::GetInstance()->adjustPlugin) {
    fillOnce(common->AdjustId(), adjust->GetTrackeeID(), [&](const std::string& v) { common->SetAdjustId(v); });
    fillOnce(common->InviteCode(), adjust->GetInviteCode(), [&](const std::string& v) { common->SetInviteCode(v); });
    fillOnce(common->Idfa(), adjust->GetIdfa(), [&](const std::string& v) { common->SetIdfa(v); });
    // Here data flows from the record to the plugin, repeated at each refresh; a player id of 0
    // counts as not yet assigned.
    if (common->PlayerId() != 0) adjust->SetSessionParameter("playerId", std::to_string(common->PlayerId()));
    if (!Text(common->FirebaseInstanceId()).empty()) adjust->SetPushToken(*common->FirebaseInstanceId());
    if (auto attribution = adjust->GetAdjustAttribution()) {
      auto& m = common->Marketing();
      fillOnce(m.Tracker(), attribution->trackerName, [&](const std::string& v) { m.SetTracker(v); });
      fillOnce(m.Network(), attribution->network, [&](const std::string& v) { m.SetNetwork(v); });
      fillOnce(m.Campaign(), attribution->campaign, [&](const std::string& v) { m.SetCampaign(v); });
      fillOnce(m.AdGroup(), attribution->adgroup, [&](const std::string& v) { m.SetAdGroup(v); });
      fillOnce(m.Creative(), attribution->creative, [&](const std::string& v) { m.SetCreative(v); });
      fillOnce(m.ClickLabel(), attribution->clickLabel, [&](const std::string& v) { m.SetClickLabel(v); });
    }
  }
  fillOnce(common->DeviceType(), QuenlowSDK::DeviceHelper::GetDeviceType(), [&](const std::string& v) { common->SetDeviceType(v); });
  fillOnce(common->DeviceModel(), QuenlowSDK::DeviceHelper::GetDeviceModel(), [&](const std::string& v) { common->SetDeviceModel(v); });
  fillOnce(common->DeviceMemory(), std::to_string(QuenlowSDK::DeviceHelper::GetTotalMemory()),
           [&](const std::string& v) { common->SetDeviceMemory(v); });
  std::string version = std::to_string(QuenlowSDK::QuenlowNativeBridge::GetVersionCode());
  if (version.empty()) return;
  // A copy, because the event and the report below need the previous version.
  std::string old = Text(common->NaviveVersion());
  // Any difference counts, a lower version too: "" to "120" is silent, "120" to "121" is
  // announced.
  if (!old.empty() && old != version) {
    QuenlowSDK::EventManager::Instance()->Trigger<QuenlowSDK::SDKEvents::NativeVersionChanged>()->Data(old, version).Trigger();
    Network::BI::BIManager::Instance()->SendCommonGameEvent(Network::BI::CommonGameEventType::NativeVersionChanged,
                                                            {old, version});
  }
  // Unlike the fields above, this one is overwritten, so the next refresh finds both versions
  // equal and announces nothing.
  common->SetNaviveVersion(version);
}

}  // namespace QuenlowSDK::Storage
