// Account login: the answer always comes on a later frame, through the framework's routine runner.
#include "sdk/account/AccountManager.h"

#include <memory>

#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsTween.h"
#include "network/APIManager.h"

namespace QuenlowSDK::Account {

void AccountManager::Login(LoginCallback callback, std::function<void()> cancelCallback) {
  (void)cancelCallback;
  auto answer = [this, callback](bool success) {
    loginStatus = success ? LoginStatus::LOGIN : LoginStatus::NOT_LOGIN;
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

}  // namespace QuenlowSDK::Account
