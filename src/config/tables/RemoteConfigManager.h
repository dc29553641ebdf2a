// Managers of the server-configuration scheme: every table from a live activity's configuration text,
// with a packaged copy as fallback, replaced all together or not at all.
#pragma once
#include <any>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/tables/ConfigTableLoader.h"
#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"

namespace Quenlow::Config {

// Derived lists its tables once, in load order:
//   template <typename F> void ForEachTable(F&& f) { f("base", BaseList); f("rewards", RewardsList); }
// and names its packaged copy with PackagedPath() (none for a manager without one).
template <typename Derived>
class RemoteConfigManager : public Framework::Manager<Derived> {
 public:
  // True when the last InitConfig took the tables from the given text.
  bool ConfigFromRemote = false;

  // Loads every table from the activity's configuration text, else from the packaged copy.
  // A text that fails to parse or bind throws the JSON reader's error and changes no list.
  void InitConfig(const std::string& configJson) {
    ConfigFromRemote = true;
    nlohmann::json table;
    bool useGiven = false;
    if (!configJson.empty()) {
      table = engine::ParseJsonText(configJson);
      useGiven = table.is_object() && CheckTable(table);
    }
    if (!useGiven) {
      auto path = self().PackagedPath();
      if (!path) {
        ConfigFromRemote = false;
        return;
      }
      auto asset = LoadTableAsset(*path);
      if (!asset) return;
      table = engine::ParseJsonText(asset->text);
      if (!table.is_object())
        throw nlohmann::json::type_error::create(302, "the packaged tables of " + *path + " are not an object",
                                                 &table);
      ConfigFromRemote = false;
    }
    Replace(table);
  }

  // True when the object holds a member for every table key.
  bool CheckTable(const nlohmann::json& table) {
    if (!table.is_object()) return false;
    bool all = true;
    self().ForEachTable([&](const char* key, auto&) { all = all && table.contains(key); });
    return all;
  }

  std::optional<std::string> PackagedPath() const { return std::nullopt; }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }

  // Binds every table into new lists first, so a failure part-way leaves the old ones whole.
  void Replace(const nlohmann::json& table) {
    std::vector<std::any> fresh;
    self().ForEachTable([&](const char* key, auto& list) {
      using List = std::decay_t<decltype(list)>;
      auto member = table.find(key);
      fresh.emplace_back(member == table.end() ? List{} : BindTable<typename List::value_type>(*member));
    });
    size_t i = 0;
    self().ForEachTable([&](const char*, auto& list) {
      using List = std::decay_t<decltype(list)>;
      list = std::move(std::any_cast<List&>(fresh[i++]));
    });
  }
};

}  // namespace Quenlow::Config
