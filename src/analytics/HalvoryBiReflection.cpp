// One-time analytics set-up behind the descriptor: the queue and the game's 39 forwarding rows.
#include "analytics/HalvoryBiReflection.h"

#include "analytics/BIManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "network/proto/halvory_bi.pb.h"
#include "sdk/util/DebugUtil.h"

namespace {

using QuenlowSDK::Network::BI::BIManager;
using QuenlowSDK::Network::BI::ThirdPartyTrackingConfig;

// One forwarding rule. The name is both the key of the token lookup and, once normalised, the key
// of the forwarding table, so two rows may not differ only in case or underscores:
// "PURCHASE_dailysale1_1_99" is stored as "purchasedailysale1199", and a second name that reduces
// to the same text makes AddThirdPartyTrackingConfig throw.
struct Row {
  const char* eventName;
  bool enableFirebase;
};

// In registration order; every row forwards to the attribution service and none to the app-event log.
constexpr Row kRows[HalvoryBiReflection::TrackingRowCount] = {
    {"GAME_EVENT_PASS_Room1", true}, {"GAME_EVENT_PASS_Room2", true}, {"GAME_EVENT_PASS_Room3", true},
    {"GAME_EVENT_PASS_Room4", true}, {"GAME_EVENT_PASS_Room5", true}, {"GAME_EVENT_PASS_Room6", true},
    {"GAME_EVENT_PASS_Room7", true}, {"GAME_EVENT_PASS_Room8", true},
    {"GAME_EVENT_PASS_LV5", true}, {"GAME_EVENT_PASS_LV10", true}, {"GAME_EVENT_PASS_LV15", true},
    {"GAME_EVENT_PASS_LV20", true}, {"GAME_EVENT_PASS_LV25", true}, {"GAME_EVENT_PASS_LV30", true},
    {"GAME_EVENT_PASS_LV40", true}, {"GAME_EVENT_PASS_LV50", true},
    {"com.quenlow.halvory.newplayercoinsale1", true}, {"com.quenlow.halvory.levelpassbundle1", true},
    {"com.quenlow.halvory.newplayerbundle1", true}, {"com.quenlow.halvory.dailysale1", true},
    {"AdLTV_OneDay_Top10Percent", true}, {"AdLTV_OneDay_Top20Percent", true}, {"AdLTV_OneDay_Top30Percent", true},
    {"AdLTV_OneDay_Top40Percent", true}, {"AdLTV_OneDay_Top50Percent", true},
    {"Total_Ads_Revenue_001", true},
    {"auto_renew_status_changed", false}, {"heart_beat", false}, {"IAP_STEP_FULFILL", false},
    {"IAP_STEP_INITIATE", false}, {"marketing_purchase_probability_most_likely", false}, {"purchase", false},
    {"PURCHASE_dailysale1_1_99", false}, {"PURCHASE_levelpassbundle1_1_99", false},
    {"PURCHASE_newplayerbuddle1_0_99", false}, {"PURCHASE_newplayercoinsale1_0_99", false},
    {"renew", false}, {"social_login", false}, {"subscription", false},
};

// Adds every row even when the settings asset is missing; the tokens are then empty. Descriptor
// takes the first row's presence as the sign that set-up is done, so returning early here would
// repeat the load and the error line on each call.
void RegisterTrackingRows(BIManager* bi) {
  auto asset = engine::Resources::Load<engine::SettingsAsset>(HalvoryBiReflection::TrackingTokensPath);
  if (!asset)
    QuenlowSDK::DebugUtil::LogError("{0}: missing; no event is forwarded to the attribution service",
                                    HalvoryBiReflection::TrackingTokensPath);
  auto tokens = HalvoryBiReflection::ReadTrackingTokens(asset ? asset->data : nlohmann::json::object(),
                                                        HalvoryBiReflection::TrackingTokensPath);
  for (const Row& row : kRows) {
    // Tokens are matched by the exact spelling of the row, case and underscores included, unlike
    // the forwarding table's own keys.
    auto token = tokens.find(row.eventName);
    // Tokens are passed on exactly as configured, a leading blank included.
    bi->AddThirdPartyTrackingConfig(
        row.eventName, ThirdPartyTrackingConfig{row.eventName, true, row.enableFirebase, false,
                                                token == tokens.end() ? std::string() : token->second});
  }
}

}  // namespace

std::unordered_map<std::string, std::string> HalvoryBiReflection::ReadTrackingTokens(const nlohmann::json& data,
                                                                                     const std::string& file) {
  std::unordered_map<std::string, std::string> tokens;
  // Tested before the loop because it.key() throws when the iterator belongs to an array or a
  // plain value.
  if (!data.is_object()) {
    QuenlowSDK::DebugUtil::LogError("{0}: not an object of event names and tokens; no token is read", file);
    return tokens;
  }
  for (auto it = data.begin(); it != data.end(); ++it) {
    // get<std::string>() throws on any other type, so one bad member is skipped here and the rest
    // are still read: {"a": "x", "b": 5} gives only a.
    if (!it.value().is_string()) {
      QuenlowSDK::DebugUtil::LogError("{0}: the token of \"{1}\" is not a text; it is left out", file, it.key());
      continue;
    }
    tokens[it.key()] = it.value().get<std::string>();
  }
  return tokens;
}

const google::protobuf::FileDescriptor* HalvoryBiReflection::Descriptor() {
  const google::protobuf::FileDescriptor* file = halvory_bi::BiEventHalvory::descriptor()->file();
  // Not a function-local static: a test reset drops the queue with its rows, and the next start-up must
  // make both again. The first row's presence says this run's rows are in.
  BIManager* bi = BIManager::Instance();
  // Null means the rows are not in the table yet. Later calls must skip the registration, since
  // adding the same name twice throws.
  if (!bi->GetThirdPartyTrackingConfig(kRows[0].eventName)) RegisterTrackingRows(bi);
  return file;
}
