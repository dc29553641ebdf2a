// Reading the ad table: the version lock, the row maps, the shop lists and the control rows with their chains.
#include "monetisation/AdDataConfigManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "sdk/util/DebugUtil.h"

using QuenlowSDK::DebugUtil;

namespace {

// A text that is refused on purpose: logged where it is found, the table kept.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Strips spaces only, then the whole rest must be one number: " 12 " reads as 12, while "", "12x",
// "+5" and a value beyond int32 throw.
int32_t ReadInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a whole number");
  return v;
}

// The parts are views into `text`, which must outlive them. Empty parts are kept: "3,,4" gives
// three and "" gives one, so ReadInt refuses a stray separator instead of it being skipped.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(sep, start)) != std::string_view::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::vector<int32_t> ReadIds(std::string_view text) {
  std::vector<int32_t> ids;
  for (auto part : Split(text, ',')) ids.push_back(ReadInt(part));
  return ids;
}

// The reference points into `root` and is valid only as long as that document.
const nlohmann::json& List(const nlohmann::json& root, const char* key) {
  auto it = root.find(key);
  if (it == root.end()) throw std::invalid_argument(std::string("addata: the list \"") + key + "\" is missing");
  return *it;
}

template <typename Row, typename Map>
void AddById(Map& map, const Row& row, const char* key) {
  // emplace never overwrites, so a false result means the id is already in the map.
  if (!map.emplace(row.id, row).second)
    throw std::invalid_argument(std::string("addata: ") + key + " id " + std::to_string(row.id) + " twice");
}

}  // namespace

// Derived fields are reset first, so a second Parse does not keep values of the first.
void ControlDataJson::Parse() {
  normal_rvshop_chain.reset();
  once_rvshop_chain.reset();
  if (!rvshop_chains.empty()) {
    auto parts = Split(rvshop_chains, '#');
    // "1,2#7" gives the normal list {1, 2} and the once list {7}. Without "#" the once list stays
    // unset, and parts after a second "#" are ignored. An empty side, as in "1,2#", throws through
    // ReadInt.
    if (parts.size() >= 2) once_rvshop_chain = ReadIds(parts[1]);
    normal_rvshop_chain = ReadIds(parts[0]);
  }
  energy_stra_chain.clear();
  if (!energy_strategy.empty()) energy_stra_chain = ReadIds(energy_strategy);
}

int32_t ControlDataJson::GetRVShopChain(int32_t index) const {
  if (index < 0) index = 0;
  if (once_rvshop_chain && static_cast<size_t>(index) < once_rvshop_chain->size())
    return (*once_rvshop_chain)[static_cast<size_t>(index)];
  // Must come before the last line, which dereferences the normal list and divides by its size.
  if (!HasRVShop()) {
    DebugUtil::LogError("Get No RVShop with user {0} order {1}", user_type, order);
    return 0;
  }
  // The index is used as it is, not reduced by the length of the once list: with once {7} and
  // normal {1, 2}, the indexes 0, 1, 2 and 3 give 7, 2, 1 and 2.
  return (*normal_rvshop_chain)[static_cast<size_t>(index) % normal_rvshop_chain->size()];
}

namespace Quenlow {

void RVShopListDataJson::Parse() {
  // Items are appended below, so parsing the same row again would double them without this.
  ItemList.clear();
  auto pieces = Split(list, ',');
  for (size_t i = 0; i < pieces.size(); ++i) {
    RVShopItem item;
    for (auto part : Split(pieces[i], '#')) item.bonus.push_back(ReadInt(part));
    if (i >= colorlist.size())
      throw std::invalid_argument("colorlist has " + std::to_string(colorlist.size()) + " entries for " +
                                  std::to_string(pieces.size()) + " items");
    // For "3#4,5" with colorlist {1, 0}, the item with bonuses 3 and 4 is purple and the item with
    // bonus 5 is not. Surplus colours are ignored.
    item.is_purple = colorlist[i] == 1;
    ItemList.push_back(std::move(item));
  }
}

void AdDataConfigManager::InitConfigsByText(const std::string& src) {
  if (src.empty()) {
    DebugUtil::LogError("InitConfigsByText with null");
    return;
  }
  // Keeps the raw text for OnDocument, which saves it only after the whole table has been
  // accepted.
  m_Pending = src;
  try {
    // Only Refused ends here, as it was logged where it was thrown; any other exception goes on to
    // the caller.
    InitConfigsFromText(src);
  } catch (const Refused&) {
  }
}

void AdDataConfigManager::ReloadData() {
  if (m_SavedConfig.empty()) return;
  // A copy is passed because OnDocument assigns m_SavedConfig while the read is still under way.
  const std::string text = m_SavedConfig;
  InitConfigsByText(text);
}

// Everything is read into new maps first, so a text that fails half-way leaves the table as it was.
void AdDataConfigManager::OnDocument(const nlohmann::json& root) {
  // Taken out before any check, so a text refused below cannot be saved later along with another
  // document.
  std::string text = std::move(m_Pending);
  m_Pending.clear();
  if (!root.contains("version")) {
    DebugUtil::LogError("Out of date ad config with no version");
    throw Refused("no version");
  }
  const auto versions = Config::BindTable<AdVersionDataJson>(root["version"]);
  if (versions.empty()) throw std::invalid_argument("addata: the list \"version\" is empty");
  const int32_t version = versions[0].adVersion;
  // Version 0 means that nothing has set the lock yet. Once a table of version 3 is in, one of
  // version 4 is refused.
  if (m_ConfigVersion > 0 && version != m_ConfigVersion) {
    DebugUtil::LogError("Incoming Ad Config Version not match local");
    throw Refused("version");
  }

  std::map<int32_t, RvAdDataJson> rv;
  for (const auto& row : Config::BindTable<RvAdDataJson>(List(root, "rvad"))) AddById(rv, row, "rvad");
  std::map<int32_t, ResData> bonus;
  for (const auto& row : Config::BindTable<BonusConfig>(List(root, "bonus"))) {
    ResData rd;
    rd.id = row.rewardid;
    rd.num.Init(std::to_string(row.num));
    rd.sprite_name = row.custom_icon;
    if (!bonus.emplace(row.id, rd).second)
      throw std::invalid_argument("addata: bonus id " + std::to_string(row.id) + " twice");
  }
  std::map<int32_t, RVShopListDataJson> lists;
  // A bad row here costs only itself. AddById is inside the try, so a repeated id is logged and
  // the first row stays, whereas a repeated "rvad" id fails the whole table.
  for (const auto& item : List(root, "rvshoplist")) {
    try {
      auto row = Config::BindRow<RVShopListDataJson>(item);
      row.Parse();
      AddById(lists, row, "rvshoplist");
    } catch (const std::exception& e) {
      DebugUtil::LogError("addata: rvshoplist row left out: {0}", e.what());
    }
  }
  std::map<int32_t, RVShopChainDataJson> chains;
  for (const auto& row : Config::BindTable<RVShopChainDataJson>(List(root, "rvshopchain")))
    AddById(chains, row, "rvshopchain");
  const auto globals = Config::BindTable<AdGlobalDataJson>(List(root, "global"));
  if (globals.empty()) throw std::invalid_argument("addata: the list \"global\" is empty");
  std::map<int32_t, std::vector<ControlDataJson>> control;
  for (const auto& item : List(root, "control")) {
    // Creates the layer's entry before its row is read, so a layer whose rows are all left out
    // still counts for IsPlatformGroupVaild. GetControlData therefore checks for an empty list.
    if (item.is_object() && item.contains("user_type") && item["user_type"].is_number_integer())
      control[item["user_type"].get<int32_t>()];
    try {
      auto row = Config::BindRow<ControlDataJson>(item);
      row.Parse();
      control[row.user_type].push_back(std::move(row));
    } catch (const std::exception& e) {
      DebugUtil::LogError("addata: control row left out: {0}", e.what());
    }
  }
  // The stable sort keeps table order among rows of equal order, and GetControlData takes the
  // first of them.
  for (auto& [layer, rows] : control)
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  std::map<int32_t, ActivityControlDataJson> activities;
  // Each row is a copy, since Parse writes the derived fields into it.
  for (auto row : Config::BindTable<ActivityControlDataJson>(List(root, "activitycontrol"))) {
    // A row whose dates do not read is logged by Parse and left out.
    if (!row.Parse()) continue;
    if (!activities.emplace(row.activity, row).second)
      throw std::invalid_argument("addata: activitycontrol activity " + std::to_string(row.activity) + " twice");
  }
  // Only the shape of this list is checked; its rows are not stored.
  if (root.contains("mailclaimreward") && !root["mailclaimreward"].is_array())
    throw std::invalid_argument("addata: \"mailclaimreward\" must be a list of rows");

  // All checks are done by now. The members are replaced together, so rows of two tables do not
  // mix; nothing above this point may write to them.
  m_ConfigVersion = version;
  m_RVData = std::move(rv);
  m_Bonus = std::move(bonus);
  m_RVShopList = std::move(lists);
  m_RVShopChain = std::move(chains);
  GlobalData = globals[0];
  m_ControlData = std::move(control);
  m_ActivityData = std::move(activities);
  // The pending text is empty when the document did not come through InitConfigsByText; the saved
  // text is then written anew from the parsed document.
  if (!text.empty()) m_SavedConfig = std::move(text);
  else m_SavedConfig = root.dump();
  DebugUtil::Log("ad data init ok !!");
}

std::optional<RvAdDataJson> AdDataConfigManager::GetRVData(int32_t id) const {
  auto it = m_RVData.find(id);
  if (it != m_RVData.end()) return it->second;
  DebugUtil::LogError("GetRVData {0} null", id);
  return std::nullopt;
}

std::optional<ResData> AdDataConfigManager::GetBonus(int32_t id) const {
  auto it = m_Bonus.find(id);
  if (it != m_Bonus.end()) return it->second;
  DebugUtil::LogError("Can't find Ad Bonus {0}", id);
  return std::nullopt;
}

// The pointer leads into the map and dies when the next accepted table replaces it, so callers
// should not keep it over a reload. The same holds for GetRVChain and GetControlData.
const RVShopListDataJson* AdDataConfigManager::GetRVShopList(int32_t list_id) const {
  auto it = m_RVShopList.find(list_id);
  if (it != m_RVShopList.end()) return &it->second;
  DebugUtil::LogError("Can't find RVShopList {0}", list_id);
  return nullptr;
}

const RVShopChainDataJson* AdDataConfigManager::GetRVChain(int32_t id) const {
  auto it = m_RVShopChain.find(id);
  if (it != m_RVShopChain.end()) return &it->second;
  DebugUtil::LogError("Can't find rv chain {0}", id);
  return nullptr;
}

const ControlDataJson* AdDataConfigManager::GetControlData(int32_t user_layer, int32_t layer_order) const {
  auto it = m_ControlData.find(user_layer);
  if (it == m_ControlData.end() || it->second.empty()) {
    DebugUtil::LogError("Can't find user layer {0} order {1} data", user_layer, layer_order);
    return nullptr;
  }
  // Matches the row's order value, not its position, so gaps in the orders are allowed.
  for (const auto& row : it->second)
    if (row.order == layer_order) return &row;
  DebugUtil::LogError("Can't find order {0} in layer {1}", layer_order, user_layer);
  return nullptr;
}

std::map<int32_t, ActivityControlDataJson> AdDataConfigManager::GetOpeningActivities(int64_t local_now_ms,
                                                                                   int32_t passed_levels) const {
  // Turns the stored date-times into milliseconds so that they compare with local_now_ms.
  const auto ms = [](const engine::WallClock::DateTime& d) {
    return engine::WallClock::FromDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond);
  };
  std::map<int32_t, ActivityControlDataJson> open;
  // The window includes its opening time and excludes its end. An open_level of 5 is met by
  // exactly 5 passed levels.
  for (const auto& [type, row] : m_ActivityData)
    if (ms(row.OpenTime) <= local_now_ms && local_now_ms < ms(row.EndTime) && row.open_level <= passed_levels)
      open.emplace(type, row);
  return open;
}

void AdDataConfigManager::FillActivityData(ActivityControlDataJson& acd) const {
  // Without a row for that activity, `acd` stays as it was and nothing is logged.
  if (auto it = m_ActivityData.find(acd.activity); it != m_ActivityData.end()) it->second.Fill(acd);
}

}  // namespace Quenlow
