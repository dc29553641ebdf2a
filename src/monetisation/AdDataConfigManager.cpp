// Row look-ups of the ad table.
#include "monetisation/AdDataConfigManager.h"

#include <exception>

#include "sdk/util/DebugUtil.h"

namespace Quenlow {
namespace {

// The first row of the list `list` whose "id" is `id`; a malformed row is reported and read as missing.
template <typename Row, typename F>
bool FindRow(const nlohmann::json& doc, const char* list, int32_t id, F&& use) {
  auto it = doc.find(list);
  if (it == doc.end() || !it->is_array()) return false;
  for (const auto& element : *it) {
    auto found = element.find("id");
    if (!element.is_object() || found == element.end() || !found->is_number_integer() || found->get<int64_t>() != id)
      continue;
    try {
      use(Config::BindRow<Row>(element));
      return true;
    } catch (const std::exception& e) {
      QuenlowSDK::DebugUtil::LogError("ad table: {0} row {1}: {2}", list, id, e.what());
      return false;
    }
  }
  return false;
}

struct BonusConfig {
  int32_t id = 0;
  int32_t rewardid = 0;
  int32_t num = 0;
  std::string custom_icon;
  TABLE_COLUMNS(BonusConfig, id, rewardid, num, custom_icon);
};

}  // namespace

std::optional<RvAdDataJson> AdDataConfigManager::GetRVData(int32_t id) const {
  std::optional<RvAdDataJson> row;
  if (!FindRow<RvAdDataJson>(Document(), "rvad", id, [&](RvAdDataJson r) { row = std::move(r); }))
    QuenlowSDK::DebugUtil::LogError("GetRVData {0} null", id);
  return row;
}

std::optional<ResData> AdDataConfigManager::GetBonus(int32_t id) const {
  std::optional<ResData> reward;
  if (!FindRow<BonusConfig>(Document(), "bonus", id, [&](const BonusConfig& b) {
        ResData rd;
        rd.id = b.rewardid;
        rd.num.Init(std::to_string(b.num));
        rd.sprite_name = b.custom_icon;
        reward = std::move(rd);
      }))
    QuenlowSDK::DebugUtil::LogError("Can't find Ad Bonus {0}", id);
  return reward;
}

}  // namespace Quenlow
