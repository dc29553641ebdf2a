// Parsing and loading the triple-match user-group configuration.
#include "config/hub/TMatchLevelConfigManager.h"

#include <algorithm>

const std::vector<std::string>& TMatchLevelConfigManager::SubModules() const {
  static const std::vector<std::string> names = {"Mapping", "Store", "Recharge", "ReviveMapping"};
  return names;
}

bool TMatchLevelConfigManager::CheckTable(const nlohmann::json& table) const {
  for (const char* key : {"mapping", "store", "recharge", "revivemapping"})
    if (!table.contains(key)) return false;
  return true;
}

bool TMatchLevelConfigManager::TryParseJsonData(const std::string& configJson, Staged& out) const {
  Staged staged;
  bool ok = ParseTable(configJson, [&](const nlohmann::json& t) {
    staged.mapping = Quenlow::Config::BindTable<Mapping>(t["mapping"]);
    staged.store = Quenlow::Config::BindTable<Store>(t["store"]);
    staged.recharge = Quenlow::Config::BindTable<Recharge>(t["recharge"]);
    staged.revive = Quenlow::Config::BindTable<ReviveMapping>(t["revivemapping"]);
  });
  if (ok) out = std::move(staged);
  return ok;
}

void TMatchLevelConfigManager::InitConfig(const std::optional<::MetaData>& metaData,
                                          const std::optional<std::string>& jsonData) {
  Staged staged;
  InitConfigCommon(
      metaData, jsonData, kAssetName, [&](const std::string& text) { return TryParseJsonData(text, staged); },
      [&](bool local) {
        MappingList = std::move(staged.mapping);
        StoreList = std::move(staged.store);
        RechargeList = std::move(staged.recharge);
        ReviveMappingList = std::move(staged.revive);
        // Of the local rows only the mapping carries a user group.
        if (local) {
          int32_t group = MetaData->GroupId;
          std::erase_if(MappingList, [group](const Mapping& m) { return m.UserGroup != group; });
        }
      });
}

bool TMatchLevelConfigManager::HasGroup(int32_t groupId) {
  if (RulesList.empty()) {
    auto text = LoadAssetText(kAssetName);
    if (!text || text->empty()) {
      ConfigHubUtil::E(std::string("Load Configs/UserGroup/") + kAssetName + " error!");
      return false;
    }
    try {
      auto table = nlohmann::json::parse(*text);
      if (table.contains("rules")) RulesList = Quenlow::Config::BindTable<Rules>(table["rules"]);
    } catch (const std::exception& e) {
      ConfigHubUtil::E(std::string("Error when parse json:") + e.what());
      return false;
    }
  }
  return std::any_of(RulesList.begin(), RulesList.end(), [groupId](const Rules& r) { return r.GroupId == groupId; });
}
