// The stored ad weights and the eCPM floors of the seeded networks.
#include "sdk/ads/AdConfig.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include <nlohmann/json.hpp>

#include "sdk/util/DamagedSetting.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"

namespace Pluvex {

namespace {

using QuenlowSDK::DebugUtil;

// The order matters: AdWeightMap keeps insertion order, so seeding in this order also fixes the
// order in which the weights are stored.
constexpr std::array<const char*, 7> kAdSeeds = {"Admob",   "Chartboost",      "IronSource", "HostAds",
                                                 "AdColony", "AudienceNetWork", "AppLovin"};
constexpr std::array<const char*, 2> kOfferwallSeeds = {"Tapjoy", "IronSource"};

// An unknown name reads as 0, the same answer as having no weight; callers can't tell the two
// apart.
int32_t Lookup(const AdWeightMap& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? 0 : it->second;
}

}  // namespace

// All or nothing: one bad member refuses the whole text and names itself in why, so a half-read
// map never reaches the caller. Parsing with exceptions switched off gives a discarded value for
// malformed text, and ordered_json keeps the members in their written order.
std::optional<AdWeightMap> AdConfig::ParseWeights(const std::string& text, std::string& why) {
  auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    why = "not JSON";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    why = "not an object";
    return std::nullopt;
  }
  AdWeightMap out;
  for (const auto& [name, value] : parsed.items()) {
    // Unsigned values are compared as uint64_t first, because a huge one read as int64_t could
    // wrap and seem to fit. 3000000000 is refused here and so is 2.0, which parses as a float; -5
    // passes and is dropped later by ReloadMap.
    bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                           : value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
                                                 value.get<int64_t>() <= INT32_MAX;
    if (!fits) {
      why = "the weight of \"" + name + "\" is not a 32-bit integer";
      return std::nullopt;
    }
    out[name] = static_cast<int32_t>(value.get<int64_t>());
  }
  return out;
}

void AdConfig::ReloadConfigs() {
  ReloadMap(AdWeight, AD_GLOBAL_KEY, false);
  ReloadMap(InterstitialWeight, AD_INTERSIT_GLOBAL, false);
  ReloadMap(OfferwallWeight, AD_OFFERWALL_GLOBAL, true);
  // Writing back at the end makes freshly seeded maps persistent, so the next load reads them
  // instead of seeding again.
  SyncAdConfig();
}

void AdConfig::ReloadMap(AdWeightMap& map, const char* key, bool offerwall) {
  std::string text;
  std::string why;
  try {
    text = QuenlowSDK::Utils::ReadFromLocal(key, "");
  } catch (const std::exception& e) {
    // From here on a non-empty why marks a damaged setting, whether deciphering or parsing failed.
    // An empty text with an empty why means nothing was stored, which is seeded without an error
    // line.
    why = std::string("does not decipher (") + e.what() + ")";
  }
  std::optional<AdWeightMap> stored;
  if (why.empty() && !text.empty()) stored = ParseWeights(text, why);
  // This has to come before the SyncAdConfig call in ReloadConfigs, which writes new text under
  // the same key.
  if (!why.empty()) QuenlowSDK::MoveAsideDamagedSetting(key, why, "the ad weights are seeded again");
  if (!stored) {
    Seed(map, offerwall);
    return;
  }
  bool any = false;
  for (const auto& [name, weight] : *stored) any = any || weight > 0;
  // A readable map without a weight above 0 is not seeded; the map in memory stays as it was.
  if (!any) return;
  map.clear();
  for (const auto& [name, weight] : *stored)
    if (weight > 0) map[name] = weight;
}

void AdConfig::Seed(AdWeightMap& map, bool offerwall) {
  map.clear();
  auto* plugins = PluginsInfoManager::Instance();
  // The map is recognised by its address, so callers must pass the member itself. A copy of
  // InterstitialWeight would be filled with the adsWeight values.
  const bool interstitial = &map == &InterstitialWeight;
  const auto seed = [&](const char* name) {
    // A network is left out when it is not in use, has no configuration record or has no positive
    // weight. Its eCPM floors are then not read either.
    if (!plugins->UsePlugin(name)) return;
    auto entry = plugins->GetPluginConfig<AdsPluginInfoBase>(name);
    if (!entry) return;
    int32_t weight = interstitial ? entry->interstitialWeight : entry->adsWeight;
    if (weight <= 0) return;
    map[name] = weight;
    if (!offerwall) ProcessEcpmInfo(entry.get());
  };
  if (offerwall)
    for (const char* name : kOfferwallSeeds) seed(name);
  else
    for (const char* name : kAdSeeds) seed(name);
}

int32_t AdConfig::GetAdWeightByPluginName(const std::string& name) const { return Lookup(AdWeight, name); }
int32_t AdConfig::GetInterstitialWeightByPluginName(const std::string& name) const {
  return Lookup(InterstitialWeight, name);
}

float AdConfig::GetEcpmFloorByAdPlacementID(const std::string& placement) const {
  auto it = AdUnitPlacementEcpmDic.find(placement);
  return it == AdUnitPlacementEcpmDic.end() ? 0.0f : it->second;
}

// The positive weights are gathered before the map is touched, so a null or all-zero configuration
// changes nothing. With A=5 and B=0 the map becomes just A=5. SyncAdConfig then stores all three
// maps, not just the changed one.
void AdConfig::Update(AdWeightMap& map, const AdWeightMap* newConfig) {
  if (!newConfig) return;
  AdWeightMap kept;
  for (const auto& [name, weight] : *newConfig)
    if (weight > 0) kept[name] = weight;
  if (kept.empty()) return;
  map = std::move(kept);
  SyncAdConfig();
}
void AdConfig::UpdateAdConfig(const AdWeightMap* newConfig) { Update(AdWeight, newConfig); }
void AdConfig::UpdateInterstitialConfig(const AdWeightMap* newConfig) { Update(InterstitialWeight, newConfig); }
void AdConfig::UpdateOfferwallConfig(const AdWeightMap* newConfig) { Update(OfferwallWeight, newConfig); }

void AdConfig::SyncAdConfig() {
  const std::pair<const AdWeightMap*, const char*> maps[] = {
      {&AdWeight, AD_GLOBAL_KEY}, {&InterstitialWeight, AD_INTERSIT_GLOBAL}, {&OfferwallWeight, AD_OFFERWALL_GLOBAL}};
  for (const auto& [map, key] : maps) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // An empty map is written as {}, which ReloadMap reads as a valid map without weights, not as
    // a missing one, so it is not seeded.
    for (const auto& [name, weight] : *map) out[name] = weight;
    std::string text = out.dump();
    if (!text.empty()) QuenlowSDK::Utils::SaveToLocal(key, text);
  }
}

void AdConfig::ProcessEcpmInfo(const AdsPluginInfoBase* record) {
  if (!record) return;
  for (const auto& pair : record->AndroidInterstitialPlacementsWithEcpmFloor) {
    const char* begin = pair.value.c_str();
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // be mistaken for a failure.
    errno = 0;
    float floor = std::strtof(begin, &end);
    // The whole value must be a number: "1.5x" stops at the x and is refused. The empty text needs
    // its own test, since there end equals begin and the length test would pass. A refused value
    // skips its own placement and the loop goes on.
    if (pair.value.empty() || end != begin + pair.value.size() || errno == ERANGE) {
      DebugUtil::LogError("placement {0} ecpm value format error. value is {1}. error is {2}", pair.key, pair.value,
                          "not a decimal number");
      continue;
    }
    AdUnitPlacementEcpmDic[pair.key] = floor;
  }
}

}  // namespace Pluvex
