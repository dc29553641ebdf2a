// Reading configuration rows from JSON by their declared fields, member names matched without regard to case.
#pragma once
#include <cctype>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utils/Reflection.h"

// A row lists its fields once: CONFIG_ROW_FIELDS(Row, Id, UserGroup, ...).
#define CONFIG_ROW_FIELD(T, f) ::Reflection::MakeField<::Reflection::NoMeta>(#f, &T::f)
#define CONFIG_ROW_FIELDS(T, ...) \
  static auto ReflectFields() { return std::make_tuple(HV_FOR_EACH_LIST(CONFIG_ROW_FIELD, T, __VA_ARGS__)); }

namespace ConfigRows {

inline bool SameName(const std::string& a, const char* b) {
  size_t n = a.size();
  if (std::char_traits<char>::length(b) != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

template <typename V>
void Read(const nlohmann::json& j, V& out) {
  if constexpr (std::is_same_v<V, bool>) {
    out = j.is_boolean() ? j.get<bool>() : j.get<int64_t>() != 0;
  } else if constexpr (std::is_arithmetic_v<V>) {
    out = j.get<V>();
  } else if constexpr (std::is_same_v<V, std::string>) {
    out = j.is_string() ? j.get<std::string>() : j.dump();
  } else {
    out.clear();
    for (auto& e : j) {
      typename V::value_type v{};
      Read(e, v);
      out.push_back(std::move(v));
    }
  }
}

// Throws nlohmann::json exceptions for a row that is not an object or a value of the wrong kind.
template <typename Row>
Row ReadRow(const nlohmann::json& object) {
  if (!object.is_object()) throw std::runtime_error("row is not an object");
  Row row{};
  Reflection::ForEachField(row, [&](const auto& field, auto& value) {
    for (auto it = object.begin(); it != object.end(); ++it)
      if (SameName(it.key(), field.name)) {
        if (!it.value().is_null()) Read(it.value(), value);
        break;
      }
  });
  return row;
}

template <typename Row>
std::vector<Row> ReadRows(const nlohmann::json& array) {
  if (!array.is_array()) throw std::runtime_error("sub-module is not a list");
  std::vector<Row> rows;
  for (auto& o : array) rows.push_back(ReadRow<Row>(o));
  return rows;
}

}  // namespace ConfigRows
