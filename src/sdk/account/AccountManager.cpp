// Account login: the saved login restored at creation, the server's expiry answers, and the answer of a
// login always on a later frame, through the framework's routine runner.
#include "sdk/account/AccountManager.h"

#include <charconv>
#include <memory>

#include "engine/platform/Prefs.h"
#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsTween.h"
#include "network/APIManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/platform/DeviceHelper.h"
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

const char* StatusName(LoginStatus status) {
  switch (status) {
    case LoginStatus::LOGOUT: return "LOGOUT";
    case LoginStatus::LOGIN_LOCKING: return "LOGIN_LOCKING";
    case LoginStatus::LOGIN: return "LOGIN";
    case LoginStatus::TOKEN_EXPIRED: return "TOKEN_EXPIRED";
  }
  return "?";
}

}  // namespace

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
  if (!token.empty() && DeviceHelper::CurrentTimeMillis() < tokenExpire) {
    loginStatus = LoginStatus::LOGIN;
    DebugUtil::Log("the saved login is alive, status {0}", StatusName(loginStatus));
  } else if (!refreshToken.empty()) {
    loginStatus = LoginStatus::TOKEN_EXPIRED;
    DebugUtil::Log("the saved login will be refreshed, status {0}", StatusName(loginStatus));
  } else {
    loginStatus = LoginStatus::LOGOUT;
  }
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
  engine::Prefs::DeleteKey(kTokenKey);
  engine::Prefs::DeleteKey(kTokenExpireKey);
  engine::Prefs::DeleteKey(kRefreshTokenKey);
  engine::Prefs::Save();
}

void AccountManager::Login(LoginCallback callback, std::function<void()> cancelCallback) {
  (void)cancelCallback;
  auto answer = [this, callback](bool success) {
    loginStatus = success ? LoginStatus::LOGIN : LoginStatus::LOGOUT;
    LastErrorMessage = success ? "" : (LastErrorMessage.empty() ? "login failed" : LastErrorMessage);
    if (callback) callback(success);
  };
  LastErrorMessage.clear();
  if (!Network::API::APIManager::Instance()->HasNetwork()) {
    LastErrorMessage = "no network";
  } else if (loginHandler_) {
    auto handler = loginHandler_;
    Framework::CoroutineManager::Instance()->StartCoroutine(
        CommonUtils::DelayWorkFrame(1, [handler, answer] { handler(answer); }));
    return;
  } else {
    LastErrorMessage = "no login method available";
  }
  Framework::CoroutineManager::Instance()->StartCoroutine(
      CommonUtils::DelayWorkFrame(1, [answer] { answer(false); }));
}

namespace {
void FailNextFrame(AccountManager* manager, AccountManager::LoginCallback callback, const char* why) {
  manager->LastErrorMessage = why;
  Framework::CoroutineManager::Instance()->StartCoroutine(CommonUtils::DelayWorkFrame(1, [callback] {
    if (callback) callback(false);
  }));
}
}  // namespace

void AccountManager::BindFacebook(LoginCallback callback) {
  FailNextFrame(this, std::move(callback), "facebook sign-in is not available");
}

void AccountManager::BindApple(LoginCallback callback) {
  FailNextFrame(this, std::move(callback), "apple sign-in is not available");
}

}  // namespace QuenlowSDK::Account
