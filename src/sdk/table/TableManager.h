// The SDK's design tables: a table of rows is the JSON text resource named after its row type, in the table
// folder ("configs/home" after the SDK's start-up). A row type reads itself through nlohmann's from_json.
#pragma once
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "framework/core/Manager.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Table {

class TableManager : public Framework::Manager<TableManager> {
 public:
  template <typename T>
  struct WrapperList {
    std::vector<T> v;
  };

  void InitLocation(const std::string& path);
  const std::string& TableLocation() const { return _tableLocation; }
  const std::string& TestConfigPath() const { return _testConfigPath; }

  template <typename T>
  std::vector<T> GetTable() {
    return GetTable<T>(_tableLocation);
  }
  // An empty table when the resource is missing or malformed (one line naming it).
  template <typename T>
  std::vector<T> GetTable(const std::string& tableLocation) {
    std::string name = TableName(typeid(T));
    std::string path = tableLocation.empty() ? name : tableLocation + "/" + name;
    auto text = Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(path);
    if (!text) return {};
    return DeSerialize<T>(text->text, path);
  }
  // The first row whose GetID() is `index`.
  template <typename T>
  std::optional<T> GetTableByID(int32_t index) {
    for (auto& row : GetTable<T>())
      if (row.GetID() == index) return row;
    return std::nullopt;
  }

  // A bare JSON array of rows, or an object whose member "v" is one. Anything else (not JSON, another
  // shape, a row that does not read) is one line naming `where` and an empty table.
  template <typename T>
  static std::vector<T> DeSerialize(const std::string& json, const std::string& where = "table") {
    std::string why;
    const nlohmann::json* rows = nullptr;
    nlohmann::json parsed;
    try {
      parsed = nlohmann::json::parse(json);
      if (parsed.is_array())
        rows = &parsed;
      else if (parsed.is_object() && parsed.contains("v") && parsed["v"].is_array())
        rows = &parsed["v"];
      else
        why = "neither an array of rows nor {\"v\": [rows]}";
      if (rows) {
        std::vector<T> out;
        out.reserve(rows->size());
        for (const auto& row : *rows) out.push_back(row.template get<T>());
        return out;
      }
    } catch (const nlohmann::json::exception& e) {
      why = e.what();
    }
    DebugUtil::LogError("{0}: {1}; the table is empty", where, why);
    return {};
  }

  // The resource name of a row type: its full type name in lower case, every "table" taken out.
  static std::string TableName(const std::type_info& type);

 private:
  std::string _tableLocation;
  std::string _testConfigPath;
};

}  // namespace QuenlowSDK::Table
