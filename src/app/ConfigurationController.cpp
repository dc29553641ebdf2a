// Build settings: the asset's fields by name, type-checked one by one.
#include "app/ConfigurationController.h"

#include <cstdlib>

#include "app/SettingsFieldReader.h"
#include "config/hub/ConfigHubUtil.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Application.h"
#include "framework/core/DebugSettings.h"
#include "sdk/util/DebugUtil.h"

namespace {

// Builds the settings object on demand and keeps it in one shared slot. Instance fills an empty
// slot through Parse, which reads the JSON fields over the member defaults and then lays the
// environment variables over the result. Drop and an engine reset both empty the slot, so the next
// Instance call reads everything again.
std::shared_ptr<ConfigurationController>& Loaded() {
  static std::shared_ptr<ConfigurationController> loaded = [] {
    // Sits in the static's initialiser so that the hook is added once, however often the settings
    // are reloaded. The hook calls Loaded() only when a reset happens, after the initialisation
    // has finished.
    engine::Application::AddResetHook([] { Loaded().reset(); });
    return std::shared_ptr<ConfigurationController>();
  }();
  return loaded;
}

// An unset variable leaves the value as it was; one that is set but empty still replaces it.
void FromEnvironment(const char* variable, std::string& out) {
  if (const char* value = std::getenv(variable)) out = value;
}

}  // namespace

// Does not touch the shared slot, so it can be called on its own without changing what Instance
// returns.
std::shared_ptr<ConfigurationController> ConfigurationController::Parse(const nlohmann::json& data,
                                                                        const std::string& file) {
  auto c = std::make_shared<ConfigurationController>();
  SettingsFieldReader r(data, file);
  // The first argument is the key in the asset and need not match the member: "_AesKey" fills
  // aesKey_. The last one words the expected type.
  r.Read("version", c->version, "a whole number");
  r.Read("API_Config_Class_Name", c->API_Config_Class_Name, "a text");
  r.Read("API_Server_URL_Release", c->API_Server_URL_Release, "a text");
  r.Read("API_Server_Secret_Release", c->secretRelease_, "a text");
  r.Read("API_Server_Timeout_Release", c->API_Server_Timeout_Release, "a whole number");
  r.Read("API_Server_URL_Beta", c->API_Server_URL_Beta, "a text");
  r.Read("API_Server_Secret_Beta", c->secretBeta_, "a text");
  r.Read("API_Server_Timeout_Beta", c->API_Server_Timeout_Beta, "a whole number");
  r.Read("Socket_IO_Enabled", c->Socket_IO_Enabled, "true or false");
  r.Read("Server_Notification_Enabled", c->Server_Notification_Enabled, "true or false");
  r.Read("Res_Server_URL_Release", c->Res_Server_URL_Release, "a text");
  r.Read("Res_Server_URL_Beta", c->Res_Server_URL_Beta, "a text");
  r.Read("AndroidKeyStoreUseConfiguration", c->AndroidKeyStoreUseConfiguration, "true or false");
  r.Read("AndroidKeyStorePath", c->AndroidKeyStorePath, "a text");
  r.Read("AndroidKeyStorePass", c->AndroidKeyStorePass, "a text");
  r.Read("AndroidKeyStoreAlias", c->AndroidKeyStoreAlias, "a text");
  r.Read("AndroidKeyStoreAliasPass", c->AndroidKeyStoreAliasPass, "a text");
  r.Read("_AesKey", c->aesKey_, "a text");
  r.Read("_RC4Key", c->rc4Key_, "a text");
  r.Read("kUserPermissionLoginToken", c->kUserPermissionLoginToken, "true or false");
  r.Read("kUserPermissionBasicInfo", c->kUserPermissionBasicInfo, "true or false");
  r.Read("kUserPermissionPublish", c->kUserPermissionPublish, "true or false");
  r.Read("kUserPermissionFriendList", c->kUserPermissionFriendList, "true or false");
  r.Read("iOSAddPushNotification", c->iOSAddPushNotification, "true or false");
  r.Read("iOSAddSignInWithApple", c->iOSAddSignInWithApple, "true or false");
  r.Read("AESToolPath", c->AESToolPath, "a text");
  r.Read("UPDATE_URL", c->UPDATE_URL, "a text");
  r.Read("PrivacyPolicyURL", c->PrivacyPolicyURL, "a text");
  r.Read("TermsOfServiceURL", c->TermsOfServiceURL, "a text");
  r.Read("DebugBuildAppBundle", c->DebugBuildAppBundle, "true or false");
  r.Read("ReleaseBuildAppBundle", c->ReleaseBuildAppBundle, "true or false");
  // The environment is applied after all the asset's fields; reading a field later than this would
  // undo its override.
  FromEnvironment(kSecretReleaseVariable, c->secretRelease_);
  FromEnvironment(kSecretBetaVariable, c->secretBeta_);
  // One variable fills both addresses, so the same server is used whichever way version points.
  FromEnvironment(kServerUrlVariable, c->API_Server_URL_Release);
  FromEnvironment(kServerUrlVariable, c->API_Server_URL_Beta);
  // Comes after the two per-environment secrets and so wins over them: with "a" in the release
  // variable and "b" in this one, release and beta both end up with "b".
  FromEnvironment(kSecretVariable, c->secretRelease_);
  FromEnvironment(kSecretVariable, c->secretBeta_);
  FromEnvironment(kResServerUrlVariable, c->Res_Server_URL_Release);
  FromEnvironment(kResServerUrlVariable, c->Res_Server_URL_Beta);
  FromEnvironment(kAesKeyVariable, c->aesKey_);
  FromEnvironment(kRc4KeyVariable, c->rc4Key_);
  return c;
}

// The slot keeps ownership of the returned object. Callers should ask again rather than store the
// pointer, which a drop or reset leaves dangling.
ConfigurationController* ConfigurationController::Instance() {
  auto& loaded = Loaded();
  if (!loaded) {
    auto asset = engine::Resources::Load<engine::SettingsAsset>(ConfigurationControllerPath);
    if (!asset) {
      QuenlowSDK::DebugUtil::LogError("{0}: missing; the default build settings are used", ConfigurationControllerPath);
      // Parsing an empty object, rather than just constructing the defaults, keeps the environment
      // overrides working without the asset.
      loaded = Parse(nlohmann::json::object(), ConfigurationControllerPath);
    } else {
      loaded = Parse(asset->data, ConfigurationControllerPath);
    }
    // Runs at each load, so the flag follows a reload. Version 0 gives true; the default of 1,
    // which a missing asset leaves in place, gives false.
    DebugSettings::Instance()->ReleaseConfiguration = loaded->version == 0;
  }
  return loaded.get();
}

void ConfigurationController::Drop() { Loaded().reset(); }
