// Damaged stored values are kept aside, a few per key, never overwritten by another copy of the same key.
#include "sdk/util/DamagedSetting.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace QuenlowSDK {

std::string KeepDamagedCopy(const std::string& key, const std::string& raw) {
  auto slot = [&key](int n) { return key + ".damaged" + (n == 0 ? "" : "." + std::to_string(n)); };
  int used = 0;
  while (used < kDamagedCopiesKept && engine::Prefs::HasKey(slot(used))) {
    if (engine::Prefs::GetString(slot(used)) == raw) return slot(used);
    ++used;
  }
  if (used == kDamagedCopiesKept) {
    // Full: every copy moves one slot older and the oldest is dropped.
    for (int n = 1; n < kDamagedCopiesKept; ++n) engine::Prefs::SetString(slot(n - 1), engine::Prefs::GetString(slot(n)));
    used = kDamagedCopiesKept - 1;
  }
  engine::Prefs::SetString(slot(used), raw);
  return slot(used);
}

std::string MoveAsideDamagedSetting(const std::string& key, const std::string& why, const std::string& consequence) {
  std::string raw = engine::Prefs::GetString(key);
  std::string backup = KeepDamagedCopy(key, raw);
  engine::Prefs::DeleteKey(key);
  engine::Prefs::Save();
  engine::Debug::LogError("stored \"" + key + "\" cannot be read (" + why + ", " + std::to_string(raw.size()) +
                          " bytes); kept as \"" + backup + "\"; " + consequence);
  return backup;
}

}  // namespace QuenlowSDK
