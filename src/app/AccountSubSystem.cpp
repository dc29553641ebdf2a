// Account start.
#include "app/AccountSubSystem.h"

#include "sdk/account/AccountManager.h"

// Creates the account manager in its place of the start-up order; no stored account state or language
// choice is read here.
void AccountSubSystem::Init() { QuenlowSDK::Account::AccountManager::Instance(); }
