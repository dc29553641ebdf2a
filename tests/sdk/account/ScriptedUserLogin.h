// A scripted sign-in service in the plug-in frame's place: each sign-in or renewal answers as the test
// scripted it (a token, a cancel, an error), at once or held until the test lets it through.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/plugins/Constants.h"
#include "sdk/plugins/IUserLogin.h"
#include "sdk/plugins/SDK.h"

namespace account_testing {

// The helpers below fill this by position: code, error, token. Token("x") becomes {0, "", "x"}, so
// these three must stay first and in this order.
struct Scripted {
  int32_t code = 0;  // 0 success, 3 cancel, 8 an error of the provider
  std::string error{};
  std::optional<std::string> token{};
  bool late = false;  // held until Release()
  std::string identityToken{}, authorizationCode{};  // Apple's
};

inline Scripted Token(std::string t) { return {0, "", std::move(t)}; }
inline Scripted Cancel() { return {3, "user canceled", std::nullopt}; }
inline Scripted Failure(std::string e) { return {8, std::move(e), std::nullopt}; }
// Works on its own copy, so it can wrap any of the other helpers, as in Late(Token("t")).
inline Scripted Late(Scripted s) {
  s.late = true;
  return s;
}

class ScriptedUserLogin : public Pluvex::IUserLogin {
 public:
  // Facebook's service, or with `apple` the Apple one, each answering through its dispatcher.
  static std::shared_ptr<ScriptedUserLogin> Install(bool apple = false) {
    auto service = std::make_shared<ScriptedUserLogin>();
    service->apple_ = apple;
    auto* sdk = Pluvex::SDK::GetInstance();
    auto& dispatcher = apple ? sdk->AppleLoginDispatcher : sdk->loginDispatcher;
    // An existing dispatcher is kept, so whatever is registered on it still receives the answers.
    // The service, in contrast, is replaced on each call.
    if (!dispatcher) dispatcher = std::make_shared<Pluvex::UserLoginDispatcher>();
    (apple ? sdk->AppleLoginService : sdk->loginService) = service;
    return service;
  }

  void Initialize() override {}
  void DisposePlugin(const std::string&) override {}
  std::shared_ptr<Pluvex::PluginStructs::UserInfo> GetUserInfo() override { return user; }
  int32_t GetUserLoginStatus() override { return user ? user->status : 3; }
  void Login(const std::vector<int32_t>& permissions) override {
    // Recorded before the answer, so a callback running inside this call already sees the request.
    asked.push_back(permissions);
    Respond(false);
  }
  void ReauthToken(const std::vector<int32_t>&) override {
    // Renewals are only counted; asked holds sign-ins alone.
    ++reauths;
    Respond(true);
  }
  bool CheckLoggedIn() override { return signedIn && user; }
  void RefreshUserInfo() override {}
  void ChangePermission(const std::vector<int32_t>&) override {}
  void Logout() override {
    ++logouts;
    // User and flag are cleared before the dispatcher is told, so a callback run from it finds the
    // service signed out. Held answers are not dropped: releasing one afterwards signs in again.
    user.reset();
    signedIn = false;
    Dispatcher()->ProcessLogoutOver(Name(), nullptr, Pluvex::PluginStructs::SDKError());
  }
  void LogAdEvent(int32_t, int32_t) override {}
  void LogPurchaseEvent(double, const std::string&, const std::string&) override {}

  // Lets the held answers through, oldest first.
  void Release() {
    // Moved out first because an answer may cause a new late request. That one goes into the
    // emptied list and waits for the next Release instead of disturbing this loop.
    auto now = std::move(held);
    held.clear();
    for (auto& answer : now) answer();
  }

  std::deque<Scripted> answers;
  std::vector<std::vector<int32_t>> asked;
  std::vector<std::function<void()>> held;
  int reauths = 0, logouts = 0;
  bool signedIn = false;
  std::shared_ptr<Pluvex::PluginStructs::UserInfo> user;

 private:
  std::string Name() const { return apple_ ? "Apple" : "FaceBook"; }
  Pluvex::UserLoginDispatcher* Dispatcher() const {
    auto* sdk = Pluvex::SDK::GetInstance();
    return (apple_ ? sdk->AppleLoginDispatcher : sdk->loginDispatcher).get();
  }
  void Respond(bool reauth) {
    Scripted s = answers.empty() ? Failure("no scripted answer") : answers.front();
    // Taken off before the answer runs, so a request made from inside the callback gets the next
    // scripted answer, not the same one again.
    if (!answers.empty()) answers.pop_front();
    auto answer = [this, s, reauth] {
      // Only a success changes the state. After a cancel or an error the dispatcher is handed
      // whatever user was there before, possibly none, together with the error.
      if (s.code == 0) {
        user = std::make_shared<Pluvex::PluginStructs::UserInfo>();
        user->userId = apple_ ? "apple-user" : "fb-user";
        user->userToken = s.token.value_or("");
        user->status = 2;
        user->appleIdentityToken = s.identityToken;
        user->appleAuthorizationCode = s.authorizationCode;
        signedIn = true;
      }
      // The second number is -1 only for code 8; a cancel, code 3, carries 0 there.
      Pluvex::PluginStructs::SDKError error(s.code, s.code == 8 ? -1 : 0, s.error);
      if (reauth) Dispatcher()->ProcessReauthAccessTokenOver(Name(), user, error);
      else Dispatcher()->ProcessLoginOver(Name(), user, error);
    };
    if (s.late) held.push_back(answer);
    else answer();
  }
  bool apple_ = false;
};

}  // namespace account_testing
