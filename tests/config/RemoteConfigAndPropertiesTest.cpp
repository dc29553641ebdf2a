// Changeable remote configuration (test-group tokens, fetch completion on the main thread, threshold
// tables) and the player's purchase-likelihood classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "config/ConfigTestSupport.h"
#include "config/PlayerPropertiesManager.h"
#include "config/hub/ChangeableConfig.h"
#include "config/hub/ConfigHubUtil.h"
#include "network/proto/account.pb.h"
#include "network/proto/others.pb.h"
#include "network/proto/personas_api.pb.h"
#include "sdk/plugins/SDK.h"
#include "storage/RijndaelManager.h"
#include "support/SdkLogCapture.h"

namespace Protocol = QuenlowSDK::Network::API::Protocol;
using engine::Prefs;
using QuenlowSDK::Storage::StorageCommon;

namespace {

// Answers every fetch from a worker thread, as the outside service may.
class FixtureRemoteConfig : public IRemoteConfigService {
 public:
  // Tests set and change these while the service is installed; a key that isn't here reads as an
  // empty string, and so as false through GetBool.
  std::unordered_map<std::string, std::string> values;
  // A default id matches no running thread, so comparing it with the test's thread fails until
  // ActivateFetched has run.
  std::thread::id activatedOn;
  // The worker is joined before this returns, so the callback has always run, on another thread,
  // by the time the caller goes on. That keeps the tests free of races while the code still has to
  // carry the result over to the main thread.
  void FetchAsync(int64_t, std::function<void(RemoteFetchResult)> done) override {
    std::thread([done] {
      done(RemoteFetchResult{RemoteFetchTaskState::Completed, RemoteLastFetchStatus::Success, {}, {}, 0, 1});
    }).join();
  }
  void ActivateFetched() override { activatedOn = std::this_thread::get_id(); }
  std::string GetString(const std::string& key) const override {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  }
  bool GetBool(const std::string& key) const override { return GetString(key) == "true"; }
};

class RemoteConfigTest : public config_testing::ConfigTest {
 protected:
  // The fixture's service goes in after the base set-up, and each test gets a new one, so values
  // and the recorded thread don't carry over.
  void SetUp() override {
    ConfigTest::SetUp();
    remote = std::make_shared<FixtureRemoteConfig>();
    ChangeableConfig::Instance()->SetRemoteService(remote);
  }
  // Shared with ChangeableConfig rather than copied into it, so a change to its values shows at
  // the next read without installing it again.
  std::shared_ptr<FixtureRemoteConfig> remote;
};

// Entries of the comma-separated list must be compared whole: "1" is part of the text "12" but is
// not the group "12".
TEST_F(RemoteConfigTest, TestGroupListComparesWholeEntries) {
  auto* config = ChangeableConfig::Instance();
  struct Case {
    const char* all;
    const char* id;
    const char* after;
  };
  // In order: an id already last in the list is not added twice; "1" joins "12" as "12,1"; an
  // empty list gives "7" with no leading comma; and an id after a comma is found too.
  for (auto c : {Case{"3,12", "12", "3,12"}, Case{"12", "1", "12,1"}, Case{"", "7", "7"}, Case{"12,1", "1", "12,1"}}) {
    Prefs::SetString(ChangeableConfig::KEY_GROUPAll, c.all);
    config->UpdateGroupsAll(c.id);
    EXPECT_EQ(config->GetGroupsAll(), c.after) << c.all << " + " << c.id;
  }
  // An empty id counts as no group: no key is stored for it and the player is not a target. Empty
  // values and unknown keys likewise give no value rather than an empty string.
  config->SetGroupId("");
  EXPECT_FALSE(config->IsTargetPlayer());
  EXPECT_FALSE(Prefs::HasKey(ChangeableConfig::KEY_GROUP));
  EXPECT_FALSE(config->AddChangeableConfig("k", "").has_value());
  EXPECT_FALSE(config->GetRemoteStringValue("k").has_value());
}

TEST_F(RemoteConfigTest, FetchCompletesOnTheMainThreadThenAsksForTheTestGroup) {
  auto* config = ChangeableConfig::Instance();
  EXPECT_FALSE(config->FetchDataAsync(false));  // the service has not started
  Pluvex::FirebaseState::Instance()->Initialized = true;
  remote->values = {{"group", "12"},
                    {"taichi_configs", R"({"DE":{"android":{"platform":"android","country":"DE","thresholds":[1.5]}}})"}};
  InitManager();
  // The country is stored in lower case while the configuration's key is "DE", so the threshold
  // check below also covers matching the two regardless of case.
  Get<StorageCommon>()->SetCountry(std::string("de"));
  ASSERT_TRUE(config->FetchDataAsync(false));
  // A debug client fetches afresh every time.
  EXPECT_EQ(config->lastFetchExpirationMs(), ClientBuild::isDebug ? 0 : 12LL * 3600 * 1000);
  // The fetch callback has already run by now, since the fixture joins its worker, so a completion
  // handled straight on the worker would show here.
  EXPECT_FALSE(config->HasNewRemoteData());  // nothing happens on the worker thread
  // Running frames lets the main thread take up the finished fetch, activate it and send the
  // test-group request.
  RunSeconds(0.5f, 0.05f);
  EXPECT_EQ(remote->activatedOn, std::this_thread::get_id());
  EXPECT_TRUE(config->HasNewRemoteData());
  EXPECT_EQ(config->GetTaichiAC25Config().thresholds, (std::vector<float>{1.5f}));

  Protocol::CGetTestGroups asked;
  // The remote "group" value is only what the client asks with; the group that counts is the one
  // in the server's reply.
  auto r = Take("CGetTestGroups");
  ASSERT_TRUE(asked.ParseFromString(r.body));
  EXPECT_EQ(asked.group_id(), "12");
  Protocol::SGetTestGroups reply;
  reply.add_group_ids("1");
  r.done(0, "", reply.SerializeAsString());
  RunFrames(1);
  // The reply's "1" is stored in place of the "12" that was asked with, and the list of all groups
  // holds "1" alone, so the remote value itself never joined it.
  EXPECT_EQ(Prefs::GetString("group"), "1");
  EXPECT_TRUE(config->IsTargetPlayer());
  EXPECT_EQ(config->GetGroupsAll(), "1");

  // The remote table has an entry for DE only, so another country falls back to the default
  // thresholds. The lookup follows the stored country at each call, with no new fetch.
  Get<StorageCommon>()->SetCountry(std::string("fr"));
  EXPECT_EQ(config->GetTaichiAC25Config().thresholds, ChangeableConfig::DEFAULT_TAICHI_AC_25_CONFIG.thresholds);
}

// The desktop's own service has no remote values: a fetch completes with nothing new, so the defaults
// stay and no test group is asked for.
TEST_F(RemoteConfigTest, TheDesktopServiceCompletesAFetchWithTheDefaults) {
  engine::testing::CaptureSdkLog(log);
  auto* config = ChangeableConfig::Instance();
  // Null takes out the fixture's service installed in SetUp, which leaves the desktop's own to
  // answer.
  config->SetRemoteService(nullptr);
  Pluvex::FirebaseState::Instance()->Initialized = true;
  InitManager();
  ASSERT_TRUE(config->FetchDataAsync(false));
  RunSeconds(0.5f, 0.05f);
  EXPECT_TRUE(LogContains("Firebase RemoteConfig Fetch completed successfully!"));
  EXPECT_FALSE(LogContains("encountered an error"));
  EXPECT_FALSE(LogContains("Fetch failed"));
  // This flag tells that a fetch completed, not that it brought values: it is set here although no
  // group came with it.
  EXPECT_TRUE(config->HasNewRemoteData());
  EXPECT_EQ(Pending("CGetTestGroups"), 0u);
  EXPECT_TRUE(config->GetGroups().empty());
}

class PlayerPropertiesTest : public RemoteConfigTest {
 protected:
  PlayerPropertiesManager* PP() { return PlayerPropertiesManager::Instance(); }
  // Answers a CGetConfig request that is already waiting, so call it only after something that
  // sends one, such as FetchMarketingOverrides or a due Step.
  void Overrides(const std::string& json) {
    Protocol::SGetConfig reply;
    reply.mutable_config()->set_json(json);
    Answer("CGetConfig", reply);
  }
};

TEST_F(PlayerPropertiesTest, PurchaseLikelihoodClasses) {
  InitManager();
  auto* common = Get<StorageCommon>();
  // Predictions of the remote service, first match wins.
  Pluvex::FirebaseState::Instance()->Initialized = true;
  struct Case {
    std::vector<const char*> trueKeys;
    PlayerPurchaseType expect;
  };
  // The order of the cases matters: the first has two keys true and the stronger one wins, and the
  // last expects the type left by the case before it.
  for (auto c : {Case{{"purchase_probability_most_likely", "purchase_probability_middle"},
                      PlayerPurchaseType::HIGH_POSSIBILITY_TO_PAY},
                 Case{{"purchase_probability_middle"}, PlayerPurchaseType::LOW_POSSIBILITY_TO_PAY},
                 Case{{"purchase_probability_least_likely"}, PlayerPurchaseType::NO_POSSIBILITY_TO_PAY},
                 Case{{}, PlayerPurchaseType::NO_POSSIBILITY_TO_PAY}}) {  // nothing true: the type stays
    remote->values.clear();
    for (auto k : c.trueKeys) remote->values[k] = "true";
    PP()->FetchPlayerPurchaseType();
    EXPECT_EQ(PP()->GetPlayerPurchaseType(), c.expect) << c.trueKeys.size();
  }

  // A marketing override: matched after lower-casing and white-space removal; 0 and a non-integer skipped.
  common->Marketing().SetCampaign(std::string("Summer Promo US"));
  // Starts at a value the reply can't produce here, so a callback that never runs fails the check.
  PlayerPurchaseType got = PlayerPurchaseType::UNKNOWN;
  PP()->FetchMarketingOverrides([&](PlayerPurchaseType t) { got = t; });
  // The campaign reduces to "summerpromous". "summer" occurs in it but its 0 is skipped, "three"
  // is no integer, and "summerpromo" gives 3, the low possibility; "promo" would match as well but
  // does not win.
  Overrides(R"({"summer":0,"summer promo":"three","summerpromo":3,"promo":4})");
  EXPECT_EQ(got, PlayerPurchaseType::LOW_POSSIBILITY_TO_PAY);
  EXPECT_TRUE(PlayerPropertiesManager::fuzzyContains("Summer Promo US", "summer promo"));

  // The timed rule takes it and stores it with the override flag; it then wins over predictions.
  PP()->Step(PlayerPropertiesManager::SYNC_INTERVAL);
  Overrides(R"({"summerpromo":3})");
  EXPECT_EQ(common->AdsPredictUserGroup(), 3);
  EXPECT_TRUE(common->AdsUserGroupMarketingOverride());
  // On its own this prediction gives the high possibility, as in the first case above, so the low
  // one below can only come from the stored override.
  remote->values = {{"purchase_probability_most_likely", "true"}};
  PP()->FetchPlayerPurchaseType();
  EXPECT_EQ(PP()->GetPlayerPurchaseType(), PlayerPurchaseType::LOW_POSSIBILITY_TO_PAY);

  // Any revenue makes the player PAID whatever else says, and overrides are refused.
  common->SetRevenueUSDCents(250);
  PP()->FetchPlayerPurchaseType();
  EXPECT_EQ(PP()->GetPlayerPurchaseType(), PlayerPurchaseType::PAID);
  // Drops the requests left from the steps above, so the counts below see only what the next steps
  // send.
  transport->pending.clear();
  PP()->Step(PlayerPropertiesManager::UPLOAD_INTERVAL);  // sync and upload due together: upload waits a frame
  EXPECT_EQ(Pending("CUpdatePersonas"), 0u);
  // The sync was due in this step, yet a paying player is not asked about overrides at all.
  EXPECT_EQ(Pending("CGetConfig"), 0u);
  // No time passes in this step, so the upload it sends was still due from the step before.
  PP()->Step(0.0f);
  EXPECT_EQ(Pending("CUpdatePersonas"), 1u);
}

TEST_F(PlayerPropertiesTest, DownloadedPersonaIsStoredAndASecondDownloadInFlightIsRefused) {
  InitManager();
  std::vector<bool> results;
  PP()->Sync([&](bool ok) { results.push_back(ok); });
  // Refused at once with false while the first download waits for its answer; the first one's
  // callback is untouched and still gets true later.
  PP()->Sync([&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results, (std::vector<bool>{false}));
  Protocol::SGetPersonas reply;
  reply.mutable_personas()->set_player_id(42);
  Answer("CGetPersonas", reply);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_TRUE(PP()->IsInitialized());
  engine::Application::ResetForTests();
  // Loaded anew after the reset, so the id comes from the stored profile and not from memory.
  PlayerPropertiesManager::Instance()->Load();
  EXPECT_EQ(PlayerPropertiesManager::Instance()->PlayerProperties().player_id(), 42u);
}

// A download holds a mark that refuses a second one. Each way it can end, whether by reply, empty
// reply, error or exception, must clear that mark, or no later download would start.
TEST_F(PlayerPropertiesTest, EveryEndingOfAFetchLetsTheNextOneStart) {
  InitManager();
  std::vector<bool> results;
  auto sync = [&] { PP()->Sync([&](bool ok) { results.push_back(ok); }); };
  sync();
  Protocol::SGetPersonas reply;
  reply.mutable_personas()->set_player_id(42);
  Answer("CGetPersonas", reply);

  // A reply without a persona keeps the held and stored one.
  sync();
  // An empty reply still reports true to the callback; it just must not overwrite player 42.
  Answer("CGetPersonas", Protocol::SGetPersonas());
  EXPECT_EQ(PP()->PlayerProperties().player_id(), 42u);
  // An error ends it too, and its message is an error line whatever the code (offline too).
  std::vector<std::pair<QuenlowSDK::DebugLogLevel, std::string>> lines;
  engine::testing::CaptureSdkLog(lines);
  for (auto [code, text] : {std::pair{2, "server busy"}, {5, "no network"}}) {
    sync();
    Take("CGetPersonas").done(code, text, "");
    RunFrames(1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::pair{QuenlowSDK::DebugLogLevel::Error, std::string(text)}),
              lines.end()) << text;
  }
  // A fetch that throws before anything is sent (here the remote configuration's service).
  struct Throwing : FixtureRemoteConfig {
    void FetchAsync(int64_t, std::function<void(RemoteFetchResult)>) override { throw std::runtime_error("service down"); }
  };
  // The remote service has to count as started, or the fetch is turned down before it reaches the
  // throwing call.
  Pluvex::FirebaseState::Instance()->Initialized = true;
  ChangeableConfig::Instance()->SetRemoteService(std::make_shared<Throwing>());
  sync();
  ChangeableConfig::Instance()->SetRemoteService(remote);
  Pluvex::FirebaseState::Instance()->Initialized = false;
  sync();
  EXPECT_EQ(Pending("CGetPersonas"), 1u) << "the mark was cleared after the throw";
  Answer("CGetPersonas", reply);
  // In order: the first reply, the empty reply, the two errors, the throw, and the last reply.
  EXPECT_EQ(results, (std::vector<bool>{true, true, false, false, false, true}));

  engine::Application::ResetForTests();
  PP()->Load();
  EXPECT_EQ(PP()->PlayerProperties().player_id(), 42u);
}

std::string Base64Of(const std::string& bytes) {
  return QuenlowSDK::Util::RijndaelManager::ToBase64(QuenlowSDK::Util::Bytes(bytes.begin(), bytes.end()));
}

// Undoes only the Base64 layer, so the result is the bytes as stored, enciphered or plain, ready
// to be searched for readable text.
std::string StoredBytes() {
  QuenlowSDK::Util::Bytes bytes;
  EXPECT_TRUE(QuenlowSDK::Util::RijndaelManager::FromBase64(Prefs::GetString(PlayerPropertiesManager::PLAYER_PROPERTIES_KEY), bytes));
  return std::string(bytes.begin(), bytes.end());
}

// The strings here are the ones the tests search the stored bytes for; change them in both places,
// or those searches pass without proving anything.
PlayerPropertiesManager::Personas PersonalProfile() {
  PlayerPropertiesManager::Personas p;
  p.set_player_id(7);
  p.set_email("pat@mail.example");
  p.set_facebook_name("Pat Example");
  p.set_device_id("device-1234");
  return p;
}

TEST_F(PlayerPropertiesTest, ProfileIsStoredEncipheredAndAnOldPlainOneIsEncipheredOnRead) {
  const char* key = PlayerPropertiesManager::PLAYER_PROPERTIES_KEY;
  auto profile = PersonalProfile();
  // A null callback is allowed.
  PP()->Sync(nullptr);
  Protocol::SGetPersonas reply;
  *reply.mutable_personas() = profile;
  Answer("CGetPersonas", reply);
  std::string enciphered = StoredBytes();
  for (const char* personal : {"pat@mail.example", "Pat Example", "device-1234"})
    EXPECT_EQ(enciphered.find(personal), std::string::npos) << personal;

  // A value of an earlier version: plain protobuf in Base64.
  Prefs::SetString(key, Base64Of(profile.SerializeAsString()));
  Prefs::Save();
  engine::Application::ResetForTests();
  PP()->Load();
  EXPECT_EQ(PP()->PlayerProperties().SerializeAsString(), profile.SerializeAsString());
  // Load itself wrote the enciphered form back; nothing else has saved the profile since the plain
  // value was set.
  EXPECT_EQ(StoredBytes().find("pat@mail.example"), std::string::npos);
  EXPECT_FALSE(Prefs::HasKey(std::string(key) + ".damaged"));

  // What was written back reads as the same profile after a restart.
  Prefs::Close();
  engine::Application::ResetForTests();
  PP()->Load();
  EXPECT_EQ(PP()->PlayerProperties().SerializeAsString(), profile.SerializeAsString());
}

// In the second value each byte 0x0b is a protobuf tag that opens group 1 (1 * 8 + wire type 3),
// so three groups open, none closes and parsing fails.
TEST_F(PlayerPropertiesTest, UnreadableProfileIsKeptAsideAndTheProfileStartsEmpty) {
  const std::string key = PlayerPropertiesManager::PLAYER_PROPERTIES_KEY;
  // Not Base64; Base64 of bytes that are neither enciphered nor a profile (a group never ended).
  for (std::string stored : {std::string("not Base64!"), Base64Of("\x0b\x0b\x0b")}) {
    engine::Application::ResetForTests();
    // Clears the ".damaged" copy of the round before, which could otherwise stand in for this
    // round's.
    Prefs::DeleteAll();
    Prefs::SetString(key, stored);
    PP()->Load();
    EXPECT_EQ(PP()->PlayerProperties().player_id(), 0u) << stored;
    EXPECT_FALSE(Prefs::HasKey(key)) << stored;
    EXPECT_EQ(Prefs::GetString(key + ".damaged"), stored);
  }
}

// With no key an enciphered value can't be told from a damaged one, so Load must neither rewrite
// the value nor move it aside, even though this one is plain. The profile just stays empty in
// memory.
TEST_F(PlayerPropertiesTest, WithoutAStorageKeyTheStoredProfileIsLeftAlone) {
  const std::string key = PlayerPropertiesManager::PLAYER_PROPERTIES_KEY;
  std::string plain = Base64Of(PersonalProfile().SerializeAsString());
  Prefs::SetString(key, plain);
  std::filesystem::remove(assets + "/Settings/StorageCipher.json");
  PP()->Load();
  EXPECT_EQ(PP()->PlayerProperties().player_id(), 0u);
  EXPECT_EQ(Prefs::GetString(key), plain);
  EXPECT_FALSE(Prefs::HasKey(key + ".damaged"));
}

}  // namespace
