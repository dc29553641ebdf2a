// The account's stored values as the settings store hands them back at start-up: the login token's expiry and
// the mark of an account switch still to finish (the other player's login, without its tokens). Read, or
// refused in one line, without a fault.
#include "FuzzSupport.h"

#include "engine/platform/Prefs.h"
#include "sdk/account/AccountManager.h"

using QuenlowSDK::Account::AccountManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string text(fuzzing::Text(data, size));
  const size_t cut = text.find('\0');
  engine::Prefs::DeleteAll();
  engine::Prefs::SetString(AccountManager::kSwitchPendingKey, text.substr(0, cut));
  if (cut != std::string::npos) engine::Prefs::SetString(AccountManager::kTokenExpireKey, text.substr(cut + 1));
  AccountManager::Instance()->InitImmediately();
  (void)AccountManager::Instance()->SwitchPending();
  return 0;
}
