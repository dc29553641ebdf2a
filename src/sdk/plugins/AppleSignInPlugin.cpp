// Sign in with Apple: a cancel answers 3, any other failure 5; the identity token and the code never reach
// a log line.
#include "sdk/plugins/AppleSignInPlugin.h"

#include <stdexcept>

#include "engine/platform/Prefs.h"
#include "sdk/core/TimerManager.h"
#include "sdk/plugins/Constants.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"

namespace Pluvex {

using PluginStructs::SDKError;
using PluginStructs::UserInfo;
using QuenlowSDK::DebugUtil;

// Signs the user in with an Apple ID and reports the outcome through one dispatcher, made on first
// use and kept by the SDK object. Initialize creates the client only on a supported platform and
// registers the tick that lets it deliver its answers; without a client, a login attempt goes
// straight to the failure handler. Both login routes end in the same two handlers, and a success
// with an Apple credential stores the user id, so that the next start can check whether it still
// holds.
UserLoginDispatcher* AppleSignInPlugin::Dispatcher() {
  auto* sdk = SDK::GetInstance();
  if (!sdk->AppleLoginDispatcher) sdk->AppleLoginDispatcher = std::make_shared<UserLoginDispatcher>();
  return sdk->AppleLoginDispatcher.get();
}

void AppleSignInPlugin::Initialize() {
  m_MyDefine = std::make_shared<PluginDefine>("", "Apple", "1.0");
  m_PluginDefine = *m_MyDefine;
  auto& client = OutsideServices::AppleAuth();
  // Leaving here keeps hasClient_ false and registers no tick, which is what the login attempts
  // test for.
  if (!client.IsCurrentPlatformSupported()) return;
  client.Create([](const std::string&) {});
  hasClient_ = true;
  if (engine::Prefs::HasKey(AppleUserIdKey)) CheckCredentialStatusForUserId(engine::Prefs::GetString(AppleUserIdKey));
  // The delegate captures this, so the plug-in must live as long as the timer manager may call it.
  QuenlowSDK::TimerManager::Instance()->AddDelegate([this](float dt) { OnUpdate(dt); });
}

void AppleSignInPlugin::OnUpdate(float) {
  if (hasClient_) OutsideServices::AppleAuth().Update();
}

// The stored id is forgotten only on a definite answer, revoked or not found. A failed check says
// nothing about the credential, so it changes nothing.
void AppleSignInPlugin::CheckCredentialStatusForUserId(const std::string& appleUserId) {
  OutsideServices::AppleAuth().GetCredentialState(
      appleUserId,
      [](AppleCredentialState state) {
        if (state == AppleCredentialState::Revoked || state == AppleCredentialState::NotFound) {
          engine::Prefs::DeleteKey(AppleUserIdKey);
          engine::Prefs::Save();
        }
      },
      [](AppleAuthError) {});
}

void AppleSignInPlugin::DisposePlugin(const std::string&) { m_MyDefine.reset(); }

// Without a login the answer is "unknown", not "not logged in".
int32_t AppleSignInPlugin::GetUserLoginStatus() {
  return m_UserInfo ? m_UserInfo->status : Constants::kLoginStatusUnknown;
}

void AppleSignInPlugin::Login(const std::vector<int32_t>&) { AttemptNormalLogin(); }

void AppleSignInPlugin::AttemptNormalLogin() {
  if (!hasClient_) {
    OnAppleLoginFailure({0, "NotSupported", kAppleSignInUnavailable});
    return;
  }
  OutsideServices::AppleAuth().LoginWithAppleId(
      3, [this](const AppleCredential& c) { OnAppleLoginSuccuss(c); },
      [this](const AppleAuthError& e) { OnAppleLoginFailure(e); });
}

// A cancel is final, as the user has decided. Any other error starts the normal login instead and
// is not reported itself, so the caller hears one outcome, that of the second attempt.
void AppleSignInPlugin::AttemptQuickLogin() {
  if (!hasClient_) {
    OnAppleLoginFailure({0, "NotSupported", kAppleSignInUnavailable});
    return;
  }
  OutsideServices::AppleAuth().QuickLogin([this](const AppleCredential& c) { OnAppleLoginSuccuss(c); },
                                          [this](const AppleAuthError& e) {
                                            if (e.authorizationCode == AppleAuthError::kCanceled)
                                              OnAppleLoginFailure(e);
                                            else
                                              AttemptNormalLogin();
                                          });
}

void AppleSignInPlugin::OnAppleLoginSuccuss(const AppleCredential& credential) {
  // A new object for each login, so no name or token of an earlier user carries over.
  m_UserInfo = std::make_shared<UserInfo>();
  m_UserInfo->userToken = credential.user;
  m_UserInfo->userId = credential.user;
  m_UserInfo->status = Constants::kLoginStatusUserLogin;
  // Without the Apple part only the ids and the status are set, and nothing is stored for the next
  // start. Apple gives name and email only at the first authorization, so both may be missing
  // later.
  if (credential.appleId) {
    engine::Prefs::SetString(AppleUserIdKey, credential.user);
    engine::Prefs::Save();
    if (credential.fullName) m_UserInfo->userName = *credential.fullName;
    if (credential.email) m_UserInfo->email = *credential.email;
    m_UserInfo->appleIdentityToken = credential.identityToken.value_or("");
    m_UserInfo->appleAuthorizationCode = credential.authorizationCode.value_or("");
  }
  DebugUtil::Log("AppleSignInPlugin----- user id = {0}", m_UserInfo->userId);
  DebugUtil::Log("AppleSignInPlugin----- identity token received: {0}",
                 m_UserInfo->appleIdentityToken.empty() ? "False" : "True");
  DebugUtil::Log("AppleSignInPlugin----- authorization code received: {0}",
                 m_UserInfo->appleAuthorizationCode.empty() ? "False" : "True");
  // Comes last, so that a listener finds the user info complete.
  Dispatcher()->ProcessLoginOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorSuccess, 0, ""));
}

void AppleSignInPlugin::OnAppleLoginFailure(const AppleAuthError& error) {
  DebugUtil::Log("AppleSignInPlugin----- errCode {0} {1}", error.codeName, error.text);
  int32_t code = error.authorizationCode == AppleAuthError::kCanceled ? Constants::kErrorUserCanceled
                                                                       : Constants::kErrorUnknown;
  // A failed attempt leaves an earlier login in place and passes its user info along, or null if
  // there was none.
  Dispatcher()->ProcessLoginOver(PluginName(), m_UserInfo, SDKError(code, 0, error.text));
}

// Ends the login in this object only; the stored user id stays and is checked again at the next
// Initialize.
void AppleSignInPlugin::Logout() {
  m_UserInfo.reset();
  Dispatcher()->ProcessLogoutOver(PluginName(), nullptr, SDKError(Constants::kErrorSuccess, 0, ""));
}

void AppleSignInPlugin::ReauthToken(const std::vector<int32_t>&) { throw std::logic_error("not implemented"); }
void AppleSignInPlugin::RefreshUserInfo() { throw std::logic_error("not implemented"); }
void AppleSignInPlugin::ChangePermission(const std::vector<int32_t>&) { throw std::logic_error("not implemented"); }
void AppleSignInPlugin::LogAdEvent(int32_t, int32_t) { throw std::logic_error("not implemented"); }
void AppleSignInPlugin::LogPurchaseEvent(double, const std::string&, const std::string&) {
  throw std::logic_error("not implemented");
}

}  // namespace Pluvex
