// Account start.
#include "app/AccountSubSystem.h"

#include "sdk/account/AccountManager.h"

// The stored account state and the language choice come with the account flows and localisation.
void AccountSubSystem::Init() { QuenlowSDK::Account::AccountManager::Instance(); }
