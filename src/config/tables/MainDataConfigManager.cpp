// Loading and lookups of the main design table.
#include "config/tables/MainDataConfigManager.h"

#include <stdexcept>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"

namespace Quenlow {

namespace {
// Loads the main design table from one JSON object into typed containers and answers lookups by
// id. InitConfigs fetches the asset text and hands it to InitConfigsFromText, which finds the
// required tables through Member, binds their rows into local containers and moves those into the
// members at the very end. The lookups read the members, so before a load they see empty
// containers and report a miss.
const nlohmann::json& Member(const nlohmann::json& root, const char* name) {
  auto it = root.find(name);
  if (it == root.end()) throw std::out_of_range(std::string("globaldata: the table \"") + name + "\" is missing");
  return *it;
}
}  // namespace

void MainDataConfigManager::InitConfigs() {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(kAssetPath);
  if (!asset || asset->text.empty()) {
    engine::Debug::LogError("Load globaldata error!");
    return;
  }
  InitConfigsFromText(asset->text);
}

void MainDataConfigManager::InitConfigsFromText(const std::string& text) {
  auto root = engine::ParseJsonText(text);
  // Without this check, find on an array or a number would return end(), and the error would blame
  // a missing "global" table.
  if (!root.is_object()) throw nlohmann::json::type_error::create(302, "globaldata must be an object", &root);

  // Everything is bound into new tables first and swapped in only when all of them bound.
  auto globals = Config::BindTable<GlobalDataJson>(Member(root, "global"));
  // Only the first row is used. This check is what makes the front() call below valid, as front()
  // on an empty vector is undefined.
  if (globals.empty()) throw std::out_of_range("globaldata: the \"global\" table has no row");

  std::unordered_map<int32_t, ResourceDataJson> resources;
  for (auto& row : Config::BindTable<ResourceDataJson>(Member(root, "resource"))) {
    if (resources.count(row.id)) CommonUtils::LogWarning(TextFormat::Format("resource {0} already exist in table", row.id));
    // A repeated id is only warned about and the later row wins, whereas a repeated bonus id ends
    // the load.
    resources[row.id] = std::move(row);
  }

  tsl::ordered_map<int32_t, BoostDataJson> boosts;
  for (auto& row : Config::BindTable<BoostDataJson>(Member(root, "boosts"))) {
    if (boosts.count(row.id)) CommonUtils::LogWarning(TextFormat::Format("boost {0} already exists in table", row.id));
    // Overwriting a key keeps its place in the ordered map: ids 1, 2, 1 are listed as 1, 2, with
    // the last row's values under 1.
    boosts[row.id] = std::move(row);
  }

  std::unordered_map<int32_t, MainBonusDataJson> bonuses;
  for (auto& row : Config::BindTable<MainBonusDataJson>(Member(root, "bonus"))) {
    // Copied out first, so that neither the key nor the error text depends on a row that has been
    // moved from.
    int32_t id = row.id;
    if (!bonuses.emplace(id, std::move(row)).second)
      throw std::invalid_argument(TextFormat::Format("globaldata: bonus {0} is listed twice", id));
  }

  auto sounds = Config::BindTable<SoundDataJson>(Member(root, "sound"));

  // Stays unset when the table is absent, null or without one readable row.
  std::optional<tsl::ordered_map<int32_t, Config::NotificationConfig>> notifications;
  auto note = root.find(Config::ConfigConst::C_NotificationTableName);
  if (note != root.end() && !note->is_null()) {
    if (!note->is_array())
      throw nlohmann::json::type_error::create(302, "globaldata: \"pushnotification\" must be an array", &*note);
    // A reminder row that does not read is left out alone, so the other reminders still go out.
    std::vector<Config::NotificationConfig> rows;
    // i counts refused rows too, from 0, so "row 2" in the log is the third entry of the array.
    for (size_t i = 0; i < note->size(); ++i) {
      try {
        rows.push_back(Config::BindRow<Config::NotificationConfig>((*note)[i]));
      } catch (const nlohmann::json::exception& e) {
        // Only the JSON library's exceptions are caught; another type thrown while binding a row
        // would end the whole load.
        engine::Debug::LogError(TextFormat::Format("globaldata: pushnotification row {0} is refused: {1}", i, e.what()));
      }
    }
    if (!rows.empty()) {
      notifications.emplace();
      for (auto& row : rows) {
        int32_t id = row.id;
        if (!notifications->emplace(id, std::move(row)).second)
          throw std::invalid_argument(TextFormat::Format("globaldata: notification {0} is listed twice", id));
      }
    }
  }

  // Nothing is parsed or checked from here on. A new table's checks belong above this line, or a
  // throw could leave old and new tables mixed.
  m_GlobalData = std::move(globals.front());
  m_ResourceConfig = std::move(resources);
  m_BoostCfg = std::move(boosts);
  m_Bonuses = std::move(bonuses);
  m_SoundData = std::move(sounds);
  // Without the test, a text that has no notifications would erase those of an earlier load.
  if (notifications) m_NotificationConfigs = std::move(notifications);
  CommonUtils::Log("MainDataConfigManager load finished");
}

ResImage MainDataConfigManager::GetResourceImage(int32_t id) const {
  auto it = m_ResourceConfig.find(id);
  if (it == m_ResourceConfig.end()) {
    CommonUtils::LogWarning(TextFormat::Format("Can't find resource {0}", id));
    return {};
  }
  const auto& row = it->second;
  ResImage res;
  // Without "#" the whole text is the atlas and the sprite name stays empty.
  size_t hash = row.image.find('#');
  // For "icons#coin" hash is 5 and the atlas is "icons". With no "#", hash is npos and substr
  // takes everything.
  res.atlas = row.image.substr(0, hash);
  if (hash != std::string::npos) {
    size_t next = row.image.find('#', hash + 1);
    // Text after a second "#" is dropped: in "icons#coin#x" hash is 5 and next is 10, so 4
    // characters from position 6 give "coin".
    res.image = row.image.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1);
  }
  res.flare_image = row.blue_flare_image;
  res.ribbon_image = row.ribbon_around_image;
  return res;
}

// The pointer refers to a row inside the map, as GetBoost's does, so it must not be kept across a
// later load, which replaces the map.
const MainBonusDataJson* MainDataConfigManager::GetBonus(int32_t id) const {
  auto it = m_Bonuses.find(id);
  if (it == m_Bonuses.end()) {
    CommonUtils::LogWarning(TextFormat::Format("Can't find bonus {0}", id));
    return nullptr;
  }
  return &it->second;
}

const BoostDataJson* MainDataConfigManager::GetBoost(int32_t id) const {
  auto it = m_BoostCfg.find(id);
  if (it == m_BoostCfg.end()) {
    CommonUtils::LogWarning(TextFormat::Format("Can't find boost {0} in table", id));
    return nullptr;
  }
  return &it->second;
}

std::vector<BoostDataJson> MainDataConfigManager::GetAllBoosts() const {
  std::vector<BoostDataJson> all;
  all.reserve(m_BoostCfg.size());
  for (const auto& [id, row] : m_BoostCfg) all.push_back(row);
  return all;
}

}  // namespace Quenlow
