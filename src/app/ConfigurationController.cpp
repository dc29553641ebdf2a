// Build settings: the asset's fields by name, type-checked one by one.
#include "app/ConfigurationController.h"

#include <cstdlib>

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"

namespace {

std::shared_ptr<ConfigurationController>& Loaded() {
  static std::shared_ptr<ConfigurationController> loaded = [] {
    engine::Application::AddResetHook([] { Loaded().reset(); });
    return std::shared_ptr<ConfigurationController>();
  }();
  return loaded;
}

class Reader {
 public:
  Reader(const nlohmann::json& data, const std::string& file) : data_(data), file_(file) {}

  // The line names the field and what it must be, never the value: some fields are secrets.
  template <typename T>
  void Read(const char* name, T& out, const char* what) {
    auto it = data_.find(name);
    if (it == data_.end() || it->is_null()) return;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, int32_t>)
      ok = it->is_number_integer() && it->template get<int64_t>() >= INT32_MIN && it->template get<int64_t>() <= INT32_MAX;
    else ok = it->is_string();
    if (!ok) {
      QuenlowSDK::DebugUtil::LogError("{0}: \"{1}\" must be {2}; its default is used", file_, name, what);
      return;
    }
    out = it->template get<T>();
  }

 private:
  const nlohmann::json& data_;
  const std::string& file_;
};

void FromEnvironment(const char* variable, std::string& out) {
  if (const char* value = std::getenv(variable)) out = value;
}

}  // namespace

std::shared_ptr<ConfigurationController> ConfigurationController::Parse(const nlohmann::json& data,
                                                                        const std::string& file) {
  auto c = std::make_shared<ConfigurationController>();
  if (!data.is_object()) {
    QuenlowSDK::DebugUtil::LogError("{0}: the settings must be a JSON object; the defaults are used", file);
    return c;
  }
  Reader r(data, file);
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
  r.Read("_AesKey", c->aesKey_, "a text");
  r.Read("_RC4Key", c->rc4Key_, "a text");
  r.Read("kUserPermissionLoginToken", c->kUserPermissionLoginToken, "true or false");
  r.Read("kUserPermissionBasicInfo", c->kUserPermissionBasicInfo, "true or false");
  r.Read("kUserPermissionPublish", c->kUserPermissionPublish, "true or false");
  r.Read("kUserPermissionFriendList", c->kUserPermissionFriendList, "true or false");
  r.Read("UPDATE_URL", c->UPDATE_URL, "a text");
  r.Read("PrivacyPolicyURL", c->PrivacyPolicyURL, "a text");
  r.Read("TermsOfServiceURL", c->TermsOfServiceURL, "a text");
  FromEnvironment(kSecretReleaseVariable, c->secretRelease_);
  FromEnvironment(kSecretBetaVariable, c->secretBeta_);
  FromEnvironment(kAesKeyVariable, c->aesKey_);
  FromEnvironment(kRc4KeyVariable, c->rc4Key_);
  return c;
}

ConfigurationController* ConfigurationController::Instance() {
  auto& loaded = Loaded();
  if (!loaded) {
    auto asset = engine::Resources::Load<engine::SettingsAsset>(ConfigurationControllerPath);
    if (!asset) {
      QuenlowSDK::DebugUtil::LogError("{0}: missing; the default build settings are used", ConfigurationControllerPath);
      loaded = Parse(nlohmann::json::object(), ConfigurationControllerPath);
    } else {
      loaded = Parse(asset->data, ConfigurationControllerPath);
    }
  }
  return loaded.get();
}

void ConfigurationController::Drop() { Loaded().reset(); }
