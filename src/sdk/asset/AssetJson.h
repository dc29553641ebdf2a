// JSON of the asset records from their declared field lists: every member written in declaration order (absent
// values as null); reading takes members in any order, leaves missing and null ones at their defaults, ignores
// unknown ones and refuses a member of the wrong kind by throwing AssetJsonError with its path.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>
#include <tsl/ordered_map.h>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "framework/utils/Reflection.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset::AssetJson {

using Json = nlohmann::ordered_json;

struct AssetJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename T>
struct IsMap<tsl::ordered_map<std::string, T>> : std::true_type {};
template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <typename T>
Json Write(const T& value) {
  if constexpr (IsOptional<T>::value) {
    return value ? Write(*value) : Json(nullptr);
  } else if constexpr (IsShared<T>::value) {
    return value ? Write(*value) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json out = Json::array();
    for (const auto& v : value) out.push_back(Write(v));
    return out;
  } else if constexpr (IsMap<T>::value) {
    Json out = Json::object();
    for (const auto& [k, v] : value) out[k] = Write(v);
    return out;
  } else if constexpr (Reflection::Reflected<T>) {
    Json out = Json::object();
    Reflection::ForEachField(const_cast<T&>(value), [&](const auto& field, const auto& v) { out[field.name] = Write(v); });
    return out;
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else {
    return Json(value);
  }
}

[[noreturn]] inline void Refuse(const std::string& where, const char* what) {
  throw AssetJsonError(where + " is not " + what);
}

template <typename T>
void Read(const Json& j, T& out, const std::string& where) {
  if (j.is_null()) return;  // a default
  if constexpr (IsOptional<T>::value) {
    typename T::value_type v{};
    Read(j, v, where);
    out = std::move(v);
  } else if constexpr (IsShared<T>::value) {
    auto v = std::make_shared<typename T::element_type>();
    Read(j, *v, where);
    out = std::move(v);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) Refuse(where, "an array");
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type v{};
      Read(j[i], v, where + "[" + std::to_string(i) + "]");
      out.push_back(std::move(v));
    }
  } else if constexpr (IsMap<T>::value) {
    if (!j.is_object()) Refuse(where, "an object");
    out.clear();
    for (const auto& [k, v] : j.items()) {
      typename T::mapped_type item{};
      Read(v, item, where + "." + k);
      out[k] = std::move(item);
    }
  } else if constexpr (Reflection::Reflected<T>) {
    if (!j.is_object()) Refuse(where, "an object");
    Reflection::ForEachField(out, [&](const auto& field, auto& v) {
      if (auto it = j.find(field.name); it != j.end()) Read(*it, v, where + "." + field.name);
    });
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) Refuse(where, "a text");
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) Refuse(where, "true or false");
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
    using N = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    if (!j.is_number_integer()) Refuse(where, "a whole number");
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<N>::max())
                                       : (j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<N>::min()) &&
                                          (j.get<int64_t>() < 0 || static_cast<uint64_t>(j.get<int64_t>()) <=
                                                                       static_cast<uint64_t>(std::numeric_limits<N>::max())));
    if (!fits) Refuse(where, "a whole number in range");
    out = static_cast<T>(j.get<int64_t>());
  } else {
    static_assert(sizeof(T) == 0, "no JSON form for this type");
  }
}

// The whole text as one record; none with one line naming `where` and what is wrong.
template <typename T>
std::optional<T> Parse(std::string_view text, const std::string& where, std::string* why = nullptr) {
  std::string error;
  // Nothing deeper than the engine's limit is parsed: it would be read as an empty record with no line.
  if (auto at = engine::JsonTooDeepAt(text)) {
    error = where + ": nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels at byte " + std::to_string(*at);
    if (why) *why = error;
    return std::nullopt;
  }
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = where + ": not a JSON object";
  } else {
    try {
      T out{};
      Read(doc, out, where);
      return out;
    } catch (const AssetJsonError& e) {
      error = e.what();
    }
  }
  if (why) *why = error;
  return std::nullopt;
}

// The text as a record, or none after one error line.
template <typename T>
std::optional<T> ParseLogged(std::string_view text, const std::string& where) {
  std::string why;
  auto out = Parse<T>(text, where, &why);
  if (!out) DebugUtil::LogError("settings refused: " + why);
  return out;
}

// A settings asset of the built-in resources as a record; a missing or unreadable one gives the defaults,
// after one line.
template <typename T>
std::shared_ptr<T> LoadSettings(const char* path) {
  auto asset = engine::Resources::Load<engine::SettingsAsset>(path);
  std::optional<T> out;
  if (!asset) DebugUtil::LogError("{0}: missing; the defaults are used", path);
  else out = ParseLogged<T>(asset->data.dump(), path);
  return std::make_shared<T>(out ? std::move(*out) : T{});
}

}  // namespace QuenlowSDK::Asset::AssetJson
