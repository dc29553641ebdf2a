// Account start.
#include "app/AccountSubSystem.h"

#include "sdk/account/AccountManager.h"
#include "services/LocalizationManager.h"

// The account manager (its first use restores the saved login), then the interface language.
void AccountSubSystem::Init() {
  QuenlowSDK::Account::AccountManager::Instance()->Init();
  LocalizationManager::Instance()->MatchLanguage();
}
