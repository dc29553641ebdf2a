// Moving a stored value that cannot be read aside to a backup key, with a report that does not quote it.
#pragma once
#include <string>

namespace QuenlowSDK {

// Keeps the value of `key` under key + ".damaged" (then ".damaged.1", ...), deletes `key`, saves the
// store and logs an error naming the key, the reason, the size and what happens next. Returns the backup key.
std::string MoveAsideDamagedSetting(const std::string& key, const std::string& why, const std::string& consequence);

}  // namespace QuenlowSDK
