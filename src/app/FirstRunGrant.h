// The starting wallet of a new install: diamonds, coins and energy from the global configuration, once.
#pragma once

namespace FirstRun {
// Grants once per install, and once again after each reset of a damaged save (stored-settings key "RunOnce",
// saved in one commit with the wallet), then asks for notification permission; true when it granted now.
// Without the global configuration nothing is granted or marked, so a later start grants.
bool Grant();
}  // namespace FirstRun
