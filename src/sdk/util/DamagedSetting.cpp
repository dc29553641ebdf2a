// Damaged stored values are kept, never overwritten.
#include "sdk/util/DamagedSetting.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace QuenlowSDK {

std::string MoveAsideDamagedSetting(const std::string& key, const std::string& why, const std::string& consequence) {
  std::string raw = engine::Prefs::GetString(key);
  std::string backup = key + ".damaged";
  for (int n = 1; engine::Prefs::HasKey(backup); ++n) backup = key + ".damaged." + std::to_string(n);
  engine::Prefs::SetString(backup, raw);
  engine::Prefs::DeleteKey(key);
  engine::Prefs::Save();
  engine::Debug::LogError("stored \"" + key + "\" cannot be read (" + why + ", " + std::to_string(raw.size()) +
                          " bytes); kept as \"" + backup + "\"; " + consequence);
  return backup;
}

}  // namespace QuenlowSDK
