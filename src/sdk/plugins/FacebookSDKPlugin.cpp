// The Facebook sign-in service: every completion answers once through the Facebook dispatcher; a token is
// never written to a log line.
#include "sdk/plugins/FacebookSDKPlugin.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "sdk/plugins/Constants.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"

namespace Pluvex {

using PluginStructs::SDKError;
using PluginStructs::UserInfo;
using QuenlowSDK::DebugUtil;

namespace {

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Made on demand and owned by the SDK object, so a dispatcher that is already set there is kept
// and used. The returned pointer is borrowed from that owner.
UserLoginDispatcher* FacebookSDKPlugin::Dispatcher() {
  auto* sdk = SDK::GetInstance();
  if (!sdk->loginDispatcher) sdk->loginDispatcher = std::make_shared<UserLoginDispatcher>();
  return sdk->loginDispatcher.get();
}

void FacebookSDKPlugin::Initialize() {
  // PluginName() reads m_MyDefine, so this has to be set before any completion is answered;
  // m_PluginDefine gets a copy of the same values.
  m_MyDefine = std::make_shared<PluginDefine>("", "FaceBook", "1.0");
  m_PluginDefine = *m_MyDefine;
  auto& client = OutsideServices::SocialLogin();
  // A client that already runs is activated at once. Otherwise activation waits for InitCallback,
  // as the client is not ready before then.
  if (client.IsInitialized())
    client.ActivateApp();
  else
    client.Init([this] { InitCallback(); }, [this](bool shown) { OnHideHost(shown); });
  DebugUtil::Log("FacebookSDKPlugin.Initialize ----> the fb appId is {0}", client.AppId());
}

void FacebookSDKPlugin::InitCallback() {
  auto& client = OutsideServices::SocialLogin();
  // The completion carries no result, so success is read from the client's own state.
  if (client.IsInitialized())
    client.ActivateApp();
  else
    SDK::FormatWarning("FacebookSDKPlugin ----> Failed to Initialize Facebook SDK");
}

// While Facebook's screens cover the game it stands still.
void FacebookSDKPlugin::OnHideHost(bool isGameShown) {
  if (!isGameShown) {
    // The scale is saved before it is set to 0: a game running at 2 is stopped at 0 and goes back
    // to 2, not to 1.
    m_LastTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
  } else {
    engine::Time::SetTimeScale(m_LastTimeScale);
  }
}

// Only the definition is dropped. The user info stays, and answers given afterwards carry an empty
// plug-in name.
void FacebookSDKPlugin::DisposePlugin(const std::string&) { m_MyDefine.reset(); }

int32_t FacebookSDKPlugin::GetUserLoginStatus() {
  // Reads the stored user and does not ask the client, so the status is unknown until a sign-in
  // succeeds and again after Logout.
  return m_UserInfo ? m_UserInfo->status : Constants::kLoginStatusUnknown;
}

// Asking for the friend list and then the basic info gives public_profile, email, user_friends.
// Numbers without a name here are passed over, so the result can be empty.
std::vector<std::string> FacebookSDKPlugin::PermissionNames(const std::vector<int32_t>& allPermission) {
  auto asked = [&](int32_t n) { return std::find(allPermission.begin(), allPermission.end(), n) != allPermission.end(); };
  std::vector<std::string> names;
  if (asked(Constants::kUserPermissionBasicInfo)) {
    names.push_back("public_profile");
    names.push_back("email");
  }
  if (asked(Constants::kUserPermissionPublish)) names.push_back("publish_actions");
  if (asked(Constants::kUserPermissionFriendList)) names.push_back("user_friends");
  return names;
}

std::vector<int32_t> FacebookSDKPlugin::PermissionNumbers(const std::vector<std::string>& granted) {
  // The login token comes first without a check, because callers get here only with a token in
  // hand. A granted email adds no number, since it is asked for together with public_profile.
  std::vector<int32_t> out{Constants::kUserPermissionLoginToken};
  if (Has(granted, "public_profile")) out.push_back(Constants::kUserPermissionBasicInfo);
  if (Has(granted, "publish_actions")) out.push_back(Constants::kUserPermissionPublish);
  if (Has(granted, "user_friends")) out.push_back(Constants::kUserPermissionFriendList);
  return out;
}

std::optional<SocialAccessToken> FacebookSDKPlugin::CurrentToken() {
  auto token = OutsideServices::SocialLogin().CurrentAccessToken();
  // A token whose expiry equals the present time already counts as expired. Sign-in, renewal and
  // permission change all take their token from here, so an expired one is treated like none.
  if (!token || token->expiryUtcMs <= QuenlowSDK::Utils::GetTimeStamp()) return std::nullopt;
  return token;
}

std::optional<SocialAccessToken> FacebookSDKPlugin::GetAccessToken() {
  // Unlike CurrentToken, this does not look at the expiry, so the caller may get a token that has
  // run out.
  return OutsideServices::SocialLogin().CurrentAccessToken();
}
std::string FacebookSDKPlugin::GetAppId() { return OutsideServices::SocialLogin().AppId(); }

void FacebookSDKPlugin::LogInWith(const std::vector<std::string>& names, SocialResultCallback done) {
  auto& client = OutsideServices::SocialLogin();
  // The whole list goes out in one call: a single publish_actions sends the read names along the
  // publish path too.
  if (Has(names, "publish_actions"))
    client.LogInWithPublishPermissions(names, std::move(done));
  else
    client.LogInWithReadPermissions(names, std::move(done));
}

void FacebookSDKPlugin::Login(const std::vector<int32_t>& allPermission) {
  DebugUtil::Log("FacebookSDKPlugin.Login");
  auto names = PermissionNames(allPermission);
  // A valid token that covers all the names asked for ends the sign-in here, without a request to
  // the client. An empty list of names is covered by any valid token.
  if (auto token = CurrentToken()) {
    DebugUtil::Log("FacebookSDKPlugin.Login ----> there is a existing token");
    bool lacking = false;
    for (const auto& name : names)
      if (!Has(token->permissions, name)) {
        // The loop goes on after the first gap, so that the log names every permission that is
        // missing.
        lacking = true;
        DebugUtil::Log("FacebookSDKPlugin.Login ----> permission {0} requested is not exists", name);
      }
    if (!lacking) {
      // The empty result only fills the parameter: AuthCallback looks up the token first and,
      // finding it, answers success without reading the result.
      AuthCallback(std::make_shared<SocialResult>());
      return;
    }
    DebugUtil::Log("FacebookSDKPlugin.Login ----> because permission not satisfy, we still will login.");
  }
  LogInWith(names, [this](std::shared_ptr<const SocialResult> result) { AuthCallback(result); });
}

std::shared_ptr<UserInfo> FacebookSDKPlugin::UserFromToken(const SocialAccessToken& token, const char* tracePrefix) {
  // The numbered steps show in the log how far the conversion got; the prefix tells a renewal ("re
  // ") from a sign-in (empty).
  auto trace = [tracePrefix](int step) { SDK::FormatWarning("{0}进来了{1}", tracePrefix, step); };
  trace(1);
  auto user = std::make_shared<UserInfo>();
  trace(2);
  user->userToken = token.tokenString;
  trace(3);
  user->userId = token.userId;
  trace(4);
  // The token carries no name, so it stays empty until RefreshUserInfo has been answered.
  user->userName = "";
  trace(5);
  user->status = Constants::kLoginStatusUserLogin;
  trace(6);
  for (const auto& name : token.permissions) DebugUtil::Log("{0}", name);
  user->userPermissions = PermissionNumbers(token.permissions);
  trace(7);
  return user;
}

// The token decides first: with one, the sign-in holds whatever the result says, a cancel included.
void FacebookSDKPlugin::AuthCallback(const std::shared_ptr<const SocialResult>& result) {
  if (auto token = CurrentToken()) {
    // This is a new object, so a name and email from an earlier refresh are gone until the next
    // one, and holders of the old pointer keep the old data.
    m_UserInfo = UserFromToken(*token, "");
    Dispatcher()->ProcessLoginOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorSuccess, 0, ""));
    return;
  }
  // From here on there is no valid token. Each branch still answers the dispatcher, passing
  // m_UserInfo as it stands: null, or the user of an earlier sign-in.
  if (!result) {
    SDK::FormatWarning("FacebookSDKPlugin.AuthCallback ----> result is null, but token is illigal, this shouldn't happen");
    Dispatcher()->ProcessLoginOver(PluginName(), m_UserInfo,
                                   SDKError(Constants::kErrorUnknown, 0,
                                            "result is null, but token is illigal, this shouldn't happen"));
  } else if (result->cancelled) {
    DebugUtil::Log("FacebookSDKPlugin.AuthCallback ----> login canceled");
    Dispatcher()->ProcessLoginOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorUserCanceled, 0, "user canceled"));
  } else {
    // A result that is neither cancelled nor backed by a valid token ends here too, possibly with
    // an empty error text.
    DebugUtil::Log("FacebookSDKPlugin.AuthCallback ----> login error {0}", result->error);
    Dispatcher()->ProcessLoginOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorChannelError, -1, result->error));
  }
}

void FacebookSDKPlugin::ReauthToken(const std::vector<int32_t>& allPermission) {
  DebugUtil::Log("facebooksdk ReauthToken 1");
  LogInWith(PermissionNames(allPermission), [this](std::shared_ptr<const SocialResult> result) { ReAuthCallback(result); });
}

// The order differs from AuthCallback: a missing or cancelled result is reported before the token
// is looked at. A player who cancels the renewal while the old token is still valid gets
// "canceled" here, where a sign-in would report success.
void FacebookSDKPlugin::ReAuthCallback(const std::shared_ptr<const SocialResult>& result) {
  auto* d = Dispatcher();
  if (!result) {
    SDK::FormatWarning(
        "FacebookSDKPlugin.ReAuthCallback ----> result is null, but token is illigal, this shouldn't happen");
    d->ProcessReauthAccessTokenOver(
        PluginName(), m_UserInfo,
        SDKError(Constants::kErrorUnknown, 0, "ReAuthCallback result is null, but token is illigal, this shouldn't happen"));
  } else if (result->cancelled) {
    DebugUtil::Log("FacebookSDKPlugin.ReAuthCallback ----> login canceled");
    d->ProcessReauthAccessTokenOver(PluginName(), m_UserInfo,
                                    SDKError(Constants::kErrorUserCanceled, 0, "ReAuthCallback user canceled"));
  } else if (auto token = CurrentToken()) {
    m_UserInfo = UserFromToken(*token, "re ");
    d->ProcessReauthAccessTokenOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorSuccess, 0, ""));
  } else {
    DebugUtil::Log("FacebookSDKPlugin.ReAuthCallback ----> login error {0}", result->error);
    d->ProcessReauthAccessTokenOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorChannelError, -1, result->error));
  }
}

void FacebookSDKPlugin::ChangePermission(const std::vector<int32_t>& allPermission) {
  DebugUtil::Log("FacebookSDKPlugin.ChangePermission");
  LogInWith(PermissionNames(allPermission),
            [this](std::shared_ptr<const SocialResult> result) { PermissionCallback(result); });
}

void FacebookSDKPlugin::PermissionCallback(const std::shared_ptr<const SocialResult>& result) {
  auto* d = Dispatcher();
  if (result && result->cancelled) {
    DebugUtil::Log("FacebookSDKPlugin.PermissionCallback ----> permission canceled");
    d->ProcessChangePermissionOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorUserCanceled, 0, "user canceled"));
    return;
  }
  // An explicit error wins over a token that is still valid, so a refused change is not reported
  // as success. A missing result is no failure by itself; the token check below decides.
  if (result && !result->error.empty()) {
    DebugUtil::Log("FacebookSDKPlugin.PermissionCallback ----> permisssion error {0}", result->error);
    d->ProcessChangePermissionOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorChannelError, -1, result->error));
    return;
  }
  auto token = CurrentToken();
  // Nothing to update in place before a sign-in, as the profile refresh says.
  if (!m_UserInfo || !token) {
    d->ProcessChangePermissionOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorNotLogin, 0, "should login first"));
    return;
  }
  // The user is changed in place, which keeps the name and email from an earlier refresh and shows
  // the new values to everyone who holds the pointer from GetUserInfo.
  m_UserInfo->userToken = token->tokenString;
  m_UserInfo->userId = token->userId;
  m_UserInfo->status = Constants::kLoginStatusUserLogin;
  for (const auto& name : token->permissions) DebugUtil::Log("{0}", name);
  m_UserInfo->userPermissions = PermissionNumbers(token->permissions);
  d->ProcessChangePermissionOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorSuccess, 0, ""));
}

void FacebookSDKPlugin::RefreshUserInfo() {
  DebugUtil::Log("FacebookSDKPlugin.Refreshing UserInfo");
  // The request goes out without a check for a signed-in user; RefreshCallback makes that check
  // when the reply comes.
  OutsideServices::SocialLogin().GraphRequest("/me?fields=name,id,email,picture", "GET", {},
                                              [this](std::shared_ptr<const SocialResult> r) { RefreshCallback(r); });
}

void FacebookSDKPlugin::RefreshCallback(const std::shared_ptr<const SocialResult>& result) {
  auto* d = Dispatcher();
  if (result && result->cancelled) {
    d->ProcessRefreshUserInfoOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorUserCanceled, 0, "canceled"));
  } else if (result && !result->error.empty()) {
    d->ProcessRefreshUserInfoOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorChannelError, -1, result->error));
  } else if (!m_UserInfo) {
    d->ProcessRefreshUserInfoOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorNotLogin, 0, "should login first"));
  } else {
    // A key that is not in the reply gives an empty string, so a refresh without an email clears
    // the one stored before.
    auto value = [&](const char* key) {
      if (result)
        for (const auto& [k, v] : result->resultDictionary)
          if (k == key) return v;
      // The type is spelled out because the lambda's return type is deduced, and both returns must
      // agree on it.
      return std::string();
    };
    m_UserInfo->userName = value("name");
    m_UserInfo->email = value("email");
    DebugUtil::Log("FacebookSDKPlugin.Refreshing UserInfo {0}  {1}", m_UserInfo->userName, m_UserInfo->email);
    d->ProcessRefreshUserInfoOver(PluginName(), m_UserInfo, SDKError(Constants::kErrorSuccess, 0, ""));
  }
}

void FacebookSDKPlugin::Logout() {
  OutsideServices::SocialLogin().LogOut();
  // Cleared before the answer goes out, so that a listener asking for the user or the status
  // already sees the signed-out state.
  m_UserInfo.reset();
  Dispatcher()->ProcessLogoutOver(PluginName(), nullptr, SDKError(Constants::kErrorSuccess, 0, ""));
}

bool FacebookSDKPlugin::CheckLoggedIn() {
  bool sdkLoggedIn = OutsideServices::SocialLogin().IsLoggedIn();
  DebugUtil::Log("FB IsloggedIn is {0}", sdkLoggedIn ? "True" : "False");
  // Only the type's name is logged, as the object holds the token.
  DebugUtil::Log("FB m_UserInfo is {0}", m_UserInfo ? "Pluvex.PluginStructs.UserInfo" : "");
  // Both are needed. The client can report a session while no user info has been stored by this
  // object; that counts as not logged in until Login fills it.
  return sdkLoggedIn && m_UserInfo;
}

void FacebookSDKPlugin::LogAdEvent(int32_t ad_Type, int32_t event_Type) {
  // The arguments are checked before the client, so an unsupported type is warned about even while
  // the client is not initialized.
  if (ad_Type != Constants::kAdsTypeInterstitial && ad_Type != Constants::kAdsTypeRewardVideo) {
    SDK::FormatWarning("Ad Type Not Supported");
    return;
  }
  // Impression 0, click 1.
  if (event_Type != 0 && event_Type != 1) {
    SDK::FormatWarning("Ad Event Type Not Supported");
    return;
  }
  auto& client = OutsideServices::SocialLogin();
  if (!client.IsInitialized()) return;
  // Event type 1 for a reward video goes out as "AdClick" with ad_type "Rewarded".
  client.LogAppEvent(event_Type == 0 ? "AdImpression" : "AdClick", 1,
                     {{"ad_type", ad_Type == Constants::kAdsTypeInterstitial ? "Interstitial" : "Rewarded"}});
}

void FacebookSDKPlugin::LogPurchaseEvent(double price, const std::string& currency, const std::string& productID) {
  auto& client = OutsideServices::SocialLogin();
  // A purchase reported before the client is ready is dropped without a warning; nothing keeps it
  // for later.
  if (!client.IsInitialized()) return;
  client.LogPurchase(price, currency, {{"product_id", productID}});
}

}  // namespace Pluvex
