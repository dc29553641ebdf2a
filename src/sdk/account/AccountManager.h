// The account's login state, as far as the save data needs it (the login flows come with the account issue).
#pragma once
#include <cstdint>

#include "framework/core/Manager.h"

namespace QuenlowSDK::Account {

enum class LoginStatus : int32_t { NOT_LOGIN = 0, LOGIN = 1, TOKEN_EXPIRED = 2 };

class AccountManager : public Framework::Manager<AccountManager> {
 public:
  bool HasLogin() const { return loginStatus == LoginStatus::LOGIN; }
  LoginStatus GetLoginStatus() const { return loginStatus; }
  void SetLoginStatus(LoginStatus status) { loginStatus = status; }

 private:
  LoginStatus loginStatus = LoginStatus::NOT_LOGIN;
};

}  // namespace QuenlowSDK::Account
