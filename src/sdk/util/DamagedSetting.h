// Moving a stored value that cannot be read aside to a backup key, with a report that does not quote it.
#pragma once
#include <string>

namespace QuenlowSDK {

// How many copies of damaged values one key keeps: the newest ones, the oldest dropped first.
constexpr int kDamagedCopiesKept = 3;

// Keeps `raw` under key + ".damaged" (then ".damaged.1", ".damaged.2"), unsaved; a value already kept is not
// kept twice, and past kDamagedCopiesKept the oldest copy goes. Returns the key that holds it.
std::string KeepDamagedCopy(const std::string& key, const std::string& raw);

// Keeps the value of `key` as a damaged copy (see KeepDamagedCopy), deletes `key`, saves the
// store and logs an error naming the key, the reason, the size and what happens next. Returns the backup key.
std::string MoveAsideDamagedSetting(const std::string& key, const std::string& why, const std::string& consequence);

}  // namespace QuenlowSDK
