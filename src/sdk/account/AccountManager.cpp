// Account login: the saved login restored at creation, the server's expiry answers, and the answer of a
// login always on a later frame, through the framework's routine runner.
#include "sdk/account/AccountManager.h"

#include <charconv>
#include <memory>

#include "engine/core/Time.h"
#include "framework/utils/Sha1.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/platform/SystemInfomation.h"

#include "engine/platform/Prefs.h"
#include "framework/utils/CommonUtilsTween.h"
#include "network/APIManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "framework/utils/Base64.h"
#include "sdk/account/AppleLoginManager.h"
#include "sdk/account/FacebookManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/plugins/Constants.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Account {

namespace {

AccountManager::StoredValueCipher& Cipher() {
  static AccountManager::StoredValueCipher cipher;
  return cipher;
}
std::function<void()>& OtherDeviceReporter() {
  static std::function<void()> reporter;
  return reporter;
}
AccountHooks& Hooks() {
  static AccountHooks hooks;
  return hooks;
}

}  // namespace

const char* LoginStatusName(LoginStatus status) {
  switch (status) {
    case LoginStatus::LOGOUT: return "LOGOUT";
    case LoginStatus::LOGIN_LOCKING: return "LOGIN_LOCKING";
    case LoginStatus::LOGIN: return "LOGIN";
    case LoginStatus::TOKEN_EXPIRED: return "TOKEN_EXPIRED";
  }
  return "?";
}

void AccountManager::SetHooks(AccountHooks hooks) { Hooks() = std::move(hooks); }
const AccountHooks& AccountManager::GetHooks() { return Hooks(); }

void AccountManager::SetStoredValueCipher(StoredValueCipher cipher) { Cipher() = std::move(cipher); }
void AccountManager::SetLoginOtherDeviceReporter(std::function<void()> reporter) {
  OtherDeviceReporter() = std::move(reporter);
}

// A value stored in the clear by an older build is read once and stored again enciphered.
std::string AccountManager::ReadStored(const char* key) {
  if (!engine::Prefs::HasKey(key)) return {};
  std::string stored = engine::Prefs::GetString(key);
  if (stored.empty() || !Cipher().decrypt) return Cipher().decrypt ? std::string() : stored;
  try {
    return Cipher().decrypt(stored);
  } catch (const std::exception&) {
    WriteStored(key, stored);
    return stored;
  }
}

void AccountManager::WriteStored(const char* key, const std::string& value) {
  if (!Cipher().encrypt) {
    engine::Prefs::DeleteKey(key);
    return;
  }
  try {
    engine::Prefs::SetString(key, Cipher().encrypt(value));
  } catch (const std::exception& e) {
    // No key to encipher with: the login lasts this run only.
    engine::Prefs::DeleteKey(key);
    DebugUtil::LogError("{0} is not stored: {1}", key, e.what());
  }
}

void AccountManager::InitImmediately() {
  secret = Hooks().apiServerSecret ? Hooks().apiServerSecret() : std::string();
  token = ReadStored(kTokenKey);
  refreshToken = ReadStored(kRefreshTokenKey);
  std::string expire = ReadStored(kTokenExpireKey);
  tokenExpire = kNoExpiry;
  uint64_t parsed = 0;
  if (!expire.empty()) {
    auto res = std::from_chars(expire.data(), expire.data() + expire.size(), parsed);
    if (res.ec == std::errc() && res.ptr == expire.data() + expire.size()) tokenExpire = parsed;
  }
  // Masked wherever a careless line would show them.
  if (!token.empty()) DebugUtil::AddSecret(token);
  if (!refreshToken.empty()) DebugUtil::AddSecret(refreshToken);
  switchPending_ = engine::Prefs::HasKey(kSwitchPendingKey);
  switchReply_.reset();
  if (switchPending_) {
    auto reply = std::make_shared<Network::API::Protocol::SLogin>();
    std::vector<uint8_t> bytes;
    bool read = Framework::Base64::Decode(engine::Prefs::GetString(kSwitchPendingKey), bytes) &&
                reply->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
    if (read) switchReply_ = reply;
    else DebugUtil::LogError("{0}: the stored login of the account switch does not read; the exchange runs without it",
                             kSwitchPendingKey);
  }
  if (!token.empty() && DeviceHelper::CurrentTimeMillis() < tokenExpire) {
    loginStatus = LoginStatus::LOGIN;
    DebugUtil::Log("the saved login is alive, status {0}", LoginStatusName(loginStatus));
  } else if (!refreshToken.empty()) {
    loginStatus = LoginStatus::TOKEN_EXPIRED;
    DebugUtil::Log("the saved login will be refreshed, status {0}", LoginStatusName(loginStatus));
  } else {
    loginStatus = LoginStatus::LOGOUT;
  }
  inited_ = true;
}

void AccountManager::SetLoginToken(const std::string& newToken, const std::string& newRefreshToken, uint64_t expire) {
  token = newToken;
  refreshToken = newRefreshToken;
  tokenExpire = expire;
  if (!token.empty()) DebugUtil::AddSecret(token);
  if (!refreshToken.empty()) DebugUtil::AddSecret(refreshToken);
  WriteStored(kTokenKey, token);
  WriteStored(kRefreshTokenKey, refreshToken);
  WriteStored(kTokenExpireKey, std::to_string(tokenExpire));
  engine::Prefs::Save();
  loginStatus = LoginStatus::LOGIN;
  OnLoginTokenSet.Invoke();
}

// Without a refresh token there is nothing to renew the login with: the player is logged out, rather than
// left in a status every command waits on.
void AccountManager::OnTokenExpire() {
  token.clear();
  tokenExpire = kNoExpiry;
  engine::Prefs::DeleteKey(kTokenKey);
  engine::Prefs::DeleteKey(kTokenExpireKey);
  engine::Prefs::Save();
  if (loginStatus == LoginStatus::LOGIN)
    loginStatus = refreshToken.empty() ? LoginStatus::LOGOUT : LoginStatus::TOKEN_EXPIRED;
}

// The token goes too: kept, it would restore a login the server has ended at the next start.
void AccountManager::OnRefreshTokenExpire() {
  refreshToken.clear();
  token.clear();
  tokenExpire = kNoExpiry;
  engine::Prefs::DeleteKey(kRefreshTokenKey);
  engine::Prefs::DeleteKey(kTokenKey);
  engine::Prefs::DeleteKey(kTokenExpireKey);
  engine::Prefs::Save();
  loginStatus = LoginStatus::LOGOUT;
  EventManager::Instance()->Trigger<SDKEvents::AccountLoginOtherDeviceEvent>()->Trigger();
  if (OtherDeviceReporter()) OtherDeviceReporter()();
}

void AccountManager::Clear() {
  token.clear();
  refreshToken.clear();
  loginStatus = LoginStatus::LOGOUT;
  switchPending_ = false;
  switchReply_.reset();
  engine::Prefs::DeleteKey(kSwitchPendingKey);
  engine::Prefs::DeleteKey(kTokenKey);
  engine::Prefs::DeleteKey(kTokenExpireKey);
  engine::Prefs::DeleteKey(kRefreshTokenKey);
  engine::Prefs::Save();
}

using Network::API::APIManager;
using Network::API::ErrorCodeName;
using namespace Network::API::Protocol;

namespace {

// The common game events this manager sends (their values in the analytics enumeration).
enum : int32_t {
  kLoginStart = 1,
  kLoginSuccess = 2,
  kLoginFailure = 3,
  kReauthPop = 32,
  kReauthSuccess = 33,
  kReauthDataAccessFailure = 38,
};

const char* BoolName(bool b) { return b ? "True" : "False"; }

// On the manager's own routines, which run as long as it does.
void Later(std::function<void()> action) {
  AccountManager::Instance()->StartCoroutine(CommonUtils::DelayWorkFrame(1, std::move(action)));
}

}  // namespace

void AccountManager::SendGameEvent(int32_t type, std::vector<std::string> args) {
  if (Hooks().sendGameEvent) Hooks().sendGameEvent(type, std::move(args));
}

bool AccountManager::HasBindEmail() const {
  auto id = Hooks().readIdentity ? Hooks().readIdentity() : std::nullopt;
  return id && !id->Email.empty();
}
bool AccountManager::HasBindFacebook() const { return !GetFacebookId().empty(); }
bool AccountManager::HasBindApple() const {
  if (!AppleLoginManager::IsCurrentPlatformSupported()) return false;
  auto id = Hooks().readIdentity ? Hooks().readIdentity() : std::nullopt;
  return id && !id->AppleAccountId.empty();
}
std::string AccountManager::GetFacebookId() const {
  auto id = Hooks().readIdentity ? Hooks().readIdentity() : std::nullopt;
  return id ? id->FacebookId : std::string();
}

void AccountManager::Login(LoginCallback callback, std::function<void()> cancelCallback) {
  loginCalled = true;
  LoginCallback wrapped = [callback](bool success) {
    if (callback) callback(success);
    if (Hooks().abTestInit) Hooks().abTestInit();
  };
  DebugUtil::Log("account login loginStatus : {0}", LoginStatusName(loginStatus));
  if (HasLogin() && switchPending_) {
    // A switch was stopped after the token take-over: its exchange comes before anything else.
    FinishSwitch(wrapped);
    if (Hooks().configHubOnLoginSuccess) Hooks().configHubOnLoginSuccess();
  } else if (HasLogin()) {
    DebugUtil::Log("account login state = 1");
    if (engine::Prefs::GetInt(kReauthKey, 0) == 1) {
      SendGameEvent(kReauthPop);
      EventManager::Instance()->Trigger<SDKEvents::ReauthFacebookAccessTokenPopEvent>()->Trigger();
      DebugUtil::Log("account login state = 2");
      ReauthFacebookToken([this, wrapped](std::optional<std::string> fbToken) {
        DebugUtil::Log("account login state = 3");
        if (!fbToken) {
          DebugUtil::Log("account login state = 5");
          SendGameEvent(kReauthDataAccessFailure);
          EventManager::Instance()->Trigger<SDKEvents::ReauthFacebookAccessTokenFailureEvent>()->Trigger();
          wrapped(false);
          return;
        }
        DebugUtil::Log("account login state = 4");
        SendGameEvent(kReauthSuccess);
        EventManager::Instance()->Trigger<SDKEvents::ReauthFacebookAccessTokenSuccessEvent>()->Trigger();
        engine::Prefs::SetInt(kReauthKey, 0);
        engine::Prefs::Save();
        LoginWithFacebook(*fbToken, wrapped);
      });
    } else {
      wrapped(true);
    }
    if (Hooks().configHubOnLoginSuccess) Hooks().configHubOnLoginSuccess();
  } else if (!refreshToken.empty()) {
    Relogin(refreshToken, callback);
  } else if (HasBindFacebook()) {
    // A cancelled prompt answers false too, so that a caller without a cancel callback is never left waiting.
    GetFacebookToken(
        [this, wrapped](std::optional<std::string> fbToken) {
          if (fbToken && !fbToken->empty()) LoginWithFacebook(*fbToken, wrapped);
          else wrapped(false);
        },
        [cancelCallback, wrapped] {
          DebugUtil::Log("facebook user canceled");
          if (cancelCallback) cancelCallback();
          wrapped(false);
        });
  } else if (HasBindApple()) {
    GetAppleToken(
        [this, wrapped](std::optional<std::string> identity, std::optional<std::string> code) {
          if (identity && !identity->empty() && code && !code->empty()) LoginWithApple(*identity, *code, wrapped);
          else wrapped(false);
        },
        [cancelCallback, wrapped] {
          DebugUtil::Log("apple user canceled");
          if (cancelCallback) cancelCallback();
          wrapped(false);
        });
  } else {
    LoginWithDeviceId(DeviceHelper::GetDeviceId(), wrapped);
  }
}

void AccountManager::Relogin(const std::string& refresh, LoginCallback callback) {
  CLogin request;
  request.set_refresh_token(refresh);
  Login(std::move(request), std::move(callback));
}

void AccountManager::LoginWithDeviceId(const std::string& deviceId, LoginCallback callback) {
  CLogin request;
  request.set_device_id(deviceId);
  request.set_checksum(Sha1::HashEx(deviceId + secret));
  request.set_old_device_id(QuenlowNativeBridge::getDeivceId());
  Login(std::move(request), std::move(callback));
}

void AccountManager::LoginWithEmailAndPassword(const std::string& email, const std::string& password,
                                               LoginCallback callback) {
  CLogin request;
  request.set_email(email);
  request.set_password(password);
  Login(std::move(request), std::move(callback));
}

void AccountManager::LoginWithFacebook(const std::string& facebookToken, LoginCallback callback) {
  CLogin request;
  request.set_facebook_token(facebookToken);
  Login(std::move(request), std::move(callback));
}

void AccountManager::LoginWithApple(const std::string& identityToken, const std::string& authorizationCode,
                                    LoginCallback callback) {
  CLogin request;
  request.set_apple_identity_token(identityToken);
  request.set_apple_authorization_code(authorizationCode);
  Login(std::move(request), std::move(callback));
}

void AccountManager::Login(CLogin cLogin, LoginCallback callback) {
  // Only the login a switch starts is its login.
  const bool switched = switching_;
  switching_ = false;
  if (loginStatus == LoginStatus::LOGIN_LOCKING) {
    DebugUtil::Log("LOGIN_LOCKING");
    if (callback) callback(false);
    return;
  }
  auto* api = APIManager::Instance();
  // No server configured or no network: the game plays offline, and the answer comes next frame. The
  // funnel counts it as the failed login the API client would answer ("no network"); being offline is no
  // fault, so its line is a warning.
  if (api->host().empty() || !api->HasNetwork()) {
    LastErrorMessage = "no network";
    if (loginStatus != LoginStatus::TOKEN_EXPIRED) loginStatus = LoginStatus::LOGOUT;
    SendGameEvent(kLoginStart);
    Later([this, callback] {
      const std::string name = ErrorCodeName(static_cast<int32_t>(ErrorCode::NETWORK_ERROR));
      SendGameEvent(kLoginFailure, {name, "no network"});
      DebugUtil::LogWarning("login failed errno = {0} errmsg = {1}", name, "no network");
      if (callback) callback(false);
    });
    return;
  }
  loginStatus = LoginStatus::LOGIN_LOCKING;
  if (auto id = Hooks().readIdentity ? Hooks().readIdentity() : std::nullopt) {
    if (!id->AdjustId.empty()) cLogin.set_adjust_id(id->AdjustId);
    if (!id->InviteCode.empty()) cLogin.set_invite_code(id->InviteCode);
    if (!id->Idfa.empty()) cLogin.set_idfa(id->Idfa);
    if (!id->Idfv.empty()) cLogin.set_idfv(id->Idfv);
    if (!id->Gaid.empty()) cLogin.set_gps_adid(id->Gaid);
    if (!id->FirebaseInstanceId.empty()) cLogin.set_firebase_instance_id(id->FirebaseInstanceId);
  }
  if (std::string group = Hooks().groupId ? Hooks().groupId() : std::string(); !group.empty())
    cLogin.set_group_id(group);
  cLogin.set_device_id(DeviceHelper::GetDeviceId());
  cLogin.set_platform(DeviceHelper::GetPlatform());
  SendGameEvent(kLoginStart);
  api->Send<CLogin, SLogin>(
      cLogin,
      [this, callback, switched](const SLogin& reply) {
        if (reply.token().empty()) {
          // A reply that cannot log anyone in is a failed login, not a login without a token.
          SendGameEvent(kLoginFailure, {"UnknownError", "login reply without a token"});
          loginStatus = LoginStatus::LOGOUT;
          DebugUtil::LogError("login failed errno = {0} errmsg = {1}", "UnknownError", "login reply without a token");
          if (callback) callback(false);
          return;
        }
        SendGameEvent(kLoginSuccess);
        // A switch still to finish goes on with its own player's login (a relogin after a restart); a login as
        // anyone else ends it.
        bool finish = switched;
        if (!switched && switchPending_) {
          if (!switchReply_ || switchReply_->player_id() == reply.player_id()) {
            finish = true;
          } else {
            switchPending_ = false;
            switchReply_.reset();
            engine::Prefs::DeleteKey(kSwitchPendingKey);
          }
        }
        OnLoginSuccess(reply, switched);
        if (finish && !switched) UpdateStorageAfterLogin(reply, true);
        if (finish) FinishSwitch(callback);
        else if (Hooks().getOrCreateProfile) Hooks().getOrCreateProfile(callback);
        else if (callback) callback(true);
      },
      [this, callback](ErrorCode code, const std::string& message, const SLogin*) {
        std::string name = ErrorCodeName(static_cast<int32_t>(code));
        SendGameEvent(kLoginFailure, {name, message});
        loginStatus = LoginStatus::LOGOUT;
        DebugUtil::LogError("login failed errno = {0} errmsg = {1}", name, message);
        if (callback) callback(false);
      });
}

void AccountManager::OnLoginSuccess(const SLogin& sLogin, bool switched) {
  uint64_t now = DeviceHelper::CurrentTimeMillis();
  uint64_t expire = sLogin.expire() > kNoExpiry - now ? kNoExpiry : now + sLogin.expire();
  if (switched) {
    // The mark lands in the token commit: a restart finds either the first player's login or the other's with
    // its switch still to finish.
    SLogin mark = sLogin;
    mark.clear_token();
    mark.clear_refresh_token();
    std::string bytes = mark.SerializeAsString();
    engine::Prefs::SetString(kSwitchPendingKey,
                             Framework::Base64::Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    switchReply_ = std::make_shared<const SLogin>(std::move(mark));
    switchPending_ = true;
  }
  SetLoginToken(sLogin.token(), sLogin.refresh_token(), expire);
  loginResult = std::make_shared<const SLogin>(sLogin);
  UpdateStorageAfterLogin(sLogin, switched);
  EventManager::Instance()->Trigger<SDKEvents::LoginEvent>()->Trigger();
  APIManager::Instance()->HeartBeat();
  if (Hooks().setGroupId) Hooks().setGroupId(sLogin.group_id());
  if (Hooks().configHubOnLoginSuccess) Hooks().configHubOnLoginSuccess();
}

void AccountManager::UpdateStorageAfterLogin(const SLogin& sLogin, bool switched) {
  if (!Hooks().readIdentity || !Hooks().writeIdentity) return;
  auto found = Hooks().readIdentity();
  if (!found) return;
  AccountIdentity id = *found;
  id.clearExtensions = id.PlayerId != sLogin.player_id();
  if (switched) {
    // Nothing of the first player's identity is kept; the device's own ids stay.
    id.Email.clear();
    id.FacebookId.clear();
    id.FacebookName.clear();
    id.FacebookEmail.clear();
    id.AppleAccountId.clear();
    id.InviteCode.clear();
    id.InstalledAt = 0;
    id.Country.clear();
    id.Region.clear();
    id.TimeZone.clear();
  }
  id.PlayerId = sLogin.player_id();
  if (!sLogin.facebook_id().empty()) id.FacebookId = sLogin.facebook_id();
  if (!sLogin.facebook_name().empty()) id.FacebookName = sLogin.facebook_name();
  if (!sLogin.facebook_email().empty()) id.FacebookEmail = sLogin.facebook_email();
  if (id.InstalledAt == 0) id.InstalledAt = sLogin.timestamp();
  if (id.Adid.empty()) id.Adid = SystemInfomation::GetADID().value_or(std::string());
  if (sLogin.has_region()) {
    if (id.Country.empty()) id.Country = sLogin.region().country_code();
    if (id.Region.empty()) id.Region = sLogin.region().region_code();
    if (id.TimeZone.empty()) id.TimeZone = sLogin.region().time_zone();
  }
  if (id.AppleAccountId.empty()) id.AppleAccountId = sLogin.apple_account_id();
  Hooks().writeIdentity(id);
}

namespace {

using Pluvex::PluginStructs::SDKError;
using Pluvex::PluginStructs::UserInfo;

std::string UserText(const std::shared_ptr<UserInfo>& user) { return user ? user->ToString() : std::string(); }

}  // namespace

// The provider's answer is taken on a later frame, whenever the provider gave it.
void AccountManager::GetFacebookToken(TokenCallback callback, std::function<void()> cancelCallback) {
  auto* fb = FacebookManager::Instance();
  if (fb->IsLoggedIn()) {
    auto user = fb->GetUserInfo();
    if (user) {
      DebugUtil::Log("[facebook] 7");
      callback(user->userToken);
    } else {
      DebugUtil::Log("[facebook] 6");
      LastErrorMessage = "IsLoggedInAndEmptyFacebookToken";
      callback(std::nullopt);
    }
    return;
  }
  fb->Login([this, callback, cancelCallback](const std::string& pluginId, std::shared_ptr<UserInfo> user,
                                             const SDKError& error) {
    Later([this, callback, cancelCallback, pluginId, user, error] {
      DebugUtil::Log("Facebook Login plugInId {0} userInfo {1} error {2}", pluginId, UserText(user), error.ToString());
      if (error.err != 0) {
        if (error.err == Pluvex::Constants::kErrorUserCanceled && cancelCallback) {
          cancelCallback();
          return;
        }
        DebugUtil::Log("[facebook] 7");
        LastErrorMessage = error.errmsg;
        callback(std::nullopt);
        return;
      }
      DebugUtil::Log("[facebook] 8");
      callback(user ? std::optional<std::string>(user->userToken) : std::nullopt);
    });
  });
}

void AccountManager::GetAppleToken(AppleCallback callback, std::function<void()> cancelCallback) {
  auto* apple = AppleLoginManager::Instance();
  if (apple->IsLoggedIn()) {
    auto user = apple->GetUserInfo();
    if (user) {
      DebugUtil::Log("[apple] 7");
      callback(user->appleIdentityToken, user->appleAuthorizationCode);
    } else {
      DebugUtil::Log("[apple] 6");
      LastErrorMessage = "IsLoggedInAndEmptyAppleToken";
      callback(std::nullopt, std::nullopt);
    }
    return;
  }
  apple->Login([this, callback, cancelCallback](const std::string&, std::shared_ptr<UserInfo> user,
                                                const SDKError& error) {
    Later([this, callback, cancelCallback, user, error] {
      if (error.err != 0) {
        if (error.err == Pluvex::Constants::kErrorUserCanceled && cancelCallback) {
          cancelCallback();
          return;
        }
        DebugUtil::Log("[apple] 8");
        LastErrorMessage = error.errmsg;
        callback(std::nullopt, std::nullopt);
        return;
      }
      DebugUtil::Log("[apple] 9");
      if (!user) callback(std::nullopt, std::nullopt);
      else callback(user->appleIdentityToken, user->appleAuthorizationCode);
    });
  });
}

void AccountManager::ReauthFacebookToken(TokenCallback callback) {
  FacebookManager::Instance()->ReauthFacebookToken(
      [this, callback](const std::string& pluginId, std::shared_ptr<UserInfo> user, const SDKError& error) {
        Later([this, callback, pluginId, user, error] {
          DebugUtil::Log("ReauthFacebookToken state 1");
          DebugUtil::Log("ReauthFacebookToken plugInId {0} userInfo {1} error {2}", pluginId, UserText(user),
                         error.ToString());
          if (error.err != 0) {
            DebugUtil::Log("ReauthFacebookToken state 2");
            LastErrorMessage = error.errmsg;
            callback(std::nullopt);
            return;
          }
          DebugUtil::Log("ReauthFacebookToken state 3");
          callback(user ? std::optional<std::string>(user->userToken) : std::nullopt);
        });
      });
}

// The account belongs to another player: this login is forgotten and the other player's taken, with nothing
// of the first kept. The other player's login and the switch mark land in one commit; the exchange that
// follows replaces the local save with the other player's before anything is uploaded.
void AccountManager::SwitchAfterConflict(std::function<void(LoginCallback)> login, LoginCallback callback) {
  Clear();
  switching_ = true;
  login(std::move(callback));
}

void AccountManager::FinishSwitch(LoginCallback callback) {
  finishingSwitch_ = true;
  auto exchange = Hooks().takeServerProfile ? Hooks().takeServerProfile : Hooks().getOrCreateProfile;
  auto done = [this, callback](bool ok) {
    finishingSwitch_ = false;
    if (ok) {
      if (switchReply_) UpdateStorageAfterLogin(*switchReply_);
      engine::Prefs::DeleteKey(kSwitchPendingKey);
      engine::Prefs::Save();
      switchPending_ = false;
      switchReply_.reset();
      DebugUtil::Log("account switch finished");
    }
    if (callback) callback(ok);
  };
  if (exchange) exchange(done);
  else done(true);
}

void AccountManager::BindFacebook(LoginCallback callback, std::function<void()> cancelCallback) {
  DebugUtil::Log("[facebook] 1");
  if (HasBindFacebook()) {
    DebugUtil::Log("[facebook] 2");
    if (callback) callback(true);
    return;
  }
  DebugUtil::Log("[facebook] 3");
  GetFacebookToken(
      [this, callback](std::optional<std::string> fbToken) {
        if (!fbToken || fbToken->empty()) {
          DebugUtil::Log("[facebook] 4");
          if (callback) callback(false);
          return;
        }
        DebugUtil::Log("[facebook] 5");
        if (HasLogin()) BindFacebookWithServer(*fbToken, callback);
        else LoginWithFacebook(*fbToken, callback);
      },
      cancelCallback);
}

void AccountManager::BindFacebookWithServer(const std::string& facebookToken, LoginCallback callback) {
  CBindFacebook request;
  request.set_facebook_token(facebookToken);
  APIManager::Instance()->Send<CBindFacebook, SBindFacebook>(
      request,
      [callback](const SBindFacebook& reply) {
        DebugUtil::Log("[facebook] 9");
        if (Hooks().readIdentity && Hooks().writeIdentity)
          if (auto found = Hooks().readIdentity()) {
            AccountIdentity id = *found;
            if (id.FacebookId.empty() && !reply.facebook_id().empty()) id.FacebookId = reply.facebook_id();
            if (id.FacebookName.empty() && !reply.facebook_name().empty()) id.FacebookName = reply.facebook_name();
            if (id.FacebookEmail.empty() && !reply.facebook_email().empty()) id.FacebookEmail = reply.facebook_email();
            Hooks().writeIdentity(id);
          }
        if (Hooks().getOrCreateProfile) Hooks().getOrCreateProfile(callback);
        else if (callback) callback(true);
      },
      [this, facebookToken, callback](ErrorCode code, const std::string& message, const SBindFacebook*) {
        DebugUtil::LogError("bind facebook failure errno {0} errmsg {1}", ErrorCodeName(static_cast<int32_t>(code)),
                            message);
        if (code == ErrorCode::FACEBOOK_ALREADY_BINDED_ERROR) {
          DebugUtil::Log("[facebook] 10");
          SwitchAfterConflict([this, facebookToken](LoginCallback done) { LoginWithFacebook(facebookToken, done); },
                              callback);
          return;
        }
        LastErrorMessage = message;
        DebugUtil::Log("[facebook] 11");
        if (callback) callback(false);
      });
}

// Only where Sign in with Apple is offered; elsewhere the answer is false.
void AccountManager::BindApple(LoginCallback callback, std::function<void()> cancelCallback) {
  if (!AppleLoginManager::IsCurrentPlatformSupported()) {
    LastErrorMessage = kAppleUnavailable;
    Later([callback] {
      if (callback) callback(false);
    });
    return;
  }
  if (HasBindApple()) {
    if (callback) callback(true);
    return;
  }
  GetAppleToken(
      [this, callback](std::optional<std::string> identity, std::optional<std::string> code) {
        if (!identity || identity->empty() || !code || code->empty()) {
          DebugUtil::Log("[apple] 4");
          if (callback) callback(false);
          return;
        }
        DebugUtil::Log("[apple] 5");
        if (HasLogin()) BindAppleWithServer(*identity, *code, callback);
        else LoginWithApple(*identity, *code, callback);
      },
      cancelCallback);
}

void AccountManager::BindAppleWithServer(const std::string& appleToken, const std::string& code,
                                         LoginCallback callback) {
  CBindApple request;
  request.set_apple_identity_token(appleToken);
  request.set_apple_authorization_code(code);
  APIManager::Instance()->Send<CBindApple, SBindApple>(
      request,
      [callback](const SBindApple& reply) {
        DebugUtil::Log("[apple] 9");
        if (Hooks().readIdentity && Hooks().writeIdentity)
          if (auto found = Hooks().readIdentity()) {
            AccountIdentity id = *found;
            if (id.AppleAccountId.empty() && !reply.apple_account_id().empty())
              id.AppleAccountId = reply.apple_account_id();
            Hooks().writeIdentity(id);
          }
        if (Hooks().getOrCreateProfile) Hooks().getOrCreateProfile(callback);
        else if (callback) callback(true);
      },
      [this, appleToken, code, callback](ErrorCode errorCode, const std::string& message, const SBindApple*) {
        DebugUtil::LogError("bind apple failure errno {0} errmsg {1}", ErrorCodeName(static_cast<int32_t>(errorCode)),
                            message);
        if (errorCode == ErrorCode::APPLE_ID_ALREADY_BINDED_ERROR) {
          DebugUtil::Log("[apple] 10");
          SwitchAfterConflict(
              [this, appleToken, code](LoginCallback done) { LoginWithApple(appleToken, code, done); }, callback);
          return;
        }
        LastErrorMessage = message;
        DebugUtil::Log("[apple] 11");
        if (callback) callback(false);
      });
}

void AccountManager::LogoutWithFacebook(LoginCallback callback) {
  CUnbindFacebook request;
  request.set_device_id(DeviceHelper::GetDeviceId());
  APIManager::Instance()->Send<CUnbindFacebook, SUnbindFacebook>(
      request,
      [callback](const SUnbindFacebook&) {
        DebugUtil::Log("UnbindFacebook resp ={0}", kMessageText);
        FacebookManager::Instance()->LogOut([callback](const std::string&, std::shared_ptr<UserInfo>,
                                                       const SDKError& error) {
          DebugUtil::Log("UnbindFacebook error ={0}", error.ToString());
          bool ok = error.err == 0;
          if (ok && Hooks().readIdentity && Hooks().writeIdentity)
            if (auto found = Hooks().readIdentity()) {
              AccountIdentity id = *found;
              id.FacebookId.clear();
              Hooks().writeIdentity(id);
            }
          if (callback) callback(ok);
        });
      },
      [callback](ErrorCode code, const std::string& message, const SUnbindFacebook*) {
        DebugUtil::Log("UnbindFacebook errno = {0}errmsg={1}resp ={2}", ErrorCodeName(static_cast<int32_t>(code)),
                       message, kMessageText);
        if (callback) callback(false);
      });
}

void AccountManager::LogoutWithApple(LoginCallback callback) {
  if (!AppleLoginManager::IsCurrentPlatformSupported()) {
    if (callback) callback(false);
    return;
  }
  CUnbindApple request;
  request.set_device_id(DeviceHelper::GetDeviceId());
  APIManager::Instance()->Send<CUnbindApple, SUnbindApple>(
      request,
      [callback](const SUnbindApple&) {
        DebugUtil::Log("CUnbindApple resp ={0}", kMessageText);
        AppleLoginManager::Instance()->LogOut([callback](const std::string&, std::shared_ptr<UserInfo>,
                                                         const SDKError& error) {
          DebugUtil::Log("CUnbindApple error ={0}", error.ToString());
          bool ok = error.err == 0;
          if (ok && Hooks().readIdentity && Hooks().writeIdentity)
            if (auto found = Hooks().readIdentity()) {
              AccountIdentity id = *found;
              id.AppleAccountId.clear();
              Hooks().writeIdentity(id);
            }
          if (callback) callback(ok);
        });
      },
      [callback](ErrorCode, const std::string&, const SUnbindApple*) {
        if (callback) callback(false);
      });
}

void AccountManager::AutoLogin(float dt) {
  // A switch whose exchange failed is tried again at the same pace.
  if (switchPending_ && HasLogin() && !finishingSwitch_) {
    switchRetryTimer_ += dt;
    if (switchRetryTimer_ > AUTO_LOGIN_INTERVAL && APIManager::Instance()->HasNetwork()) {
      switchRetryTimer_ = 0;
      FinishSwitch([](bool result) { DebugUtil::Log("account switch result = {0}", BoolName(result)); });
    }
    return;
  }
  if (!loginCalled || loginStatus != LoginStatus::LOGOUT) return;
  autoLoginTimer += dt;
  if (autoLoginTimer > AUTO_LOGIN_INTERVAL && APIManager::Instance()->HasNetwork()) {
    autoLoginTimer = 0;
    Login([](bool result) { DebugUtil::Log("AutoLogin result = {0}", BoolName(result)); });
  }
}

void AccountManager::RefreshActiveDays() {
  if (Hooks().refreshActiveDays) Hooks().refreshActiveDays(DeviceHelper::CurrentTimeMillis());
}

void AccountManager::Update() {
  float dt = engine::Time::deltaTime();
  AutoLogin(dt);
  auto* api = APIManager::Instance();
  if (loginStatus == LoginStatus::TOKEN_EXPIRED && !refreshToken.empty() && !api->host().empty() && api->HasNetwork())
    Relogin(refreshToken, [](bool result) { DebugUtil::Log("relogin result = {0}", BoolName(result)); });
  refreshActiveTimer += dt;
  if (refreshActiveTimer > 20.0f) {
    refreshActiveTimer = 0;
    RefreshActiveDays();
  }
}

}  // namespace QuenlowSDK::Account
