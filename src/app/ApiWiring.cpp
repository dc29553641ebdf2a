// What the start-up gives the server API client and the account: the server settings, the route table's
// configured sub-configuration, the user group header, exception reports, and the cipher of stored tokens.
#include "analytics/BIManager.h"
#include "app/ConfigurationController.h"
#include "network/APIConfig.h"
#include "network/APIManager.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/account/AccountManager.h"
#include "sdk/account/FacebookManager.h"
#include "sdk/plugins/Constants.h"
#include "config/UserGroupConfigManager.h"
#include "config/hub/ChangeableConfig.h"
#include "config/hub/ConfigHubManager.h"
#include "engine/core/Application.h"
#include "storage/CommonRecord.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"
#include "storage/RijndaelManager.h"

namespace {

using QuenlowSDK::Network::API::APIManager;
using QuenlowSDK::Account::AccountIdentity;

// A null stored string reads as empty, so callers of this helper can't tell a field that was never
// set from one set to "".
std::string Text(const QuenlowSDK::Storage::NullableString& s) { return s ? *s : std::string(); }

// The account's view of the common save record, the profile exchange, analytics and the test group.
QuenlowSDK::Account::AccountHooks AccountHooks() {
  // Each hook looks up its record or singleton when it is called, not when it is built. That
  // matters because Wire() runs during static initialization, when the save and the managers need
  // not exist yet.
  QuenlowSDK::Account::AccountHooks hooks;
  hooks.readIdentity = []() -> std::optional<AccountIdentity> {
    auto* c = QuenlowSDK::CommonRecord();
    // Having no common record gives nullopt, which the account can tell apart from a record whose
    // fields are all empty.
    if (!c) return std::nullopt;
    AccountIdentity id;
    id.PlayerId = c->PlayerId();
    id.Email = Text(c->Email());
    id.FacebookId = Text(c->FacebookId());
    id.FacebookName = Text(c->FacebookName());
    id.FacebookEmail = Text(c->FacebookEmail());
    id.InstalledAt = c->InstalledAt();
    id.AdjustId = Text(c->AdjustId());
    id.Adid = Text(c->Adid());
    id.Idfa = Text(c->Idfa());
    id.Idfv = Text(c->Idfv());
    id.Gaid = Text(c->Gaid());
    id.Country = Text(c->Country());
    id.Region = Text(c->Region());
    id.TimeZone = Text(c->TimeZone());
    id.InviteCode = Text(c->InviteCode());
    id.FirebaseInstanceId = Text(c->FirebaseInstanceId());
    id.AppleAccountId = Text(c->AppleAccountId());
    return id;
  };
  // Only what changed is set, so an unchanged identity marks nothing to save.
  hooks.writeIdentity = [](const AccountIdentity& id) {
    // AdjustId, Idfa, Idfv, Gaid and FirebaseInstanceId are filled by readIdentity but not written
    // here, so changing them in an AccountIdentity does not reach the save through this hook.
    // Without a common record the whole write is dropped without a log line.
    auto* c = QuenlowSDK::CommonRecord();
    if (!c) return;
    // Depends only on the flag: the extensions are cleared even when no other field differs.
    if (id.clearExtensions) c->Extensions().Clear();
    if (c->PlayerId() != id.PlayerId) c->SetPlayerId(id.PlayerId);
    // The stored value is compared through Text(), so null and "" count as equal. With Country
    // null, an incoming "" calls no setter and the field stays null; with Country "US", an
    // incoming "" differs and calls SetCountry("").
    auto set = [](const QuenlowSDK::Storage::NullableString& now, const std::string& value, auto setter) {
      if (Text(now) != value) setter(value);
    };
    set(c->Email(), id.Email, [c](const std::string& v) { c->SetEmail(v); });
    set(c->InviteCode(), id.InviteCode, [c](const std::string& v) { c->SetInviteCode(v); });
    set(c->FacebookId(), id.FacebookId, [c](const std::string& v) { c->SetFacebookId(v); });
    set(c->FacebookName(), id.FacebookName, [c](const std::string& v) { c->SetFacebookName(v); });
    set(c->FacebookEmail(), id.FacebookEmail, [c](const std::string& v) { c->SetFacebookEmail(v); });
    // A plain value with no null form, so it is compared directly, as PlayerId is, instead of
    // going through the string helper.
    if (c->InstalledAt() != id.InstalledAt) c->SetInstalledAt(id.InstalledAt);
    set(c->Adid(), id.Adid, [c](const std::string& v) { c->SetAdid(v); });
    set(c->Country(), id.Country, [c](const std::string& v) { c->SetCountry(v); });
    set(c->Region(), id.Region, [c](const std::string& v) { c->SetRegion(v); });
    set(c->TimeZone(), id.TimeZone, [c](const std::string& v) { c->SetTimeZone(v); });
    set(c->AppleAccountId(), id.AppleAccountId, [c](const std::string& v) { c->SetAppleAccountId(v); });
  };
  hooks.refreshActiveDays = [](uint64_t nowMs) {
    // The unsigned milliseconds are cast to the signed type RefreshActiveDay is given. Without a
    // common record no day is refreshed.
    if (auto* c = QuenlowSDK::CommonRecord()) c->ActiveData().RefreshActiveDay(static_cast<int64_t>(nowMs));
  };
  // This hook and the next only pass `done` on by move and never call it themselves, so when it
  // runs and with what result is up to StorageManager.
  hooks.getOrCreateProfile = [](std::function<void(bool)> done) {
    QuenlowSDK::Storage::StorageManager::Instance()->GetOrCreateProfile(std::move(done));
  };
  hooks.takeServerProfile = [](std::function<void(bool)> done) {
    QuenlowSDK::Storage::StorageManager::Instance()->TakeServerProfile(std::move(done));
  };
  hooks.sendErrorEvent = [](const std::string& errorNo, const std::string& message) {
    QuenlowSDK::Network::BI::ErrorEvent event;
    event.set_err_no(errorNo);
    event.set_errmsg(message);
    QuenlowSDK::Network::BI::BIManager::Instance()->SendErrorEvent(event);
  };
  hooks.sendGameEvent = [](int32_t type, std::vector<std::string> args) {
    // The account passes event types as plain int32_t. The cast checks nothing, so the numbers
    // must be those of CommonGameEventType; the same holds for the other int32_t reporters in
    // Wire().
    QuenlowSDK::Network::BI::BIManager::Instance()->SendCommonGameEvent(
        static_cast<QuenlowSDK::Network::BI::CommonGameEventType>(type), std::move(args));
  };
  hooks.groupId = [] { return ChangeableConfig::Instance()->GetGroups(); };
  hooks.setGroupId = [](const std::string& g) { ChangeableConfig::Instance()->SetGroupId(g); };
  hooks.configHubOnLoginSuccess = [] { ConfigHubManager::Instance()->OnLoginSuccess(); };
  hooks.abTestInit = [] { ABTestManager::Instance()->Init(); };
  // Read from the configuration at each call, the same value the settings source in Wire() gives
  // the API client as `secret`.
  hooks.apiServerSecret = [] { return ConfigurationController::Instance()->APIServerSecret(); };
  return hooks;
}

// Installs all sources and callbacks in one go. It runs once at static initialization and again as
// a reset hook, so anything added here must stand being run repeatedly and must not rely on state
// left by an earlier run.
void Wire() {
  // A function is handed over instead of finished settings, so the configuration is first touched
  // when the client asks for them, not while statics are still being initialized.
  APIManager::SetSettingsSource([] {
    auto* config = ConfigurationController::Instance();
    QuenlowSDK::Network::API::APISettings settings;
    settings.host = config->APIServerURL();
    settings.secret = config->APIServerSecret();
    settings.timeout = config->APIServerTimeout();
    // The configuration knows beta or not and the client wants release or not, hence the negation:
    // IsBeta() true gives release false.
    settings.release = !config->IsBeta();
    settings.socketIOEnabled = config->SocketIOEnabled();
    settings.serverNotificationEnabled = config->ServerNotificationEnabled();
    return settings;
  });
  QuenlowSDK::Network::API::APIConfig::SetConfigClassNameSource(
      [] { return ConfigurationController::Instance()->APIConfigClassName(); });
  // nullopt means there is no save record to ask, which is different from a record holding group
  // 0.
  APIManager::SetUserGroupSource([]() -> std::optional<int32_t> {
    auto* common = QuenlowSDK::CommonRecord();
    if (!common) return std::nullopt;
    return common->AdsPredictUserGroup();
  });
  // Reported once the analytics queue exists (it is made at start-up, before any request goes out).
  APIManager::SetExceptionReporter([](const std::exception& e, int depth, const std::string& name) {
    if (QuenlowSDK::Network::BI::BIManager::HasInstance())
      QuenlowSDK::Network::BI::BIManager::Instance()->SendException(e, depth, name);
  });
  APIManager::SetCommonGameEventReporter([](int32_t type) {
    QuenlowSDK::Network::BI::BIManager::Instance()->SendCommonGameEvent(
        static_cast<QuenlowSDK::Network::BI::CommonGameEventType>(type));
  });
  // The order matters: the first function encrypts, the second decrypts. Both must stay inverse to
  // each other, or values already stored can no longer be read back.
  QuenlowSDK::Account::AccountManager::SetStoredValueCipher({
      [](const std::string& text) { return QuenlowSDK::Util::RijndaelManager::Instance()->EncryptToBase64(text); },
      [](const std::string& text) { return QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(text); },
  });
  // The downloads' milestones, the network the offline watcher waits for, and the resource version of the save.
  QuenlowSDK::Asset::DownloadManager::Analytics = [](int32_t type, std::vector<std::string> params) {
    QuenlowSDK::Network::BI::BIManager::Instance()->SendCommonGameEvent(
        static_cast<QuenlowSDK::Network::BI::CommonGameEventType>(type), std::move(params));
  };
  QuenlowSDK::Asset::VersionManager::NetworkCheck = [] { return APIManager::Instance()->HasNetwork(); };
  QuenlowSDK::Asset::VersionManager::OnRemoteVersionLoaded = [](const std::string& version) {
    // A version that loads before the common record exists is not stored by this callback.
    if (auto* common = QuenlowSDK::CommonRecord()) common->SetResVersion(version);
  };
  QuenlowSDK::Account::AccountManager::SetLoginOtherDeviceReporter([] {
    QuenlowSDK::Network::BI::BIManager::Instance()->SendCommonGameEvent(
        QuenlowSDK::Network::BI::CommonGameEventType::AccountLoginOtherDevice);
  });
  QuenlowSDK::Account::AccountManager::SetHooks(AccountHooks());
  QuenlowSDK::Account::FacebookManager::SetPermissionSource([] {
    auto* config = ConfigurationController::Instance();
    std::vector<int32_t> permissions;
    // Each configuration flag decides whether the constant of the same name is added. With only
    // the login token and friend list flags set, the list holds those two constants in that order;
    // with none set it is empty.
    if (config->kUserPermissionLoginToken) permissions.push_back(Pluvex::Constants::kUserPermissionLoginToken);
    if (config->kUserPermissionBasicInfo) permissions.push_back(Pluvex::Constants::kUserPermissionBasicInfo);
    if (config->kUserPermissionPublish) permissions.push_back(Pluvex::Constants::kUserPermissionPublish);
    if (config->kUserPermissionFriendList) permissions.push_back(Pluvex::Constants::kUserPermissionFriendList);
    return permissions;
  });
}

// The constant exists for its initializer, which does the wiring when this file's statics are
// initialized. Everything here has internal linkage, so no other file can call Wire() by name.
[[maybe_unused]] const bool kWired = [] {
  Wire();
  // A test may put its own hooks in; the next one finds the game's wired again.
  engine::Application::AddResetHook(&Wire);
  return true;
}();

}  // namespace
