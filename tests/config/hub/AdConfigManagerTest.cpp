// The ad module: the packaged fallback cut to the player's group, served documents taken whole or refused whole,
// and the group rules.
#include <gtest/gtest.h>

#include "config/ConfigTestSupport.h"
#include "config/hub/AdConfigManager.h"

using namespace Quenlow::ConfigHub::Ad;

namespace {

// Builds a small but complete ad document and feeds it to the ad module both as the packaged asset
// and as served text. The tests then compare what the module holds after a local load, a served
// load and a refused one. The row counts they expect, such as two mappings and one banner, come
// from this document, so a change to its rows changes them too.
std::string Document(const std::string& skip = "", const std::string& bannerTable = R"([{"Id":1,"PlaceId":1,"GroupId":100,"UnlockLevel":15}])") {
  // The second mapping row spells its keys in lower case and must still count as an ordinary row.
  nlohmann::json doc = {
      {"version", {{{"AdVersion", 3}}}},
      {"mapping", {{{"Id", 1}, {"UserGroup", 0}, {"AdInterstitial", 1}}, {{"id", 2}, {"usergroup", 5}, {"adinterstitial", 2}}}},
      {"mailclaimreward", nlohmann::json::array()},
      {"global", nlohmann::json::array()},
      {"control", nlohmann::json::array()},
      {"rvad", {{{"Id", 1}, {"PlaceId", "Lives"}, {"LimitPerDayCoeffect", {1, 2}}}}},
      {"bonus", nlohmann::json::array()},
      {"adinterstitial", {{{"Id", 1}, {"PlaceId", 1}, {"GroupId", 1}, {"ShowInterval", 180}},
                          {{"Id", 2}, {"PlaceId", 1}, {"GroupId", 2}, {"ShowInterval", 60}}}},
      {"adbanner", nlohmann::json::parse(bannerTable)},
      {"removead", nlohmann::json::array()},
      {"rvshoplist", nlohmann::json::array()},
      {"rvshopchain", nlohmann::json::array()},
      {"activitycontrol", nlohmann::json::array()},
      {"rules", {{{"GroupId", 0}}, {{"GroupId", 5}}}}};
  // Removes the whole key, which is different from the empty arrays above: an empty table is
  // accepted, an absent one is not.
  if (!skip.empty()) doc.erase(skip);
  return doc.dump();
}

class AdConfigManagerTest : public config_testing::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // Written before InitManager, so the asset is in place for whatever reads it from then on.
    WriteAsset("Configs/UserGroup/ad.json", Document());
    InitManager();
  }
  AdConfigManager* Module() { return AdConfigManager::Instance(); }
  ::MetaData Served() {
    ::MetaData m = Module()->GetMetaDataDefault();
    // Group 9 is in neither the rules nor the mapping, so finding group 0 afterwards proves that
    // the served metadata was dropped.
    m.GroupId = 9;
    return m;
  }
};

TEST_F(AdConfigManagerTest, TheLocalFallbackKeepsOnlyTheDefaultGroupsMappingAndEveryOtherRow) {
  Module()->InitConfig(std::nullopt, std::nullopt);
  EXPECT_TRUE(Module()->IsLoaded);
  EXPECT_FALSE(Module()->IsRemote);
  EXPECT_EQ(Module()->MetaData->GroupId, 0);
  auto& mapping = Module()->GetConfig<Mapping>(CacheOperate::None, -1);
  // Of the rows for groups 0 and 5 only the first remains.
  ASSERT_EQ(mapping.size(), 1u);
  EXPECT_EQ(mapping[0].AdInterstitial, 1);
  EXPECT_EQ(Module()->GetConfig<AdInterstitial>(CacheOperate::None, -1).size(), 2u);  // selected by their readers
  EXPECT_EQ(Module()->RVAdList.at(0).LimitPerDayCoeffect, (std::vector<int32_t>{1, 2}));
  EXPECT_THROW(Module()->GetConfig<int>(CacheOperate::None, -1), std::invalid_argument);
}

TEST_F(AdConfigManagerTest, AServedDocumentIsTakenWholeAndOneLackingATableFallsBackToTheAsset) {
  Module()->InitConfig(Served(), Document());
  EXPECT_TRUE(Module()->IsRemote);
  EXPECT_EQ(Module()->MappingList.size(), 2u);  // served rows are the group's already

  Module()->InitConfig(Served(), Document("activitycontrol"));
  EXPECT_FALSE(Module()->IsRemote);
  EXPECT_EQ(Module()->MappingList.size(), 1u);
  EXPECT_EQ(Module()->MetaData->GroupId, 0);
}

TEST_F(AdConfigManagerTest, ATableThatFailsToParseLeavesEveryPreviousTableWhole) {
  ASSERT_TRUE(Module()->TryParseJsonData(Document()));
  EXPECT_FALSE(Module()->TryParseJsonData(Document("", "5")));  // the banner table is not an array
  EXPECT_FALSE(Module()->TryParseJsonData(Document("", R"([{"Id":"one"}])")));
  EXPECT_FALSE(Module()->TryParseJsonData(""));
  // Still the first document's counts after three refusals, so nothing was emptied or added to.
  EXPECT_EQ(Module()->MappingList.size(), 2u);
  EXPECT_EQ(Module()->AdInterstitialList.size(), 2u);
  EXPECT_EQ(Module()->AdBannerList.size(), 1u);

  // An unreadable asset leaves the module unloaded.
  WriteAsset("Configs/UserGroup/ad.json", "{");
  // A separate instance, because the shared one still holds the tables parsed above.
  AdConfigManager fresh;
  fresh.InitConfig(std::nullopt, std::nullopt);
  EXPECT_FALSE(fresh.IsLoaded);
  EXPECT_TRUE(fresh.MappingList.empty());
}

TEST_F(AdConfigManagerTest, HasGroupAnswersFromThePackagedRules) {
  EXPECT_TRUE(Module()->HasGroup(5));
  EXPECT_FALSE(Module()->HasGroup(4));
}

}  // namespace
