// The configuration hub and a module over it: full and targeted requests, the enciphered level-1 cache
// across a restart, version checks, the level-2 pin and the module's packaged fallback.
#include <gtest/gtest.h>

#include "config/ConfigTestSupport.h"
#include "config/hub/ConfigHubManager.h"
#include "config/hub/TMatchLevelConfigManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/util/DebugUtil.h"
#include "storage/RijndaelManager.h"
#include "support/SdkLogCapture.h"

namespace Protocol = QuenlowSDK::Network::API::Protocol;
using engine::Prefs;
using QuenlowSDK::Storage::StorageCommon;

namespace {
std::vector<std::string> sdk;

const char* kGuid = "config_tmatchlevel";
const char* kAsset = R"({"mapping":[{"Id":1,"UserGroup":0,"LevelUserGroup":300},{"id":2,"usergroup":3,"levelusergroup":301}],
  "store":[{"Id":1,"IapGroup":100}],"recharge":[{"Id":1,"IsOpen":1,"Gifts":[5,6]}],"revivemapping":[],
  "rules":[{"GroupId":0},{"GroupId":3}]})";

std::string Delivered(int levelGroup) {
  return R"({"mapping":[{"Id":9,"UserGroup":7,"LevelUserGroup":)" + std::to_string(levelGroup) +
         R"(}],"store":[],"recharge":[],"revivemapping":[]})";
}

Protocol::SGetSegmentationConfig Reply(int group, int version, const std::string& json) {
  Protocol::SGetSegmentationConfig reply;
  (*reply.mutable_config_data())[kGuid] = json;
  (*reply.mutable_group_id_data())[kGuid] = group;
  (*reply.mutable_version_code())[kGuid].set_android_version(version);
  (*reply.mutable_version_code())[kGuid].set_ios_version(1);  // only the Android number counts here
  reply.set_campaign_type_code(5);
  return reply;
}

class ConfigHubTest : public config_testing::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    ClientBuild::isDebug = false;  // a release client unless a case says otherwise
    WriteAsset("Configs/UserGroup/tmatchlevel.json", kAsset);
    updates = 0;
    handler = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::ConfigHubUpdatedEvent>(
        [this](QuenlowSDK::SDKEvents::ConfigHubUpdatedEvent&) { ++updates; });
  }
  void TearDown() override {
    ClientBuild::isDebug = ClientBuild::debugBuild;
    ConfigTest::TearDown();
  }
  // Start-up order: the module, then the hub.
  void Boot() {
    InitManager();
    Module()->Init();
    Hub()->AutoSync = true;
    Hub()->Init();
  }
  TMatchLevelConfigManager* Module() { return TMatchLevelConfigManager::Instance(); }
  ConfigHubManager* Hub() { return ConfigHubManager::Instance(); }
  int updates = 0;
  QuenlowSDK::HandlerRef<QuenlowSDK::SDKEvents::ConfigHubUpdatedEvent> handler;
};

TEST_F(ConfigHubTest, FullReplyIsCachedEncipheredSurvivesARestartAndPinnedGroupsAreFetchedByTarget) {
  Boot();
  EXPECT_FALSE(Module()->IsRemote);  // the packaged asset, cut down to group 0
  ASSERT_EQ(Module()->MappingList.size(), 1u);
  EXPECT_EQ(Module()->MappingList[0].LevelUserGroup, 300);
  EXPECT_EQ(Module()->RechargeList.at(0).Gifts, (std::vector<int32_t>{5, 6}));
  Protocol::CGetSegmentationConfig asked;
  ASSERT_TRUE(asked.ParseFromString(transport->pending.back().body));
  EXPECT_EQ(asked.config_key_size(), 1);

  Answer("CGetSegmentationConfig", Reply(7, 20, Delivered(777)));
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(Module()->IsRemote);
  EXPECT_EQ(Module()->MappingList.at(0).LevelUserGroup, 777);  // delivered rows, not filtered again
  EXPECT_EQ(Hub()->GetGroupIdSpecified(kGuid), 7);
  EXPECT_EQ(Get<StorageCommon>()->CampaignTypeCode(), 5);
  EXPECT_EQ(Get<StorageCommon>()->RemoteGroupIdDatas().Get(kGuid), 7u);
  EXPECT_EQ(Pending("CGetSegmentationConfig"), 0u);  // nothing pinned: the targeted form sends nothing
  std::string stored = Prefs::GetString("ConfigHub_config_tmatchlevel");
  EXPECT_EQ(stored.find("777"), std::string::npos);  // enciphered
  auto json = nlohmann::json::parse(QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(stored));
  EXPECT_EQ(json["GroupIdSpecified"], 7);
  EXPECT_EQ(json["Groups"]["7"]["MetaData"]["VersionAndroid"], 20);

  // A fresh run loads the cached group before the server answers.
  Manager()->SaveToLocal();
  engine::Application::ResetForTests();
  engine::Resources::SetRoot(assets);
  transport->Reinstall();
  Login();
  transport->pending.clear();
  Boot();
  EXPECT_TRUE(Module()->IsRemote);
  EXPECT_EQ(Module()->MappingList.at(0).LevelUserGroup, 777);
  Take("CGetSegmentationConfig");  // the start-up's full request stays unanswered

  // Pinned to group 3, which the cache lacks: the targeted request asks for it; the reply is cached
  // beside group 7, which stays the server's group, and the module reloads the pinned group.
  auto pin = std::make_shared<QuenlowSDK::Storage::StorageConfigHub>();
  pin->SetModule(std::string(kGuid));
  pin->SetVersionAndroid(20);
  pin->SetUserGroup(3);
  pin->SetDuration(-1);
  Get<StorageCommon>()->ConfigHub().Set(kGuid, pin);
  Hub()->CheckRemoteConfig();
  auto r = Take("CGetSegmentationConfig");
  ASSERT_TRUE(asked.ParseFromString(r.body));
  EXPECT_EQ(asked.config_group_id().at(kGuid), 3u);
  r.done(0, "", Reply(3, 20, Delivered(333)).SerializeAsString());
  RunFrames(1);
  EXPECT_EQ(Hub()->GetGroupIdSpecified(kGuid), 7);
  EXPECT_TRUE(Hub()->CacheExist(kGuid, 3));
  EXPECT_EQ(Module()->MappingList.at(0).LevelUserGroup, 333);
}

TEST_F(ConfigHubTest, SameVersionReplacesLowerIsIgnoredAndTheEventStillComes) {
  Boot();
  Answer("CGetSegmentationConfig", Reply(7, 20, Delivered(1)));
  struct Case {
    int version;
    int expectLevel;
  };
  for (auto c : {Case{20, 2}, Case{19, 2}, Case{14, 2}}) {  // 14 is also below the minimum (15)
    int before = updates;
    Hub()->DebugCacheGetRemote();
    Answer("CGetSegmentationConfig", Reply(7, c.version, Delivered(2)));
    EXPECT_EQ(updates, before + 1) << c.version;
    EXPECT_EQ(Module()->MappingList.at(0).LevelUserGroup, c.expectLevel) << c.version;
  }
  // A raised minimum drops the whole cached entry at its next read; the module then falls back to
  // its packaged rows, cut down to group 0.
  EXPECT_TRUE(Module()->IsRemote);
  EXPECT_EQ(Hub()->cacheGet(kGuid, 30, 30, -1, false), nullptr);
  EXPECT_FALSE(Prefs::HasKey("ConfigHub_config_tmatchlevel"));
  Hub()->LoadConfig(kGuid);
  EXPECT_FALSE(Module()->IsRemote);
  ASSERT_EQ(Module()->MappingList.size(), 1u);
  EXPECT_EQ(Module()->MappingList[0].LevelUserGroup, 300);
}

TEST_F(ConfigHubTest, DebugClientsTakeConfigurationsFromVersion12ReleaseClientsFrom15) {
  Boot();
  struct Case {
    bool debug;
    int version;
    bool taken;
  };
  int group = 10;  // a group per case, so an earlier higher version does not hide the minimum
  for (auto c : {Case{true, 11, false}, Case{true, 12, true}, Case{false, 14, false}, Case{false, 15, true}}) {
    ClientBuild::isDebug = c.debug;
    if (group > 10) Hub()->DebugCacheGetRemote();
    ++group;
    Answer("CGetSegmentationConfig", Reply(group, c.version, Delivered(1000 + group)));
    bool loaded = Module()->IsRemote && !Module()->MappingList.empty() &&
                  Module()->MappingList[0].LevelUserGroup == 1000 + group;
    EXPECT_EQ(loaded, c.taken) << c.debug << " " << c.version;
  }
}

TEST_F(ConfigHubTest, PinsExpireAndNothingIsPinnedOrRemoteWithoutASuccessfulLoad) {
  InitManager();
  Module()->Init();
  // Nothing loaded yet: UseCache has nothing to pin.
  Module()->processCache(CacheOperate::UseCache, -1);
  EXPECT_FALSE(Get<StorageCommon>()->ConfigHub().ContainsKey(kGuid));

  Module()->GetConfig<TMatchLevelConfigManager::Mapping>(CacheOperate::UseCache, 60000);
  EXPECT_EQ(Module()->GetCacheGroupId(false), 0);
  clock->AdvanceMs(60000);
  EXPECT_EQ(Module()->GetCacheGroupId(false), 0);  // valid through its last millisecond
  clock->AdvanceMs(1);
  engine::testing::CaptureSdkLog(sdk);
  Module()->GetConfig<TMatchLevelConfigManager::Mapping>(CacheOperate::None, -1);
  EXPECT_FALSE(Get<StorageCommon>()->ConfigHub().ContainsKey(kGuid));
  bool logged = false;
  for (auto& l : sdk) logged |= l.find("remove cacheL2:[config_tmatchlevel] - version out of time, remove it.") != std::string::npos;
  EXPECT_TRUE(logged);

  // A permanent pin; the description says so.
  Module()->GetConfig<TMatchLevelConfigManager::Mapping>(CacheOperate::UseCache, -1);
  EXPECT_NE(Module()->getCacheString().find("left<permanent>"), std::string::npos);

  // A failing load changes nothing, IsRemote included.
  WriteAsset("Configs/UserGroup/tmatchlevel.json", "{broken");
  Module()->IsRemote = false;
  Module()->InitConfig(std::nullopt, std::nullopt);
  EXPECT_FALSE(Module()->IsRemote);
  EXPECT_EQ(Module()->MappingList.size(), 1u);
}

TEST_F(ConfigHubTest, APinLastsItsDurationWhenTheClocksFallBack) {
  clock->SetZone("America/New_York");
  clock->SetUtcMs(engine::WallClock::FromDateTime(2024, 11, 3, 5, 30));  // 01:30 summer time
  InitManager();
  Module()->Init();
  Module()->GetConfig<TMatchLevelConfigManager::Mapping>(CacheOperate::UseCache, 3600000);
  clock->SetUtcMs(engine::WallClock::FromDateTime(2024, 11, 3, 6, 30));  // an hour later, in winter time
  EXPECT_EQ(Module()->GetCacheGroupId(false), 0);
  clock->AdvanceMs(1);
  EXPECT_EQ(Module()->GetCacheGroupId(false), -1);
}

TEST_F(ConfigHubTest, AnUndecodableCacheEntryIsKeptAsideAndStartUpGoesOn) {
  Prefs::SetString("ConfigHub_config_tmatchlevel", "not-a-cipher-text");
  Boot();
  EXPECT_FALSE(Module()->IsRemote);
  EXPECT_EQ(Module()->MappingList.size(), 1u);
  EXPECT_EQ(Prefs::GetString("ConfigHub_config_tmatchlevel.damaged"), "not-a-cipher-text");
  EXPECT_FALSE(Prefs::HasKey("ConfigHub_config_tmatchlevel"));
}



}  // namespace

TEST(ConfigHubUtilTest, DebugStringKeepsTwoHundredCharactersWholeCharactersIncluded) {
  std::string wide;
  for (int i = 0; i < 201; ++i) wide += "\xE9\x87\x91";  // 金, three bytes each
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"", ""},
      {std::string(200, 'a'), std::string(200, 'a')},
      {std::string(201, 'a'), std::string(200, 'a') + "..."},
      {wide.substr(0, 600), wide.substr(0, 600)},
      {wide, wide.substr(0, 600) + "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(ConfigHubUtil::DebugString(c.in), c.out) << c.in.size() << " bytes";
}
