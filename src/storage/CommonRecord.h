// The common profile record when the save data holds one, for services that must work without it.
#pragma once
#include <optional>
#include <string>

#include "storage/records/StorageCommon.h"

namespace QuenlowSDK {

// Null while the storage manager is not initialised or has no common profile record.
Storage::StorageCommon* CommonRecord();

// The text of a save field that may be unset.
inline const std::string& Text(const std::optional<std::string>& value) {
  static const std::string empty;
  return value ? *value : empty;
}

}  // namespace QuenlowSDK
