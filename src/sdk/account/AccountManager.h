// The account's login state, as far as the save data and the start-up need it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/Manager.h"

namespace QuenlowSDK::Account {

enum class LoginStatus : int32_t { NOT_LOGIN = 0, LOGIN = 1, TOKEN_EXPIRED = 2 };

class AccountManager : public Framework::Manager<AccountManager> {
 public:
  // Start-up's call; the manager is ready once made (it keeps no stored login of its own).
  void Init() { inited_ = true; }
  bool Inited() const { return inited_; }
  bool HasLogin() const { return loginStatus == LoginStatus::LOGIN; }
  LoginStatus GetLoginStatus() const { return loginStatus; }
  void SetLoginStatus(LoginStatus status) { loginStatus = status; }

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
  LoginStatus loginStatus = LoginStatus::NOT_LOGIN;
  LoginHandler loginHandler_;
  bool inited_ = false;
};

}  // namespace QuenlowSDK::Account
