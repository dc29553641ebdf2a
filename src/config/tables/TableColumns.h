// Design-table rows declare their columns once (TABLE_COLUMNS); JSON binding and writing derive from that list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "framework/utils/Reflection.h"

// Inside a row struct: TABLE_COLUMNS(Row, Id, Name, Colors);
// declares the columns with the project's field lists and gives VisitColumns(row, visit) calling
// visit("Id", row.Id), ... in declared order.
#define TABLE_COLUMNS(Row, ...)                                                                 \
  REFLECT_FIELDS(Row, __VA_ARGS__)                                                              \
  template <typename Self, typename Visit>                                                      \
  static void VisitColumns(Self& self, Visit&& visit) {                                         \
    ::Reflection::ForEachField(self, [&](const auto& field, auto& value) { visit(field.name, value); }); \
  }                                                                                             \
  static constexpr std::string_view kTableRowName = #Row

namespace Quenlow::Config {

// How JSON values fit the column types; a value of another kind throws nlohmann::json::type_error.
namespace detail {
void ReadColumn(const nlohmann::json& v, int32_t& out);
void ReadColumn(const nlohmann::json& v, int64_t& out);
void ReadColumn(const nlohmann::json& v, float& out);
void ReadColumn(const nlohmann::json& v, double& out);
void ReadColumn(const nlohmann::json& v, bool& out);
void ReadColumn(const nlohmann::json& v, std::string& out);
void ReadColumn(const nlohmann::json& v, std::vector<int32_t>& out);
void ReadColumn(const nlohmann::json& v, std::vector<std::string>& out);
std::string LowerAscii(std::string_view s);
// Inside a catch of a column's read: throws the same kind of error with the row type and member named
// ("ProbeRow.Count: ...").
[[noreturn]] void RethrowForColumn(std::string_view row, const std::string& member);

// One column of a row type: where it sits in the row and how a JSON value is read into it.
struct ColumnSlot {
  std::ptrdiff_t offset;
  void (*read)(const nlohmann::json& value, void* field);
};

template <typename F>
void ReadInto(const nlohmann::json& value, void* field) {
  ReadColumn(value, *static_cast<F*>(field));
}

// Column slots by lower-cased name, built once per row type from its declaration.
template <typename Row>
const std::unordered_map<std::string, ColumnSlot>& SlotsOf() {
  static const std::unordered_map<std::string, ColumnSlot> slots = [] {
    std::unordered_map<std::string, ColumnSlot> m;
    Row probe{};
    auto* base = reinterpret_cast<char*>(&probe);
    Row::VisitColumns(probe, [&](std::string_view name, auto& field) {
      using F = std::decay_t<decltype(field)>;
      // The first declaration of a name wins when two differ only by letter case.
      m.emplace(LowerAscii(name), ColumnSlot{reinterpret_cast<char*>(&field) - base, &ReadInto<F>});
    });
    return m;
  }();
  return slots;
}
}  // namespace detail

// Fills a row from a JSON object: members match columns without regard to letter case, unknown
// members are ignored, missing or null members keep the row's value. Throws for a non-object.
template <typename Row>
void BindRow(const nlohmann::json& object, Row& row) {
  if (!object.is_object())
    throw nlohmann::json::type_error::create(302, std::string("a row of ") + std::string(Row::kTableRowName) +
                                                      " must be an object, not " + object.type_name(),
                                             &object);
  const auto& slots = detail::SlotsOf<Row>();
  auto* base = reinterpret_cast<char*>(&row);
  std::string key;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it->is_null()) continue;
    key.assign(it.key());
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto slot = slots.find(key);
    if (slot == slots.end()) continue;
    try {
      slot->second.read(*it, base + slot->second.offset);
    } catch (const nlohmann::json::exception&) {
      detail::RethrowForColumn(Row::kTableRowName, it.key());
    }
  }
}

template <typename Row>
Row BindRow(const nlohmann::json& object) {
  Row row{};
  BindRow(object, row);
  return row;
}

// A whole table: a JSON array of row objects, in file order. Throws for a non-array.
template <typename Row>
std::vector<Row> BindTable(const nlohmann::json& array) {
  if (!array.is_array())
    throw nlohmann::json::type_error::create(302, std::string("the table of ") + std::string(Row::kTableRowName) +
                                                      " must be an array, not " + array.type_name(),
                                             &array);
  std::vector<Row> rows;
  rows.reserve(array.size());
  for (const auto& element : array) rows.push_back(BindRow<Row>(element));
  return rows;
}

// Array file: the whole text is one JSON array of rows. Throws nlohmann::json::parse_error for bad or too
// deeply nested text.
template <typename Row>
std::vector<Row> ParseArrayFile(std::string_view text) {
  return BindTable<Row>(engine::ParseJsonText(text));
}

// A row written with its column names as declared (nlohmann::ordered_json keeps them in that order).
template <typename Json = nlohmann::json, typename Row>
Json RowToJson(const Row& row) {
  Json out = Json::object();
  Row::VisitColumns(row, [&](std::string_view name, const auto& field) { out[std::string(name)] = field; });
  return out;
}

}  // namespace Quenlow::Config
