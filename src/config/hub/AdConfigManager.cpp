// Parsing and loading the ad module.
#include "config/hub/AdConfigManager.h"

#include <algorithm>

#include "engine/assets/JsonText.h"

namespace Quenlow::ConfigHub::Ad {

namespace {
// Turns one ad document, served or packaged, into the typed row lists that AdConfigManager
// inherits from AdTables. InitConfig hands InitConfigCommon two callbacks: one parses a text into
// a staging AdTables, the other moves the staged lists into the manager and, for a local table,
// cuts the mapping rows down to the player's group. HasGroup stands apart from this path and reads
// the rules straight from the packaged asset.
const char* const kTableKeys[] = {"version", "mapping", "mailclaimreward", "global", "control",
                                  "rvad", "bonus", "adinterstitial", "adbanner", "removead",
                                  "rvshoplist", "rvshopchain", "activitycontrol"};
}

const std::vector<std::string>& AdConfigManager::SubModules() const {
  // Put in lower case, a name gives the key at the same position in kTableKeys: "RVAd" goes with
  // "rvad". Keep the two lists in step.
  static const std::vector<std::string> names = {"Version",  "Mapping",        "MailClaimReward", "Global",
                                                 "Control",  "RVAd",           "Bonus",           "AdInterstitial",
                                                 "AdBanner", "RemoveAd",       "RVshopList",      "RVshopChain",
                                                 "ActivityControl"};
  return names;
}

// Tests presence only: a key whose value is null or of the wrong type still passes here.
bool AdConfigManager::CheckTable(const nlohmann::json& table) const {
  if (!table.is_object()) return false;
  for (const char* key : kTableKeys)
    if (!table.contains(key)) return false;
  return true;
}

bool AdConfigManager::TryParseJsonData(const std::string& text, AdTables& out) const {
  // Read into a temporary so that a table failing half-way leaves the current lists whole.
  AdTables staged;
  bool ok = ParseTable(text, [&](const nlohmann::json& t) {
    using Quenlow::Config::BindTable;
    // The const operator[] of nlohmann::json must not be given a missing key, so these lines
    // depend on the keys that CheckTable looks for.
    staged.VersionList = BindTable<Version>(t["version"]);
    staged.MappingList = BindTable<Mapping>(t["mapping"]);
    staged.MailClaimRewardList = BindTable<MailClaimReward>(t["mailclaimreward"]);
    staged.GlobalList = BindTable<Global>(t["global"]);
    staged.ControlList = BindTable<Control>(t["control"]);
    staged.RVAdList = BindTable<RVAd>(t["rvad"]);
    staged.BonusList = BindTable<Bonus>(t["bonus"]);
    staged.AdInterstitialList = BindTable<AdInterstitial>(t["adinterstitial"]);
    staged.AdBannerList = BindTable<AdBanner>(t["adbanner"]);
    staged.RemoveAdList = BindTable<RemoveAd>(t["removead"]);
    staged.RVshopListList = BindTable<RVshopList>(t["rvshoplist"]);
    staged.RVshopChainList = BindTable<RVshopChain>(t["rvshopchain"]);
    staged.ActivityControlList = BindTable<ActivityControl>(t["activitycontrol"]);
  });
  // The single write to out, which may be the manager's own AdTables part when the one-argument
  // overload calls.
  if (ok) out = std::move(staged);
  return ok;
}

void AdConfigManager::InitConfig(const std::optional<::MetaData>& metaData,
                                 const std::optional<std::string>& jsonData) {
  // Both callbacks hold this by reference, so they must run before InitConfig returns.
  AdTables staged;
  InitConfigCommon(
      metaData, jsonData, kAssetName, [&](const std::string& text) { return TryParseJsonData(text, staged); },
      [&](bool local) {
        // The cast limits the assignment to the table lists; the base class state and RulesList
        // stay as they are.
        static_cast<AdTables&>(*this) = std::move(staged);
        // Of the row classes only the mapping carries a user group; served data is the group's already.
        if (local) {
          // MetaData is the inherited member, not the metaData parameter, which may be empty. With
          // GroupId 3, rows for user groups 1 and 2 are dropped.
          int32_t group = MetaData->GroupId;
          std::erase_if(MappingList, [group](const Mapping& m) { return m.UserGroup != group; });
        }
      });
}

bool AdConfigManager::HasGroup(int32_t groupId) {
  if (RulesList.empty()) {
    auto text = LoadAssetText(kAssetName);
    if (!text || text->empty()) {
      ConfigHubUtil::E(std::string("Load Configs/UserGroup/") + kAssetName + " error!");
      return false;
    }
    try {
      auto table = engine::ParseJsonText(*text);
      if (table.is_object() && table.contains("rules"))
        RulesList = Quenlow::Config::BindTable<Rules>(table["rules"]);
    } catch (const std::exception& e) {
      ConfigHubUtil::E(std::string("Error when parse json:") + e.what());
      return false;
    }
  }
  return std::any_of(RulesList.begin(), RulesList.end(), [groupId](const Rules& r) { return r.GroupId == groupId; });
}

}  // namespace Quenlow::ConfigHub::Ad
