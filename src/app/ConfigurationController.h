// The build's settings: release or beta environment, server endpoints and time-outs, socket switches,
// login permissions, cipher keys and the pages the app opens. Read once, never written at run time.
// Secrets (API secrets, cipher keys) have no built-in value and are never logged: they come from the
// settings asset or the environment, and only their readers see them. The build-time options (signing,
// bundles, build tools) are read too; nothing in the running game acts on them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class ConfigurationController {
 public:
  static constexpr const char* ConfigurationControllerPath = "Settings/ConfigurationController";

  // Loaded on first use, and again whenever the loaded one was dropped. A missing asset gives the defaults
  // (after one error line), so no reader is left without settings.
  static ConfigurationController* Instance();
  static void Drop();
  // Reads the settings from a JSON object; every field that is missing keeps its default, every field of
  // the wrong type keeps it too after one error line naming the field and `file`.
  static std::shared_ptr<ConfigurationController> Parse(const nlohmann::json& data, const std::string& file);
  // Secrets given in the environment win over the asset's.
  static constexpr const char* kSecretReleaseVariable = "HALVORY_API_SERVER_SECRET_RELEASE";
  static constexpr const char* kSecretBetaVariable = "HALVORY_API_SERVER_SECRET_BETA";
  // The server's address and secret for both environments (a maintainer's own server).
  static constexpr const char* kServerUrlVariable = "HALVORY_API_SERVER_URL";
  static constexpr const char* kSecretVariable = "HALVORY_API_SERVER_SECRET";
  // The resource server's address for both environments.
  static constexpr const char* kResServerUrlVariable = "HALVORY_RES_SERVER_URL";
  static constexpr const char* kAesKeyVariable = "HALVORY_SDK_AES_KEY";
  static constexpr const char* kRc4KeyVariable = "HALVORY_SDK_RC4_KEY";

  int32_t version = 1;  // 0 selects the release values, any other the beta values
  std::string API_Config_Class_Name;
  std::string API_Server_URL_Release;
  int32_t API_Server_Timeout_Release = 15;
  std::string API_Server_URL_Beta;
  int32_t API_Server_Timeout_Beta = 15;
  bool Socket_IO_Enabled = false;
  bool Server_Notification_Enabled = false;
  std::string Res_Server_URL_Release;
  std::string Res_Server_URL_Beta;
  bool AndroidKeyStoreUseConfiguration = false;
  std::string AndroidKeyStorePath;
  std::string AndroidKeyStorePass;
  std::string AndroidKeyStoreAlias;
  std::string AndroidKeyStoreAliasPass;
  bool kUserPermissionLoginToken = true;
  bool kUserPermissionBasicInfo = true;
  bool kUserPermissionPublish = false;
  bool kUserPermissionFriendList = true;
  bool iOSAddPushNotification = false;
  bool iOSAddSignInWithApple = false;
  std::string AESToolPath;
  std::string UPDATE_URL;
  std::string PrivacyPolicyURL;
  std::string TermsOfServiceURL;
  bool DebugBuildAppBundle = false;
  bool ReleaseBuildAppBundle = false;

  bool IsBeta() const { return version != 0; }
  const std::string& APIServerURL() const { return IsBeta() ? API_Server_URL_Beta : API_Server_URL_Release; }
  const std::string& APIServerSecret() const { return IsBeta() ? secretBeta_ : secretRelease_; }
  int32_t APIServerTimeout() const { return IsBeta() ? API_Server_Timeout_Beta : API_Server_Timeout_Release; }
  const std::string& ResServerURL() const { return IsBeta() ? Res_Server_URL_Beta : Res_Server_URL_Release; }
  bool BuildAppBundle() const { return IsBeta() ? DebugBuildAppBundle : ReleaseBuildAppBundle; }
  const std::string& APIConfigClassName() const { return API_Config_Class_Name; }
  bool SocketIOEnabled() const { return Socket_IO_Enabled; }
  bool ServerNotificationEnabled() const { return Server_Notification_Enabled; }
  const std::string& AesKey() const { return aesKey_; }
  const std::string& RC4Key() const { return rc4Key_; }

 private:
  std::string secretRelease_;
  std::string secretBeta_;
  std::string aesKey_;
  std::string rc4Key_;
};
