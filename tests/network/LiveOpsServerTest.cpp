// Live-operations commands against the game test server: leaderboards kept by the server for several
// players (ranking, the friends board, several boards updated and quit), segmented configuration in both
// forms, and the fixture replies of bundles, the shop, test groups, ad mediation and activity times.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

#include "config/UserGroupConfigManager.h"
#include "config/hub/ConfigHubManager.h"
#include "network/APIManager.h"
#include "network/proto/abtest_api.pb.h"
#include "network/proto/account.pb.h"
#include "network/proto/activity.pb.h"
#include "network/proto/ad_mediation.pb.h"
#include "network/proto/bundle_activity.pb.h"
#include "network/proto/leaderboard_api.pb.h"
#include "network/proto/shop.pb.h"
#include "sdk/account/AccountManager.h"
#include "storage/CommonRecord.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageCommon.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"

namespace {

namespace Protocol = QuenlowSDK::Network::API::Protocol;
using engine::testing::GameServer;
using nlohmann::json;
using QuenlowSDK::Account::AccountManager;
using QuenlowSDK::Network::API::APIManager;

// Milliseconds. SetUp hands this to the server as its clock, and the fixture test checks start
// times as offsets from it: 1767139200000 - 3600000 = 1767135600000, one hour earlier.
constexpr int64_t kNow = 1767139200000LL;

// What one Call came to. The success callback sets code to 0, the error callback sets the server's
// code and leaves reply empty.
template <typename TResp>
struct Outcome {
  bool answered = false;
  // -1 stands until a callback runs, so a call that timed out cannot pass a check for code 0.
  int32_t code = -1;
  TResp reply;
};

// Runs each test against its own server with three players known to it. A test acts as one player
// at a time by swapping the login token with As, then sends typed requests through Call, which
// blocks by running frames. State set through As is global to the client and holds until the next
// As.
class LiveOpsServerTest : public engine::testing::NetTest {
 protected:
  // The order matters: the server must exist before its address and secret can be given to the
  // client, its clock is set before players are added, and As needs the players map filled. A test
  // starts signed in as p1.
  void SetUp() override {
    NetTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    engine::testing::CaptureSdkLog(lines);
    server->Op({{"op", "clock"}, {"ms", kNow}});
    engine::testing::ConnectApiTo(server->Url(), server->secret());
    for (const char* id : {"p1", "p2", "p3"}) players[id] = server->AddPlayer(id);
    As("p1");
  }
  // The server is dropped before the base class tears down. Left to the destructor, it would
  // outlive NetTest::TearDown.
  void TearDown() override {
    server.reset();
    NetTest::TearDown();
  }
  // Switches the player behind later requests without sending anything. An id that SetUp did not
  // add makes at() throw.
  void As(const std::string& id) {
    const json& pair = players.at(id);
    AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"], pair["tokenExpire"].get<uint64_t>());
    AccountManager::Instance()->SetLoginStatus(QuenlowSDK::Account::LoginStatus::LOGIN);
  }
  // Sends one request and runs frames until either callback has fired, so requests made through it
  // reach the server one after another. TResp has to be the reply type that belongs to TReq, as
  // nothing here deduces it.
  template <typename TReq, typename TResp>
  Outcome<TResp> Call(const TReq& request) {
    // Both callbacks hold a share of the outcome. A reply that comes after the wait has given up
    // then writes to live memory, not to a finished stack frame.
    auto out = std::make_shared<Outcome<TResp>>();
    APIManager::Instance()->Send<TReq, TResp>(
        request,
        [out](const TResp& reply) {
          out->answered = true;
          out->code = 0;
          out->reply = reply;
        },
        [out](Protocol::ErrorCode code, const std::string&, const TResp*) {
          out->answered = true;
          out->code = code;
        });
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. After a
    // timeout the caller gets the default outcome with code -1.
    EXPECT_TRUE(FramesUntil([out] { return out->answered; })) << TReq::descriptor()->name();
    return *out;
  }
  // Leaves `who` signed in, so a test that goes on as another player must call As again. The entry
  // id in the reply shows that the server took the score for the player whose token was set.
  void Post(const std::string& who, const std::string& board, const std::string& score) {
    As(who);
    Protocol::CUpdateLeaderboard update;
    update.set_leaderboard_id(board);
    update.set_score(score);
    update.set_extra(who + " extra");
    auto out = Call<Protocol::CUpdateLeaderboard, Protocol::SUpdateLeaderboard>(update);
    EXPECT_EQ(out.code, 0) << who;
    EXPECT_EQ(out.reply.me().leaderboard_entry_id(), who);
  }
  // Puts id, score and rank of each row in one string, in reply order: p1 with score 300 at rank 1
  // becomes "p1:300#1". One vector comparison then checks row count, order, scores and ranks
  // together.
  static std::vector<std::string> Order(const google::protobuf::RepeatedPtrField<Protocol::LeaderboardEntry>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.leaderboard_entry_id() + ":" + std::to_string(r.score()) + "#" +
                                             std::to_string(r.rank()));
    return out;
  }
  // Counts captured lines holding the text, not occurrences: a line with the text twice adds 1,
  // since the comparison yields a bool.
  size_t Lines(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }

  std::unique_ptr<GameServer> server;
  // Login tokens as returned by AddPlayer, keyed by player id; As reads them.
  std::map<std::string, json> players;
  // Filled by the SDK log capture that SetUp starts, and read by Lines.
  std::vector<std::string> lines;
};

// The scores are posted out of order, 300, 100, 200, so a board that kept posting order would give
// p1, p2, p3 and not the expected p1, p3, p2.
TEST_F(LiveOpsServerTest, ThreePlayersPostScoresAndReadTheBoardInOrder) {
  Post("p1", "weekly", "300");
  Post("p2", "weekly", "100");
  Post("p3", "weekly", "200");
  // The last Post left p3 signed in. The reply's `me` follows the token, so p2 with 100 points
  // must read rank 3.
  As("p2");
  Protocol::CListLeaderboard list;
  list.set_leaderboard_id("weekly");
  list.set_count(10);
  list.set_desc(true);
  auto out = Call<Protocol::CListLeaderboard, Protocol::SListLeaderboard>(list);
  ASSERT_EQ(out.code, 0);
  EXPECT_EQ(Order(out.reply.leaderboard_entries()), (std::vector<std::string>{"p1:300#1", "p3:200#2", "p2:100#3"}));
  EXPECT_EQ(out.reply.me().rank(), 3u);
  EXPECT_EQ(out.reply.leaderboard_entries(1).extra(), "p3 extra");
  EXPECT_EQ(out.reply.leaderboard_info(), "weekly");
  // Paged, and the other way round.
  list.set_offset(1);
  // The board id is still set from the first listing. Ascending order is 100, 200, 300; offset 1
  // skips p2 and count 1 takes p3, whose rank is still 2.
  list.set_count(1);
  list.set_desc(false);
  out = Call<Protocol::CListLeaderboard, Protocol::SListLeaderboard>(list);
  EXPECT_EQ(Order(out.reply.leaderboard_entries()), (std::vector<std::string>{"p3:200#2"}));

  // A score that is no number is the server's write error.
  Protocol::CUpdateLeaderboard bad;
  bad.set_leaderboard_id("weekly");
  bad.set_score("12e3");
  // The inner parentheses are needed: without them the preprocessor would split the macro argument
  // at the comma between the template types.
  EXPECT_EQ((Call<Protocol::CUpdateLeaderboard, Protocol::SUpdateLeaderboard>(bad).code),
            Protocol::LEADERBOARD_WRITE_ERROR);
  // Both share "/api/leaderboard" and differ only by the method header.
  std::vector<std::string> methods;
  // The log is in order of arrival, and Call waits for each answer, so the sequence is fixed:
  // three posts, two listings, then the refused update, which is recorded as well.
  for (auto& r : server->Requests())
    if (r["path"] == "/api/leaderboard") methods.push_back(r["method"]);
  EXPECT_EQ(methods, (std::vector<std::string>{"POST", "POST", "POST", "GET", "GET", "POST"}));
}

TEST_F(LiveOpsServerTest, TheFriendsBoardShowsOnlyPlayersBoundToThePostedFacebookIds) {
  // The server has to know which Facebook account this token stands for before p2 can bind with it
  // below.
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-2"}, {"facebookId", "fb-2"}, {"name", "Two"}});
  As("p2");
  Protocol::CBindFacebook bind;
  bind.set_facebook_token("fb-token-2");
  ASSERT_EQ((Call<Protocol::CBindFacebook, Protocol::SBindFacebook>(bind).code), 0);
  Post("p1", "weekly", "10");
  Post("p2", "weekly", "20");
  Post("p3", "weekly", "30");
  // p3 is named too, but bound to no Facebook account.
  server->Op({{"op", "friends"}, {"id", "p1"}, {"facebookIds", {"fb-2", "fb-3"}}});
  // The friends list was posted for p1, while the last Post left p3 signed in.
  As("p1");
  Protocol::CListLeaderboardFriends friends;
  friends.set_leaderboard_id("weekly");
  friends.set_count(10);
  friends.set_desc(true);
  auto out = Call<Protocol::CListLeaderboardFriends, Protocol::SListLeaderboardFriends>(friends);
  ASSERT_EQ(out.code, 0);
  // The rank counts the whole board, not the filtered rows: p3 leads with 30, so p2 with 20 stays
  // at 2 though it is the only row. p1's own score of 10 is not listed.
  EXPECT_EQ(Order(out.reply.leaderboard_entries()), (std::vector<std::string>{"p2:20#2"}));
}

// Both players write to two boards in one message, p1 then leaves both, and the checks look at the
// result from p1's side, from the server's and from p2's.
TEST_F(LiveOpsServerTest, SeveralBoardsAreUpdatedListedAndQuit) {
  for (const auto& [who, score] : std::vector<std::pair<std::string, std::string>>{{"p1", "5"}, {"p2", "9"}}) {
    As(who);
    Protocol::CUpdateMultipleLeaderboards update;
    // One entry per board type, with the same score in both, so each player ends up on two boards
    // after a single request.
    for (const char* type : {"daily", "season"}) {
      auto* data = update.add_data_list();
      data->set_leaderboard_type(type);
      data->set_score(score);
      (*data->mutable_unique_args())["level"] = "12";
    }
    ASSERT_EQ((Call<Protocol::CUpdateMultipleLeaderboards, Protocol::SUpdateMultipleLeaderboards>(update).code), 0);
  }
  As("p1");
  Protocol::CListMultipleLeaderboards list;
  auto* query = list.add_query_list();
  query->set_leaderboard_type("daily");
  query->set_count(10);
  query->set_desc(true);
  auto listed = Call<Protocol::CListMultipleLeaderboards, Protocol::SListMultipleLeaderboards>(list);
  ASSERT_EQ(listed.code, 0);
  // at() on a protobuf map needs the key to be present, so its presence is asserted first.
  ASSERT_EQ(listed.reply.leaderboards().count("daily"), 1u);
  const auto& daily = listed.reply.leaderboards().at("daily");
  EXPECT_EQ(Order(daily.leaderboard_entries()), (std::vector<std::string>{"p2:9#1", "p1:5#2"}));
  // The request names a board type, the reply the running board of that type: "daily" is answered
  // with "daily-1".
  EXPECT_EQ(daily.current_leaderboard_id(), "daily-1");
  EXPECT_EQ(daily.me().rank(), 2u);

  // Sent as p1, who has been signed in since the listing.
  Protocol::CQuitMultipleLeaderboards quit;
  quit.add_leaderboard_type_list("daily");
  quit.add_leaderboard_type_list("season");
  ASSERT_EQ((Call<Protocol::CQuitMultipleLeaderboards, Protocol::SQuitMultipleLeaderboards>(quit).code), 0);
  Protocol::CGetMultipleLeaderboardsMeInfo me;
  me.add_leaderboard_type_list("daily");
  me.add_leaderboard_type_list("season");
  auto mine = Call<Protocol::CGetMultipleLeaderboardsMeInfo, Protocol::SGetMultipleLeaderboardsMeInfo>(me);
  ASSERT_EQ(mine.code, 0);
  // Leaving a board does not remove its type from the answer. The entry still carries the board's
  // info, and only the player's own row is absent.
  for (const char* type : {"daily", "season"}) {
    ASSERT_EQ(mine.reply.info_map().count(type), 1u) << type;
    EXPECT_FALSE(mine.reply.info_map().at(type).has_me()) << type;
    EXPECT_EQ(mine.reply.info_map().at(type).leaderboard_info().leaderboard_id(), std::string(type) + "-1");
  }
  // The server's member lists confirm it: p2 alone remains on both boards.
  EXPECT_EQ(server->Op({{"op", "boards"}})["boards"], (json{{"daily-1", {"p2"}}, {"season-1", {"p2"}}}));
  As("p2");
  mine = Call<Protocol::CGetMultipleLeaderboardsMeInfo, Protocol::SGetMultipleLeaderboardsMeInfo>(me);
  // p2 led with 9 against 5 before p1 left and still reads rank 1, so p1's quitting did not take
  // p2's row along.
  EXPECT_EQ(mine.reply.info_map().at("daily").me().rank(), 1u);
}

// Adds initialised storage records to the server fixture, because segmentation replies are written
// into the common record. Full and ByGroup wrap the two overloads of the config request and share
// one answer slot, filled by Keep.
class SegmentationServerTest : public LiveOpsServerTest {
 protected:
  void SetUp() override {
    LiveOpsServerTest::SetUp();
    // A skip or fatal failure only leaves the function it happens in, so the base SetUp returns
    // here as usual. Without this check the storage would be set up for a test that will not run.
    if (IsSkipped() || HasFatalFailure()) return;
    records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
  }
  static QuenlowSDK::Storage::StorageCommon* Common() { return QuenlowSDK::CommonRecord(); }
  // The form that takes module names only. The result points at the fixture's `reply`, so the next
  // Full or ByGroup changes what an earlier pointer shows; it is null when the request failed.
  const Protocol::SGetSegmentationConfig* Full(const std::vector<std::string>& modules) {
    answered = false;
    UserGroupConfigManager::Instance()->Request(
        modules, [this](bool ok, const Protocol::SGetSegmentationConfig* r) { Keep(ok, r); }, false);
    EXPECT_TRUE(FramesUntil([this] { return answered; }));
    return ok ? &reply : nullptr;
  }
  // The form that sends a group id with each module name, chosen by the map argument. The returned
  // pointer follows the same rule as that of Full.
  const Protocol::SGetSegmentationConfig* ByGroup(const std::unordered_map<std::string, uint32_t>& modules) {
    answered = false;
    UserGroupConfigManager::Request(
        modules, [this](bool ok, const Protocol::SGetSegmentationConfig* r) { Keep(ok, r); }, false);
    EXPECT_TRUE(FramesUntil([this] { return answered; }));
    return ok ? &reply : nullptr;
  }
  // Copies the reply so that it can be read after the callback has returned. A null reply leaves
  // the previous contents in place, which is why callers must go by `ok`.
  void Keep(bool success, const Protocol::SGetSegmentationConfig* r) {
    answered = true;
    ok = success;
    if (r) reply = *r;
  }
  std::vector<std::shared_ptr<QuenlowSDK::Storage::StorageBase>> records;
  bool answered = false, ok = false;
  Protocol::SGetSegmentationConfig reply;
};

TEST_F(SegmentationServerTest, TheFullFormStoresTheCampaignCodeAndTheByGroupFormKeepsIt) {
  const auto* full = Full({"config_tmatchlevel", "config_ad"});
  ASSERT_TRUE(full);
  EXPECT_EQ(full->version_code().at("config_tmatchlevel").android_version(), 3u);
  EXPECT_EQ(full->version_code().at("config_tmatchlevel").ios_version(), 9u);
  EXPECT_EQ(Common()->CampaignTypeCode(), 5);
  EXPECT_EQ(Common()->RemoteGroupIdDatas().Get("config_tmatchlevel"), 2u);
  EXPECT_EQ(Common()->RemoteGroupIdDatas().Get("config_ad"), 1u);

  // The server's code has changed, but a reply to the by-group form leaves the stored one alone.
  server->Op({{"op", "campaign"}, {"code", 9}});
  // From here `full` shows this reply too, since both pointers lead to the same member; its checks
  // had to come first.
  const auto* pinned = ByGroup({{"config_tmatchlevel", 0}});
  ASSERT_TRUE(pinned);
  EXPECT_EQ(pinned->campaign_type_code(), 9);
  EXPECT_EQ(pinned->group_id_data().at("config_tmatchlevel"), 0u);
  EXPECT_EQ(Common()->CampaignTypeCode(), 5);
  // Group ids are stored by both forms: the 2 written by the full form is now 0. Only the campaign
  // code is left at 5.
  EXPECT_EQ(Common()->RemoteGroupIdDatas().Get("config_tmatchlevel"), 0u);
  json asked = server->Requests().back()["request"];
  EXPECT_EQ(asked["config_key"], (json{"config_tmatchlevel"}));
  // This form sends the module names and, beside them, a map from name to group id.
  EXPECT_EQ(asked["config_group_id"], (json{{"config_tmatchlevel", 0}}));

  // An empty by-group form sends nothing and never answers.
  const size_t before = server->Requests().size();
  bool called = false;
  UserGroupConfigManager::Request(std::unordered_map<std::string, uint32_t>{},
                                  [&](bool, const Protocol::SGetSegmentationConfig*) { called = true; }, false);
  // A few frames give a wrongly sent request, or its callback, time to show up before the checks.
  RunFrames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(server->Requests().size(), before);

  // Offline the failure is still an error line.
  std::vector<std::string> errors;
  // A second capture with its own list, limited to errors, so the count below is not mixed with
  // other log lines.
  engine::testing::CaptureSdkLog(errors, QuenlowSDK::DebugLogLevel::Error);
  engine::testing::SetApiNetwork(false);
  // The callback still runs without a network, with ok false; that ends the wait in Full and turns
  // its result into null.
  EXPECT_EQ(Full({"config_ad"}), nullptr);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "### SGetSegmentationConfig response Error ###no network"), 1);
}

TEST_F(SegmentationServerTest, AReplyNamingAModuleTheHubDoesNotKnowIsOneLineAndIgnored) {
  // The reply has to be swapped before the login below, because that is what makes the hub ask for
  // its configuration.
  server->Op({{"op", "liveops"}, {"name", "segmentation"}, {"file", "segmentation_unknown_module.json"}});
  auto* hub = ConfigHubManager::Instance();
  hub->AutoSync = true;
  hub->OnLoginSuccess();
  // The test has no callback from the hub to wait for, so the log line itself is the signal. The
  // extra frames after it would let a repeated line appear and break the exact count of 1.
  ASSERT_TRUE(FramesUntil([&] { return Lines("is unregister when initial from server.") > 0; }));
  RunFrames(3);
  EXPECT_EQ(Lines("ConfigHub -> the config_unknown is unregister when initial from server."), 1u);
  EXPECT_FALSE(hub->cacheModuleExist("config_unknown"));
}

TEST_F(LiveOpsServerTest, FixtureRepliesOfBundlesShopTestGroupsAdMediationAndActivityTimes) {
  Protocol::CGetResBundles bundles;
  bundles.set_platform(Protocol::PLATFORM_GOOGLE);
  bundles.set_version(1);
  auto res = Call<Protocol::CGetResBundles, Protocol::SGetResBundles>(bundles);
  ASSERT_EQ(res.code, 0);
  ASSERT_EQ(res.reply.bundle_activities_size(), 1);
  EXPECT_EQ(res.reply.bundle_activities(0).resource_path_size(), 1);
  // One hour before the server's clock. The cast matches the unsigned field, as kNow is signed.
  EXPECT_EQ(res.reply.bundle_activities(0).start_time(), static_cast<uint64_t>(kNow - 3600000));
  // The same request body goes to its own address for the other list.
  Protocol::CGetNewResBundles fresh;
  // Platform and version can be carried over as bytes because both request types use the same
  // field numbers for them.
  ASSERT_TRUE(fresh.ParseFromString(bundles.SerializeAsString()));
  auto next = Call<Protocol::CGetNewResBundles, Protocol::SGetNewResBundles>(fresh);
  ASSERT_EQ(next.reply.bundle_activities_size(), 1);
  EXPECT_TRUE(next.reply.bundle_activities(0).manual_end());
  EXPECT_EQ(server->Requests().back()["path"], "/api/bundle_activity/new_res_bundles");
  auto plain = Call<Protocol::CGetBundles, Protocol::SGetBundles>(Protocol::CGetBundles());
  ASSERT_EQ(plain.reply.bundle_activities_size(), 1);
  EXPECT_EQ(plain.reply.bundle_activities(0).img_url(), "https://img.invalid/spring.png");

  Protocol::CGetShopConfig shop;
  shop.set_platform(Protocol::PLATFORM_GOOGLE);
  auto sale = Call<Protocol::CGetShopConfig, Protocol::SGetShopConfig>(shop);
  ASSERT_EQ(sale.reply.shop_sale_configs_size(), 1);
  EXPECT_EQ(sale.reply.shop_sale_configs(0).shop_sale_data2(), -1);
  EXPECT_EQ(sale.reply.shop_sale_configs(0).open_param(), "20");
  // Compared as raw text, so spacing and key order in the fixture count too.
  EXPECT_EQ(sale.reply.shop_base_configs(), R"({"tabs":["coins","gems"]})");

  auto groups = Call<Protocol::CGetABTestConfig, Protocol::SGetABTestConfig>(Protocol::CGetABTestConfig());
  ASSERT_EQ(groups.reply.abtest_config_size(), 2);
  EXPECT_EQ(groups.reply.abtest_config().at("level_pace").group(), "B");
  // An empty payload is a valid entry: the group is in the map, it only has no data.
  EXPECT_EQ(groups.reply.abtest_config().at("shop_layout").payload(), "");

  auto ads = Call<Protocol::CGetAdMediationConfigs, Protocol::SGetAdMediationConfigs>(Protocol::CGetAdMediationConfigs());
  // The reply carries its configuration as JSON text within a string field, so it needs a parse of
  // its own.
  EXPECT_EQ(json::parse(ads.reply.json())["interstitial_cooldown"], 90);

  auto plainActivities = Call<Protocol::CGetActivities, Protocol::SGetActivities>(Protocol::CGetActivities());
  ASSERT_EQ(plainActivities.reply.activities_size(), 1);
  EXPECT_EQ(plainActivities.reply.activities(0).activity_sub_type(), "season");
  Protocol::CGetActivityTimes times;
  // Two types are asked for and one window comes back, so the reply's size need not match the
  // request's.
  times.add_activity_types("OPS_EVENT_TYPE_TMBATTLEPASS");
  times.add_activity_types("OPS_EVENT_TYPE_NONE");
  auto windows = Call<Protocol::CGetActivityTimes, Protocol::SGetActivityTimes>(times);
  ASSERT_EQ(windows.reply.activities_size(), 1);
  EXPECT_EQ(windows.reply.activities(0).start_time(), kNow - 3600000);
}

}  // namespace
