// JSON writing, the in-place fill and Clear of save records, derived from their SAVE_FIELDS lists.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/math/WholeNumber.h"
#include "storage/StorageBase.h"
#include "storage/StorageDictionary.h"
#include "storage/StorageList.h"

namespace QuenlowSDK::Storage::detail {

template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<StorageList<T>> : std::true_type {};
template <typename T>
struct IsDict : std::false_type {};
template <typename K, typename V>
struct IsDict<StorageDictionary<K, V>> : std::true_type {};
template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <typename T>
constexpr bool IsRecord = std::is_base_of_v<StorageBase, T>;

// A single-precision value as the shortest text that reads back the same float.
inline double FloatForJson(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

template <typename T>
void WriteValue(const T& v, nlohmann::ordered_json& out, bool nulls);

template <typename K>
std::string KeyText(const K& key) {
  if constexpr (std::is_same_v<K, std::string>)
    return key;
  else
    return std::to_string(key);
}

template <typename T>
void WriteValue(const T& v, nlohmann::ordered_json& out, bool nulls) {
  if constexpr (std::is_same_v<T, float>) {
    out = FloatForJson(v);
  } else if constexpr (std::is_same_v<T, NullableString>) {
    if (v)
      out = *v;
    else
      out = nullptr;
  } else if constexpr (IsRecord<T>) {
    v.WriteJson(out, nulls);
  } else if constexpr (IsShared<T>::value) {
    if (v)
      v->WriteJson(out, nulls);
    else
      out = nullptr;
  } else if constexpr (IsList<T>::value) {
    out = nlohmann::ordered_json::array();
    auto& arr = out.template get_ref<nlohmann::ordered_json::array_t&>();
    arr.reserve(v.Raw().size());
    for (auto& item : v.Raw()) {
      arr.emplace_back();
      WriteValue(item, arr.back(), nulls);
    }
  } else if constexpr (IsDict<T>::value) {
    out = nlohmann::ordered_json::object();
    auto& obj = out.template get_ref<nlohmann::ordered_json::object_t&>();
    obj.reserve(v.Raw().size());
    for (auto& [key, value] : v.Raw()) {
      obj.emplace_back(KeyText(key), nlohmann::ordered_json());
      WriteValue(value, obj.back().second, nulls);
    }
  } else {
    out = v;
  }
}

template <typename R>
void WriteFields(const R& record, nlohmann::ordered_json& out, bool nulls) {
  out = nlohmann::ordered_json::object();
  auto& obj = out.template get_ref<nlohmann::ordered_json::object_t&>();
  Reflection::ForEachField(record, [&](const auto& field, const auto& value) {
    using V = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<V, NullableString>) {
      if (!value && !nulls) return;
    }
    obj.emplace_back(field.name, nlohmann::ordered_json());
    WriteValue(value, obj.back().second, nulls);
  });
}

[[noreturn]] inline void Mismatch(const std::string& where, const char* expected) {
  throw StorageFormatError("save member '" + where + "' is not " + expected);
}

template <typename I>
I ReadInteger(const nlohmann::json& j, const std::string& where) {
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Mismatch(where, "in range");
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    auto s = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (s < 0) Mismatch(where, "in range");
      return static_cast<I>(s);
    } else {
      if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) Mismatch(where, "in range");
      return static_cast<I>(s);
    }
  }
  if (j.is_number_float()) {
    // A whole number written with a fraction part (5.0) still reads; the range is checked before the cast.
    auto v = engine::WholeNumber<I>(j.get<double>());
    if (!v) Mismatch(where, "an integer");
    return *v;
  }
  Mismatch(where, "a number");
}

template <typename K>
K ReadKey(const std::string& text, const std::string& where) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else {
    K key{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), key);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) Mismatch(where + "." + text, "an integer key");
    return key;
  }
}

// Reads a non-null JSON value into v (records and collections in place).
template <typename T>
void ReadValue(const nlohmann::json& j, T& v, const std::string& where) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) Mismatch(where, "a boolean");
    v = j.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    v = ReadInteger<T>(j, where);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) Mismatch(where, "a number");
    v = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_same_v<T, NullableString> || std::is_same_v<T, std::string>) {
    if (!j.is_string()) Mismatch(where, "a string");
    v = j.get_ref<const std::string&>();
  } else if constexpr (IsRecord<T>) {
    if (!j.is_object()) Mismatch(where, "an object");
    v.FillJson(j);
  } else if constexpr (IsShared<T>::value) {
    auto fresh = std::make_shared<typename T::element_type>();
    ReadValue(j, *fresh, where);
    v = std::move(fresh);
  } else if constexpr (IsList<T>::value) {
    if (!j.is_array()) Mismatch(where, "an array");
    auto& raw = v.Raw();
    for (auto& item : j) {
      if (item.is_null()) continue;
      typename T::value_type value{};
      ReadValue(item, value, where + "[]");
      raw.push_back(std::move(value));
    }
  } else if constexpr (IsDict<T>::value) {
    if (!j.is_object()) Mismatch(where, "an object");
    auto& raw = v.Raw();
    for (auto& [keyText, item] : j.items()) {
      if (item.is_null()) continue;
      auto key = ReadKey<typename T::key_type>(keyText, where);
      typename T::mapped_type value{};
      ReadValue(item, value, where + "." + keyText);
      raw.insert_or_assign(std::move(key), std::move(value));
    }
  } else {
    static_assert(sizeof(T) == 0, "field type not supported by save records");
  }
}

template <typename R>
void FillFields(R& record, const nlohmann::json& in) {
  if (!in.is_object()) Mismatch(R::kClassName, "an object");
  Reflection::ForEachField(record, [&](const auto& field, auto& value) {
    auto it = in.find(field.name);
    if (it == in.end() || it->is_null()) return;
    ReadValue(*it, value, field.name);
  });
}

template <typename R>
void ClearFields(R& record) {
  Reflection::ForEachField(record, [&](const auto& field, auto& value) {
    using Meta = typename std::remove_cvref_t<decltype(field)>::meta_type;
    using V = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<Meta, WriteStyle::Nested>) {
      value.Clear();
    } else if constexpr (std::is_same_v<Meta, WriteStyle::Hidden>) {
      value = V{};
    } else if constexpr (std::is_same_v<V, NullableString>) {
      WriteStyle::Write<Meta>(value, NullableString(std::string()));
    } else {
      WriteStyle::Write<Meta>(value, V{});
    }
  });
}

}  // namespace QuenlowSDK::Storage::detail
