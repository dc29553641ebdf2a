// The route table's rows, the sub-configurations by name, and building the table once per run.
#include "network/APIConfig.h"


#include "engine/core/Application.h"

namespace QuenlowSDK::Network::API {

namespace {

// Maps a request's short type name to its route and fills that map on first use. APIEntries loads
// the base rows and then the sub-configurations that the configured class name selects, while
// DescriptorUsed later adds the rows of a schema file that the name left out. Each load goes
// through Add, where the first row for a name wins, so loading a group again changes nothing. The
// state is two function-local statics, the table and the source of the class name, and the source
// has to be set before the first lookup to influence the build.
struct Table {
  std::unordered_map<std::string, APIEntry> entries;
  // Set after the base rows and the selected groups are in; from then on APIEntries just returns
  // the map.
  bool built = false;
  // True while the rows load, so a nested APIEntries call, for example from the class name source,
  // gets the partly filled map instead of starting a second build.
  bool building = false;
};

// The initializer runs once, so the reset hook is registered once however often the table is asked
// for. The hook assigns an empty Table to the same static object: a reference to the map stays
// valid over a reset, but iterators and references to its rows do not.
Table& TheTable() {
  static Table table = [] {
    engine::Application::AddResetHook([] { TheTable() = Table{}; });
    return Table{};
  }();
  return table;
}

// Starts as an empty function, which APIEntries treats like an empty name. The reset hook leaves
// it alone, so a rebuilt table asks the same source again.
std::function<std::string()>& ClassNameSource() {
  static std::function<std::string()> source;
  return source;
}

// The sub-configurations by class name; with no configured name every one loads.
struct SubConfig {
  const char* name;
  // Each class declares its own static Load that hides the base one; without it the pointer would
  // name APIConfig::Load and reload the base rows.
  void (*load)();
  const char* file;  // the schema file whose rows it adds
};
// A row is found by class name during the build and by schema file name in DescriptorUsed, so both
// strings must match exactly. HalvoryAPIConfig has an empty Load: configuring that name gives the
// base rows alone.
const SubConfig kSubConfigs[] = {
    {"AbtestAPIConfig", &AbtestAPIConfig::Load, "abtest_api.proto"},
    {"LeaderboardAPIConfig", &LeaderboardAPIConfig::Load, "leaderboard_api.proto"},
    {"NotificationAPIConfig", &NotificationAPIConfig::Load, "notification_api.proto"},
    {"PersonasAPIConfig", &PersonasAPIConfig::Load, "personas_api.proto"},
    {"HalvoryAPIConfig", &HalvoryAPIConfig::Load, "halvory_bi.proto"},
};

}  // namespace

// The source is read only while the table is being built; setting it afterwards has no effect
// until the next reset.
void APIConfig::SetConfigClassNameSource(std::function<std::string()> source) {
  ClassNameSource() = std::move(source);
}

const std::unordered_map<std::string, APIEntry>& APIConfig::APIEntries() {
  Table& table = TheTable();
  if (!table.built && !table.building) {
    table.building = true;
    // Base rows go in first, so they win over a sub-configuration row with the same request name.
    Load();
    // The source is tested before it is called, because calling an empty std::function throws.
    std::string configured = ClassNameSource() ? ClassNameSource()() : std::string();
    // The comparison is exact, and a configured name that matches no row adds nothing and reports
    // nothing.
    for (const auto& sub : kSubConfigs)
      if (configured.empty() || configured == sub.name) sub.load();
    table.building = false;
    table.built = true;
  }
  // This is the live map, which DescriptorUsed may still extend. An insertion can rehash it, so do
  // not keep an iterator across one.
  return table.entries;
}

void APIConfig::DescriptorUsed(const std::string& file) {
  // Called for its side effect: the normal build comes first, then the extra group.
  APIEntries();
  const size_t slash = file.rfind('/');
  // Only the part after the last slash counts: "network/proto/abtest_api.proto" becomes
  // "abtest_api.proto", and a name without a slash is used whole.
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  for (const auto& sub : kSubConfigs)
    if (base == sub.file) sub.load();
}

// try_emplace leaves an existing row untouched, which is what makes repeated loads harmless. It
// uses TheTable rather than APIEntries, so adding a row does not itself start a build.
void APIConfig::Add(const std::string& request, APIEntry entry) { TheTable().entries.try_emplace(request, std::move(entry)); }

void APIConfig::Load() {
  // The values are uri, method, scheme, timeout in seconds, gzip and ignoreAuth. This is the one
  // "wss" row: it may use the API socket channel, and goes over HTTP when that channel is not
  // connected.
  Add("CHeartBeat", {"/api/heart_beat", "GET", "wss", 10, false, false});
  Add("CGetConfig", {"/client_config", "GET", "https", 10, false, true});
  Add("CSendEvents", {"/bi", "POST", "https", 10, true, true});
  // ignoreAuth must be true here, since the send task would otherwise refuse the login request for
  // not being logged in.
  Add("CLogin", {"/api/account/login", "POST", "https", 20, false, true});
  Add("CBindFacebook", {"/api/account/facebook", "POST", "https", 20, false, false});
  Add("CUnbindFacebook", {"/api/account/facebook/logout", "POST", "https", 10, false, false});
  Add("CBindEmail", {"/api/account/email", "POST", "https", 10, false, false});
  Add("CUnbindEmail", {"/api/account/email/logout", "POST", "https", 10, false, false});
  Add("CBindApple", {"/api/account/apple", "POST", "https", 10, false, false});
  Add("CUnbindApple", {"/api/account/apple/logout", "POST", "https", 10, false, false});
  Add("CInviteFinished", {"/api/account/invite_finished", "POST", "https", 10, false, false});
  Add("CListInvited", {"/api/account/list_invited", "GET", "https", 10, false, false});
  Add("CBindFirebase", {"/api/account/bind_firebase", "POST", "https", 10, false, false});
  Add("CGetPlayerProperties", {"/api/account/player_properties", "GET", "https", 10, false, false});
  Add("CCheckDeleteAccount", {"/api/account/check_delete", "GET", "https", 10, false, false});
  Add("CDeleteAccount", {"/api/account/confirm_delete", "POST", "https", 10, false, false});
  Add("CGetProfile", {"/api/profile", "GET", "https", 10, false, false});
  Add("CCreateProfile", {"/api/profile", "POST", "https", 20, true, false});
  // Three requests share this uri and differ by method, which travels in the "x-method" header.
  // The 60 seconds exceed the default client timeout of 15, so they apply, whereas a row with 10
  // is raised to 15.
  Add("CUpdateProfile", {"/api/profile", "PUT", "https", 60, true, false});
  Add("CPreparePayment", {"/api/payment/prepare", "POST", "https", 20, false, false});
  Add("CFulfillPayment", {"/api/payment/fulfill", "POST", "https", 20, false, false});
  Add("CListUnfulfilledPayments", {"/api/payment/unfulfilled", "GET", "https", 20, false, false});
  Add("CSendUserComplainMessage", {"/api/user_complain", "POST", "https", 10, false, false});
  Add("CListUserComplainMessage", {"/api/user_complain", "GET", "https", 10, false, false});
  Add("CCheckUserComplainMessage", {"/api/user_complain/check", "GET", "https", 10, false, false});
  Add("CAutoSendUserComplainMessage", {"/api/user_complain/auto", "POST", "https", 10, false, false});
  Add("CListMail", {"/api/mail", "GET", "https", 10, false, false});
  Add("CClaimMail", {"/api/mail/claim", "POST", "https", 10, false, false});
  Add("CCheckClaimMail", {"/api/mail/check_claim", "POST", "https", 10, false, false});
  Add("CCheckClaimMails", {"/api/mail/mul_check_claim", "POST", "https", 10, false, false});
  Add("CListGifts", {"/api/gift", "GET", "https", 10, false, false});
  Add("CSendGifts", {"/api/gift/send", "POST", "https", 10, false, false});
  Add("CClaimGifts", {"/api/gift/claim", "POST", "https", 10, false, false});
  Add("CAskGifts", {"/api/gift/ask", "POST", "https", 10, false, false});
  Add("CReplyGifts", {"/api/gift/reply", "POST", "https", 10, false, false});
  Add("CClaimCoupon", {"/api/coupon/claim", "POST", "https", 10, false, false});
  Add("CGetAdMediationConfigs", {"/api/ad_mediation", "GET", "https", 10, false, false});
  Add("CGetActivities", {"/api/activity", "GET", "https", 10, false, false});
  Add("CGetResActivities", {"/api/activity/res_activity", "GET", "https", 10, false, false});
  Add("CGetActivityTimes", {"/api/activity/time_activity", "GET", "https", 10, false, false});
  Add("CListAnnouncements", {"/announcement", "GET", "https", 10, false, true});
  Add("CUploadFile", {"/api/helpers/upload_file", "POST", "https", 30, true, false});
  Add("CGetBundles", {"/api/bundle_activity", "GET", "https", 10, false, false});
  Add("CGetResBundles", {"/api/bundle_activity/res_bundles", "GET", "https", 10, false, false});
  Add("CGetNewResBundles", {"/api/bundle_activity/new_res_bundles", "GET", "https", 10, false, false});
  Add("CGetShopConfig", {"/api/shop", "GET", "https", 10, false, false});
  Add("CGetTestGroups", {"/api/account/test_groups", "GET", "https", 60, false, false});
  Add("CGetSegmentationConfig", {"/api/segmentation_config", "GET", "https", 10, false, false});
  // The method decides about resending, not the request's name: as a POST this goes out at most
  // once.
  Add("CGetProfileFixList", {"/api/profile/fix", "POST", "https", 10, false, false});
  Add("CDeleteProfileFix", {"/api/profile/fix", "DELETE", "https", 10, false, false});
}

void AbtestAPIConfig::Load() {
  Add("CGetABTestConfig", {"/api/abtest", "GET", "https", 10, false, false});
}

// Listing and updating share a uri in two pairs here, so the method is part of what identifies the
// route.
void LeaderboardAPIConfig::Load() {
  Add("CListLeaderboard", {"/api/leaderboard", "GET", "https", 10, false, false});
  Add("CListLeaderboardFriends", {"/api/leaderboard/friends", "GET", "https", 10, false, false});
  Add("CUpdateLeaderboard", {"/api/leaderboard", "POST", "https", 10, false, false});
  Add("CListMultipleLeaderboards", {"/api/leaderboard/mul", "GET", "https", 10, false, false});
  Add("CUpdateMultipleLeaderboards", {"/api/leaderboard/mul", "POST", "https", 10, false, false});
  Add("CGetMultipleLeaderboardsMeInfo", {"/api/leaderboard/mul_me", "GET", "https", 10, false, false});
  Add("CQuitMultipleLeaderboards", {"/api/leaderboard/mul_quit", "POST", "https", 10, false, false});
}

void NotificationAPIConfig::Load() {
  Add("CJoinNotificationChannel", {"/api/notification/join", "POST", "https", 10, false, false});
  Add("CLeaveNotificationChannel", {"/api/notification/leave", "POST", "https", 10, false, false});
}

void PersonasAPIConfig::Load() {
  Add("CGetPersonas", {"/api/personas", "GET", "https", 10, false, false});
  Add("CUpdatePersonas", {"/api/personas", "POST", "https", 10, false, false});
}

}  // namespace QuenlowSDK::Network::API
