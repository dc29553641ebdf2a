// A player logged in on the game test server by device id: the API client pointed at the server, the
// account's hooks given its secret until Restore, and the login answered.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "sdk/account/AccountManager.h"
#include "storage/CommonRecord.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"

namespace engine::testing {

class ServerLogin {
 public:
  using AccountManager = QuenlowSDK::Account::AccountManager;
  // `frame` runs one frame of the test; true once the server answered the login with success.
  bool LogIn(GameServer& server, const std::function<void()>& frame) {
    if (!set_) saved_ = AccountManager::GetHooks();
    set_ = true;
    auto hooks = saved_;
    hooks.apiServerSecret = [secret = server.secret()] { return secret; };
    AccountManager::SetHooks(hooks);
    ConnectApiTo(server.Url(), server.secret());
    AccountManager::Instance()->InitImmediately();
    AccountManager::Instance()->Init();
    auto answer = std::make_shared<std::optional<bool>>();
    AccountManager::Instance()->Login([answer](bool ok) { *answer = ok; });
    if (!RunUntil([answer] { return answer->has_value(); }, frame) || !**answer) return false;
    playerId = std::to_string(QuenlowSDK::CommonRecord()->PlayerId());
    return true;
  }
  void Restore() {
    if (set_) AccountManager::SetHooks(saved_);
    set_ = false;
  }

  std::string playerId;

 private:
  QuenlowSDK::Account::AccountHooks saved_;
  bool set_ = false;
};

}  // namespace engine::testing
