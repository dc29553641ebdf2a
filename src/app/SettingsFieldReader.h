// Reads the fields of a build settings asset one by one: a missing field keeps its default, a field of the
// wrong type keeps it too after one error line naming the field and the asset.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "sdk/util/DebugUtil.h"

class SettingsFieldReader {
 public:
  // Settings that are not a JSON object give every field its default, after one error line.
  SettingsFieldReader(const nlohmann::json& data, const std::string& file) : data_(data), file_(file) {
    if (!data_.is_object())
      QuenlowSDK::DebugUtil::LogError("{0}: the settings must be a JSON object; the defaults are used", file_);
  }

  // The line names the field and what it must be, never the value: some fields are secrets.
  template <typename T>
  void Read(const char* name, T& out, const char* what) {
    if (!data_.is_object()) return;
    auto it = data_.find(name);
    if (it == data_.end() || it->is_null()) return;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, int32_t>)
      ok = it->is_number_integer() && it->template get<int64_t>() >= INT32_MIN && it->template get<int64_t>() <= INT32_MAX;
    else ok = it->is_string();
    if (!ok) {
      QuenlowSDK::DebugUtil::LogError("{0}: \"{1}\" must be {2}; its default is used", file_, name, what);
      return;
    }
    out = it->template get<T>();
  }

 private:
  const nlohmann::json& data_;
  const std::string& file_;
};
