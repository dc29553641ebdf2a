// The account's login state: the status, the token pair commands carry and its expiry, kept across runs
// in the stored settings (enciphered), and the login entry points the start-up uses.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Event.h"
#include "framework/core/Manager.h"

namespace QuenlowSDK::Account {

enum class LoginStatus : int32_t { LOGOUT = 0, LOGIN_LOCKING = 1, LOGIN = 2, TOKEN_EXPIRED = 3 };

class AccountManager : public Framework::Manager<AccountManager> {
 public:
  static constexpr const char* kTokenKey = "token";
  static constexpr const char* kRefreshTokenKey = "refreshToken";
  static constexpr const char* kTokenExpireKey = "tokenExpire";
  static constexpr uint64_t kNoExpiry = std::numeric_limits<uint64_t>::max();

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

  // Restores the saved login.
  void InitImmediately() override;
  // Start-up's call; the manager is ready once made.
  void Init() { inited_ = true; }
  bool Inited() const { return inited_; }
  bool HasLogin() const { return loginStatus == LoginStatus::LOGIN; }
  LoginStatus GetLoginStatus() const { return loginStatus; }
  void SetLoginStatus(LoginStatus status) { loginStatus = status; }
  const std::string& Token() const { return token; }
  const std::string& RefreshToken() const { return refreshToken; }
  uint64_t TokenExpire() const { return tokenExpire; }

  // A login the server granted: the pair and its expiry are kept, stored, and the status is LOGIN.
  void SetLoginToken(const std::string& newToken, const std::string& newRefreshToken, uint64_t expire);
  // Raised once a granted login is kept.
  engine::Event<> OnLoginTokenSet;
  // The server says the token expired (16) / the refresh token expired (17).
  void OnTokenExpire();
  void OnRefreshTokenExpire();
  void Clear();

  using LoginCallback = std::function<void(bool success)>;
  // Logs in and answers on a later frame, never inside this call. Without a network the answer is a
  // failure at once (next frame): nothing waits for a server that cannot be reached. The login
  // methods (token, device id, social) have no implementation here: a handler set here answers for them,
  // and with none a login with a network fails too.
  void Login(LoginCallback callback, std::function<void()> cancelCallback = nullptr);
  using LoginHandler = std::function<void(LoginCallback done)>;
  void SetLoginHandler(LoginHandler handler) { loginHandler_ = std::move(handler); }
  std::string LastErrorMessage;
  // Social binding: there is no social sign-in, so a bind fails (next frame).
  void BindFacebook(LoginCallback callback);
  void BindApple(LoginCallback callback);
  bool HasBindFacebook() const { return false; }
  bool HasBindApple() const { return false; }

 private:
  std::string ReadStored(const char* key);
  void WriteStored(const char* key, const std::string& value);

  LoginStatus loginStatus = LoginStatus::LOGOUT;
  std::string token;
  std::string refreshToken;
  uint64_t tokenExpire = kNoExpiry;
  LoginHandler loginHandler_;
  bool inited_ = false;
};

}  // namespace QuenlowSDK::Account
