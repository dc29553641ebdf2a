// The player's login at the game server: the status, the token pair and its expiry kept across runs
// (enciphered), login by the strongest credential, social binding, the automatic retry and active days.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/Manager.h"
#include "network/ProtoWire.h"
#include "network/proto/account.pb.h"
#include "network/proto/error_code.pb.h"
#include "sdk/plugins/OutsideServices.h"

namespace QuenlowSDK::Account {

enum class LoginStatus : int32_t { LOGOUT = 0, LOGIN_LOCKING = 1, LOGIN = 2, TOKEN_EXPIRED = 3 };
const char* LoginStatusName(LoginStatus status);

// The identity fields of the common save record the manager reads and writes.
struct AccountIdentity {
  uint64_t PlayerId = 0;
  std::string Email, FacebookId, FacebookName, FacebookEmail;
  uint64_t InstalledAt = 0;
  std::string AdjustId, Adid, Idfa, Idfv, Gaid, Country, Region, TimeZone, InviteCode, FirebaseInstanceId,
      AppleAccountId;
  // Set by the copy when the player changed: the record's Extensions are cleared.
  bool clearExtensions = false;
};

// What the layers above give the manager: the save record, the profile exchange, analytics and the
// remote configuration's group. Each hook may be absent.
struct AccountHooks {
  std::function<std::optional<AccountIdentity>()> readIdentity;
  std::function<void(const AccountIdentity&)> writeIdentity;
  // Counts an active day on the record's ActiveData for the local clock in ms.
  std::function<void(uint64_t nowMs)> refreshActiveDays;
  std::function<void(std::function<void(bool)>)> getOrCreateProfile;
  std::function<void(int32_t commonGameEvent, std::vector<std::string> args)> sendGameEvent;
  std::function<std::string()> groupId;
  std::function<void(const std::string&)> setGroupId;
  std::function<void()> configHubOnLoginSuccess;
  std::function<void()> abTestInit;
  std::function<std::string()> apiServerSecret;
  // The analytics error event (errno, errmsg).
  std::function<void(const std::string&, const std::string&)> sendErrorEvent;
  // The profile exchange of an account switch: the server's profile replaces the local save whole.
  std::function<void(std::function<void(bool)>)> takeServerProfile;
};

class AccountManager : public Framework::Manager<AccountManager> {
 public:
  static constexpr const char* kTokenKey = "token";
  static constexpr const char* kRefreshTokenKey = "refreshToken";
  static constexpr const char* kTokenExpireKey = "tokenExpire";
  static constexpr const char* kReauthKey = "FBAccessTokenReauth";
  static constexpr uint64_t kNoExpiry = std::numeric_limits<uint64_t>::max();
  static constexpr float AUTO_LOGIN_INTERVAL = 30.0f;
  // Set, with the other player's login (no token in it), in the commit that takes over its tokens; deleted once
  // the switch's profile exchange is done.
  static constexpr const char* kSwitchPendingKey = "AccountSwitchPending";
  // The failure text of a sign-in the platform does not offer.
  static constexpr const char* kFacebookUnavailable = Pluvex::kFacebookSignInUnavailable;
  static constexpr const char* kAppleUnavailable = Pluvex::kAppleSignInUnavailable;
  // The text form of every generated message.
  static constexpr const char* kMessageText = Network::API::kMessageText;

  // The cipher of stored values, given by the start-up (the save's own). Without one the tokens are kept
  // for this run only: a token is never stored in the clear.
  struct StoredValueCipher {
    std::function<std::string(const std::string&)> encrypt;
    // Throws for a value that is not a cipher text of this cipher.
    std::function<std::string(const std::string&)> decrypt;
  };
  static void SetStoredValueCipher(StoredValueCipher cipher);
  // Told when the server has logged this device out (the analytics event of another device's login).
  static void SetLoginOtherDeviceReporter(std::function<void()> reporter);
  static void SetHooks(AccountHooks hooks);
  static const AccountHooks& GetHooks();

  // Restores the saved login.
  void InitImmediately() override;
  void Init() {
    if (!inited_) InitImmediately();
  }
  bool Inited() const { return inited_; }
  bool HasLogin() const { return loginStatus == LoginStatus::LOGIN; }
  LoginStatus GetLoginStatus() const { return loginStatus; }
  void SetLoginStatus(LoginStatus status) { loginStatus = status; }
  const std::string& Token() const { return token; }
  const std::string& RefreshToken() const { return refreshToken; }
  uint64_t TokenExpire() const { return tokenExpire; }
  const std::shared_ptr<const Network::API::Protocol::SLogin>& LoginResult() const { return loginResult; }

  // A login the server granted: the pair and its expiry are kept, stored, and the status is LOGIN.
  void SetLoginToken(const std::string& newToken, const std::string& newRefreshToken, uint64_t expire);
  // Raised once a granted login is kept.
  engine::Event<> OnLoginTokenSet;
  // The server says the token expired (16) / the refresh token expired (17).
  void OnTokenExpire();
  void OnRefreshTokenExpire();
  void Clear();

  using LoginCallback = std::function<void(bool success)>;
  // Logs in by the strongest credential; the callback answers after the profile exchange.
  void Login(LoginCallback callback, std::function<void()> cancelCallback = nullptr);
  void Relogin(const std::string& refreshToken, LoginCallback callback);
  std::string LastErrorMessage;

  bool HasBindEmail() const;
  bool HasBindFacebook() const;
  bool HasBindApple() const;
  std::string GetFacebookId() const;
  void BindFacebook(LoginCallback callback, std::function<void()> cancelCallback = nullptr);
  void BindApple(LoginCallback callback, std::function<void()> cancelCallback = nullptr);
  void LogoutWithFacebook(LoginCallback callback);
  void LogoutWithApple(LoginCallback callback);
  void RefreshActiveDays();
  // An account switch took the other player's login but its profile exchange has not finished: nothing of the
  // local save may be uploaded until it has.
  bool SwitchPending() const { return switchPending_; }

  void Update() override;

 private:
  using TokenCallback = std::function<void(std::optional<std::string>)>;
  using AppleCallback = std::function<void(std::optional<std::string>, std::optional<std::string>)>;
  std::string ReadStored(const char* key);
  void WriteStored(const char* key, const std::string& value);
  void Login(Network::API::Protocol::CLogin cLogin, LoginCallback callback);
  void LoginWithDeviceId(const std::string& deviceId, LoginCallback callback);
  void LoginWithEmailAndPassword(const std::string& email, const std::string& password, LoginCallback callback);
  void LoginWithFacebook(const std::string& facebookToken, LoginCallback callback);
  void LoginWithApple(const std::string& identityToken, const std::string& authorizationCode, LoginCallback callback);
  void OnLoginSuccess(const Network::API::Protocol::SLogin& sLogin, bool switched = false);
  // `switched`: the other player's identity replaces the first's rather than filling its gaps.
  void UpdateStorageAfterLogin(const Network::API::Protocol::SLogin& sLogin, bool switched = false);
  // The switch's profile exchange, then the identity again; the mark goes once it succeeded.
  void FinishSwitch(LoginCallback callback);
  void BindFacebookWithServer(const std::string& facebookToken, LoginCallback callback);
  void BindAppleWithServer(const std::string& appleToken, const std::string& code, LoginCallback callback);
  void ReauthFacebookToken(TokenCallback callback);
  void GetFacebookToken(TokenCallback callback, std::function<void()> cancelCallback);
  void GetAppleToken(AppleCallback callback, std::function<void()> cancelCallback);
  void SwitchAfterConflict(std::function<void(LoginCallback)> login, LoginCallback callback);
  void AutoLogin(float dt);
  void SendGameEvent(int32_t type, std::vector<std::string> args = {});

  std::string secret;
  bool loginCalled = false;
  float autoLoginTimer = 0;
  LoginStatus loginStatus = LoginStatus::LOGOUT;
  std::shared_ptr<const Network::API::Protocol::SLogin> loginResult;
  float refreshActiveTimer = 0;
  std::string token;
  std::string refreshToken;
  uint64_t tokenExpire = kNoExpiry;
  bool inited_ = false;
  // A switch's login is on its way; its reply is marked as pending in the token commit.
  bool switching_ = false;
  bool switchPending_ = false;
  bool finishingSwitch_ = false;
  float switchRetryTimer_ = 0;
  std::shared_ptr<const Network::API::Protocol::SLogin> switchReply_;
};

}  // namespace QuenlowSDK::Account
