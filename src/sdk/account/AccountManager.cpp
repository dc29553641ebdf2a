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
