// Reading the strategy table and its look-ups.
#include "monetisation/StrategyDataConfigManager.h"

#include <stdexcept>
#include <unordered_set>

#include "engine/assets/Resources.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"

namespace Quenlow {

namespace {

// A document without `key` reads as an empty list, so a table may leave a section out. The empty
// array is static because the function returns a reference, which must outlive the call.
const nlohmann::json& List(const nlohmann::json& document, const char* key) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  auto it = document.find(key);
  return it == document.end() ? kEmpty : *it;
}

// The rows of `key` by id in file order. A repeated id throws, unless `skipRepeats`, which logs it and keeps
// the first row.
template <typename Row>
StrategyDataConfigManager::Rows<Row> ReadRows(const nlohmann::json& document, const char* key, bool skipRepeats) {
  // The map keeps insertion order, and `UpperLevel` and `TopLevel` depend on it: when several rows
  // match, the first in the file wins.
  StrategyDataConfigManager::Rows<Row> rows;
  std::vector<Row> bound;
  try {
    bound = Config::BindTable<Row>(List(document, key));
  } catch (const nlohmann::json::exception& e) {
    // The JSON error is rethrown with the section's name, so a bad row can be traced to its list.
    throw std::invalid_argument(std::string("strategy: \"") + key + "\": " + e.what());
  }
  for (auto& row : bound) {
    // The id is copied out before the row is moved into the map below.
    const int32_t id = row.id;
    if (rows.count(id)) {
      const std::string what = TextFormat::Format("strategy: \"{0}\" lists id {1} twice", key, id);
      if (!skipRepeats) throw std::invalid_argument(what);
      CommonUtils::LogError(what);
      continue;
    }
    rows.emplace(id, std::make_shared<const Row>(std::move(row)));
  }
  return rows;
}

// Every keyed getter ends here. The result shares ownership of the row, so a caller may keep it
// after the tables have been read anew. A null `format` makes a miss silent.
template <typename Row>
std::shared_ptr<const Row> Find(const StrategyDataConfigManager::Rows<Row>& rows, int32_t id, const char* format) {
  auto it = rows.find(id);
  if (it != rows.end()) return it->second;
  if (format) CommonUtils::LogError(TextFormat::Format(format, id));
  return nullptr;
}

// A linear scan, since rows link only downwards. With levels 1 -> 2 -> 3 -> 0, id 3 gives row 2
// and id 1 gives null. Id 0 would match a bottom level, so callers must treat 0 as "no level"
// before asking.
std::shared_ptr<const StrategyLevelJson> UpperLevel(const StrategyDataConfigManager::Rows<StrategyLevelJson>& rows,
                                                    int32_t id) {
  for (const auto& [rowId, row] : rows)
    if (row->next_level == id) return row;
  return nullptr;
}

// Collects every id that the group's rows name as their next level, then takes the first row not
// among them. For rows 1 -> 2 -> 3 -> 0 the set is {2, 3, 0}, which leaves 1 as the top.
std::shared_ptr<const StrategyLevelJson> TopLevel(const StrategyDataConfigManager::Rows<StrategyLevelJson>& rows,
                                                  int32_t group, const char* format) {
  std::unordered_set<int32_t> named;
  for (const auto& [rowId, row] : rows)
    if (row->group == group) named.insert(row->next_level);
  int32_t top = 0;
  for (const auto& [rowId, row] : rows)
    if (row->group == group && !named.count(row->id)) {
      top = row->id;
      break;
    }
  // A loop or an empty group asks for level 0, which is never a row.
  return Find(rows, top, format);
}

}  // namespace

// Any id other than 1, 2 and 3 gets the shuffle value, so an unknown id is not reported.
int32_t InGamePowerPosJson::GetByResourceId(int32_t resourceId) const {
  switch (resourceId) {
    case 1: return hammer;
    case 2: return plane;
    case 3: return rocket;
    default: return shuffle;
  }
}

// Id 5, like any id other than 6 and 7, gets the rocket value.
int32_t PreGameItemPosJson::GetByResourceId(int32_t resourceId) const {
  switch (resourceId) {
    case 7: return lightball;
    case 6: return bomb;
    default: return rocket;
  }
}

// The early return comes before any table is touched, so rows from an earlier read stay in use.
void StrategyDataConfigManager::InitConfigs() {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(kAssetPath);
  if (!asset || asset->text.empty()) {
    CommonUtils::LogError("Load homedata error!");
    return;
  }
  InitConfigsFromText(asset->text);
}

// Works in two phases, reading and then taking over. A fault in "endlessshoplist", the last
// section read, still leaves the old `GlobalData` and all the old rows in place.
void StrategyDataConfigManager::OnDocument(const nlohmann::json& document) {
  // Everything is read into new dictionaries first and taken only when all of them read.
  std::shared_ptr<const StrategyGlobalJson> global;
  // A document without "global" is accepted and resets `GlobalData` to null, while a "global" list
  // with no rows is refused. Of several rows only the first counts.
  if (document.contains("global")) {
    std::vector<StrategyGlobalJson> rows;
    try {
      rows = Config::BindTable<StrategyGlobalJson>(document["global"]);
    } catch (const nlohmann::json::exception& e) {
      throw std::invalid_argument(std::string("strategy: \"global\": ") + e.what());
    }
    if (rows.empty()) throw std::invalid_argument("strategy: \"global\" has no row");
    global = std::make_shared<const StrategyGlobalJson>(rows.front());
  }
  // The two position tables tolerate a repeated id and keep its first row. In the other sections a
  // repeat throws and rejects the whole document.
  auto inGamePos = ReadRows<InGamePowerPosJson>(document, "ingame_power", true);
  auto inGameStra = ReadRows<InGamePowerStrategyJson>(document, "ingame_power_stra", false);
  auto preGamePos = ReadRows<PreGameItemPosJson>(document, "pregame_item", true);
  auto preGameStra = ReadRows<PreGameItemStrategyJson>(document, "pregame_item_stra", false);
  auto bundleStra = ReadRows<BundleStrategyJson>(document, "bundle_stra", false);
  auto bundles = ReadRows<BundleDiscountJson>(document, "bundle_discount", false);
  auto energy = ReadRows<EnergyFillStrategyJson>(document, "energy_fill_stra", false);
  auto discounts = ReadRows<EndlessShopDiscountJson>(document, "endlessshop_discount", false);
  auto chains = ReadRows<EndlessShopChainJson>(document, "endlessshopchain", false);
  auto lists = ReadRows<EndlessShopListJson>(document, "endlessshoplist", false);

  // Nothing from here on parses the document, so a bad section cannot leave new rows beside old
  // ones. Keep any new section's reading above this line.
  GlobalData = std::move(global);
  m_InGamePowerPos = std::move(inGamePos);
  m_InGamePowerStrategy = std::move(inGameStra);
  m_PreGameItemPos = std::move(preGamePos);
  m_PreGameItemStrategy = std::move(preGameStra);
  m_BundleStrategy = std::move(bundleStra);
  m_Bundles = std::move(bundles);
  m_EnergyFillData = std::move(energy);
  endlessshopDiscounts = std::move(discounts);
  endlessShopChainJsons = std::move(chains);
  endlessShopListJsons = std::move(lists);
  CommonUtils::Log("strategy data config read finished!");
}

std::shared_ptr<const InGamePowerPosJson> StrategyDataConfigManager::GetInGamePowerPosData(int32_t id) const {
  return Find(m_InGamePowerPos, id, "Can't find ingame power pos {0}");
}

std::shared_ptr<const InGamePowerStrategyJson> StrategyDataConfigManager::GetInGamePowerStrategyData(int32_t id) const {
  return Find(m_InGamePowerStrategy, id, "Can't find ingame power strategy {0}");
}

// The top level of a ladder has no upper one, so a null result is normal here and goes to the
// plain log.
std::shared_ptr<const InGamePowerStrategyJson> StrategyDataConfigManager::GetInGamePowerStrategyUpperLevel(
    int32_t id) const {
  auto row = UpperLevel(m_InGamePowerStrategy, id);
  if (!row) CommonUtils::Log(TextFormat::Format("Can't find ingame power strategy {0}'s upper level", id));
  return row;
}

// When the group has no top, the logged id is 0 and not the group's number.
std::shared_ptr<const InGamePowerStrategyJson> StrategyDataConfigManager::FindTopInGamePowerStrategy(
    int32_t group) const {
  return TopLevel(m_InGamePowerStrategy, group, "Can't find ingame power strategy {0}");
}

std::shared_ptr<const PreGameItemPosJson> StrategyDataConfigManager::GetPreGameItemPosData(int32_t id) const {
  return Find(m_PreGameItemPos, id, "Can't find pre game item pos {0}");
}

std::shared_ptr<const PreGameItemStrategyJson> StrategyDataConfigManager::GetPreGameItemStrategyData(int32_t id) const {
  return Find(m_PreGameItemStrategy, id, "Can't find pre game item strategy {0}");
}

// Works like the in-game look-up, but a missing upper level is logged as an error.
std::shared_ptr<const PreGameItemStrategyJson> StrategyDataConfigManager::GetPreGameItemStrategyUpperLevel(
    int32_t id) const {
  auto row = UpperLevel(m_PreGameItemStrategy, id);
  if (!row) CommonUtils::LogError(TextFormat::Format("Can't find pre game item strategy {0}'s upper level", id));
  return row;
}

std::shared_ptr<const PreGameItemStrategyJson> StrategyDataConfigManager::FindTopPreGameItemStrategy(
    int32_t group) const {
  return TopLevel(m_PreGameItemStrategy, group, "Can't find pre game item strategy {0}");
}

// The caller gets a row of its own that it may change, and such changes never reach the table or
// other callers.
std::shared_ptr<BundleDiscountJson> StrategyDataConfigManager::GetBundleData(int32_t id) const {
  auto row = Find(m_Bundles, id, "Can't find bundle data {0}");
  return row ? std::make_shared<BundleDiscountJson>(*row) : nullptr;
}

std::shared_ptr<const BundleStrategyJson> StrategyDataConfigManager::GetBundleStrategyData(int32_t id) const {
  return Find(m_BundleStrategy, id, "Can't find bundle strategy {0}");
}

std::shared_ptr<const EnergyFillStrategyJson> StrategyDataConfigManager::GetEnergyFillStra(int32_t id) const {
  return Find(m_EnergyFillData, id, "Can't find energy fill stra {0}");
}

std::shared_ptr<const EndlessShopChainJson> StrategyDataConfigManager::GetEndlessShopChainData(int32_t id) const {
  return Find(endlessShopChainJsons, id, "Can't find endless shop chain {0}");
}

std::shared_ptr<const EndlessShopListJson> StrategyDataConfigManager::GetEndlessShopListData(int32_t id) const {
  return Find(endlessShopListJsons, id, "Can't find endless shop list {0}");
}

// Returned by value, so the step does not depend on the table's later life.
std::optional<EndlessShopDiscountJson> StrategyDataConfigManager::GetEndlessShopDiscountData(int32_t id) const {
  auto row = Find(endlessshopDiscounts, id, "Can't find endless shop discount {0}");
  if (!row) return std::nullopt;
  return *row;
}

}  // namespace Quenlow
