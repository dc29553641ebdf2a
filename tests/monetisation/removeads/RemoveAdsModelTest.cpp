// The remove-ads offer's rules on a test clock: the automatic pop-up's interval and daily limit, who may see
// the offer, the row of the player's group, the offer list, and the "noad" table's reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "config/hub/AdConfigManager.h"
#include "engine/assets/Resources.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "storage/StorageTestSupport.h"
#include "support/SdkLogCapture.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageTMatch;

namespace {

constexpr int64_t kHour = 3600000;
// A whole number of days, so kDay0 + n * 24 * kHour is always a UTC midnight and the tests can
// place the day's change exactly.
constexpr int64_t kDay0 = 20000 * 24 * kHour;  // some day at 00:00 UTC

// Each test starts at 10:00 with the player exactly at the unlock level, a one-hour interval and
// two pop-ups a day. Windows are recorded in opened instead of being shown, and a test may call
// Config again to replace the rows.
class RemoveAdsModelTest : public storage_testing::StorageTest {
 protected:
  // The sink goes first, so nothing logged by the base teardown reaches the captured log.
  void TearDown() override {
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    StorageTest::TearDown();
  }
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    clock->SetUtcMs(kDay0 + 10 * kHour);
    Get<StorageTMatch>()->SetMainLevel(10);
    // ShowInterval is in seconds, while the test clock runs in milliseconds.
    Config({{{"Id", 1}, {"GroupId", 100}, {"TmUnlockLevel", 10}, {"ShowInterval", 3600}, {"LimitPerDay", 2},
             {"TmRemoveAdsGiftId", {2, 9, 1}}}},
           100);
    // The hook captures this fixture, so each SetUp has to install its own. Returning true reports
    // the window as opened.
    RemoveAds::Model::Served().openWindow = [this](int32_t type) {
      opened.push_back(type);
      return true;
    };
  }
  // The ad module's document with these remove-ads rows and a mapping row naming `group`.
  static void Config(const nlohmann::json& removead, int32_t group) {
    auto doc = nlohmann::json::object();
    for (const char* key : {"version", "mailclaimreward", "global", "control", "rvad", "bonus", "adinterstitial",
                            "adbanner", "rvshoplist", "rvshopchain", "activitycontrol"})
      doc[key] = nlohmann::json::array();
    // RemoveAdGroup selects the removead row by its GroupId, not by its Id.
    doc["mapping"] = {{{"Id", 1}, {"UserGroup", 0}, {"AdInterstitial", 1}, {"RemoveAdGroup", group}}};
    doc["removead"] = removead;
    auto* module = Quenlow::ConfigHub::Ad::AdConfigManager::Instance();
    // A failed ASSERT returns from Config only; the calling test runs on, with IsLoaded not set
    // here.
    ASSERT_TRUE(module->TryParseJsonData(doc.dump()));
    module->IsLoaded = true;
  }
  static RemoveAds::Model* Offer() { return RemoveAds::Model::Instance(); }
  std::vector<int32_t> opened;
};

TEST_F(RemoveAdsModelTest, TheAutomaticPopUpKeepsItsIntervalAcrossDaysAndItsDailyLimit) {
  struct Step {
    int64_t at;
    bool pops;
    int32_t dayCount;
    const char* why;
  };
  // The steps are one sequence: each depends on the record left by those before it. The 23:30
  // pop-up makes 00:10 too early at 40 minutes, and the refusal leaves the old day's count of 2.
  // At 01:00, 90 minutes have passed, so the pop-up comes and the count restarts at 1.
  const Step steps[] = {
      {kDay0 + 10 * kHour, true, 1, "a new record pops up at once"},
      {kDay0 + 10 * kHour + 1800000, false, 1, "half an hour later"},
      {kDay0 + 11 * kHour, false, 1, "exactly the interval is not more than it"},
      {kDay0 + 11 * kHour + 1000, true, 2, "just after the interval"},
      {kDay0 + 20 * kHour, false, 2, "the day's limit of two"},
      {kDay0 + 24 * kHour + 30 * 60000, true, 1, "the next day's first is not limited"},
      {kDay0 + 24 * kHour + 23 * kHour + 30 * 60000, true, 2, "23:30"},
      {kDay0 + 48 * kHour + 10 * 60000, false, 2, "a new day, but within the interval of 23:30"},
      {kDay0 + 48 * kHour + kHour, true, 1, "the new day once the interval has passed"},
  };
  for (const auto& s : steps) {
    clock->SetUtcMs(s.at);
    opened.clear();
    EXPECT_EQ(Offer()->CheckTMAutoOpen(), s.pops) << s.why;
    EXPECT_EQ(opened, s.pops ? std::vector<int32_t>{1} : std::vector<int32_t>{}) << "the discounted offer: " << s.why;
    EXPECT_EQ(Get<StorageMain>()->RemoveAds().TmDayPopNum(), s.dayCount) << s.why;
  }
}

TEST_F(RemoveAdsModelTest, TheOfferShowsFromItsUnlockLevelUntilEitherFlagIsSet) {
  Get<StorageTMatch>()->SetMainLevel(9);
  EXPECT_FALSE(Offer()->CanShow()) << "one level below the unlock";
  EXPECT_FALSE(Offer()->CheckTMAutoOpen());
  EXPECT_EQ(Get<StorageMain>()->RemoveAds().TmLastPopTime(), 0u) << "a refused check changes nothing";
  Get<StorageTMatch>()->SetMainLevel(10);
  EXPECT_TRUE(Offer()->CanShow());
  Get<StorageMain>()->SetRemoveAd(true);
  EXPECT_TRUE(Offer()->IsRemoveAds()) << "the wallet's flag";
  EXPECT_FALSE(Offer()->CanShow());
  // The first flag is cleared before the second is set, so each is shown to hide the offer alone.
  Get<StorageMain>()->SetRemoveAd(false);
  Offer()->Debug_SetIsBuy(true);
  EXPECT_TRUE(Offer()->IsRemoveAds()) << "the offer's own flag";
  // The level is reached and nothing has popped up yet, so only the flag can refuse here.
  EXPECT_FALSE(Offer()->CheckTMAutoOpen());
  EXPECT_TRUE(opened.empty());
}

TEST_F(RemoveAdsModelTest, TheGroupsRowAndTheOfferListInGiftOrder) {
  // Gift ids 2, 9 (not in the table) and 1 of the shipped "noad" table.
  auto list = Offer()->GetTmShopInfoList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].NoadGiftID, 2);
  EXPECT_EQ(list[1].NoadGiftID, 1);
  EXPECT_EQ(Offer()->ShopIdOf(1), list[1].ShopId);
  // The argument is not a gift id: 2 finds nothing although gift 2 is in the list.
  EXPECT_FALSE(Offer()->ShopIdOf(2).has_value());
  ASSERT_TRUE(Offer()->FindBase(list[0].ShopId).has_value());
  EXPECT_EQ(Offer()->FindBase(list[0].ShopId)->NoadGiftID, 2);

  // Group 6 is put second, so falling back to the first row would give 3 and fail the check.
  Config({{{"Id", 1}, {"GroupId", 5}, {"TmUnlockLevel", 3}, {"TmRemoveAdsGiftId", {7}}},
          {{"Id", 2}, {"GroupId", 6}, {"TmUnlockLevel", 4}}},
         6);
  EXPECT_EQ(Offer()->TMUnlockLevel(), 4) << "the row of group 6";
  Config({{{"Id", 1}, {"GroupId", 5}, {"TmUnlockLevel", 3}, {"TmRemoveAdsGiftId", {7}}}}, 8);
  // Cleared after Config, so the lines checked below come from the lookups themselves.
  log.clear();
  EXPECT_EQ(Offer()->TMUnlockLevel(), 3) << "no row of group 8: the first row";
  EXPECT_TRUE(LogContains("group 8"));
  EXPECT_TRUE(Offer()->GetTmShopInfoList().empty());
  EXPECT_TRUE(LogContains("check the noad table"));
}

TEST_F(RemoveAdsModelTest, ANoadTableThatDoesNotReadIsOneLineNamingItAndNoOffers) {
  const std::string overlay = dataDir + "/overlay";
  std::filesystem::create_directories(overlay + "/Configs/Home");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // table is read.
  std::ofstream(overlay + "/Configs/Home/noad.json") << R"({"base": [{"NoadGiftID": "one"}]})";
  const std::string before = engine::Resources::overlay();
  // The overlay is static and outlives the test. Keep to EXPECT until it is restored, as a failed
  // ASSERT would return early and leave it set.
  engine::Resources::SetOverlay(overlay);
  log.clear();
  auto* table = Quenlow::Config::RemoveAds::RemoveAdsConfigManager::Instance();
  EXPECT_TRUE(table->BaseList().empty());
  // The second read shows that the failure is logged once, not on every call.
  EXPECT_TRUE(table->BaseList().empty());
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const auto& l) { return l.text.find("Configs/Home/noad") != std::string::npos; }),
            1);
  EXPECT_THROW(table->tryLoad("other"), std::out_of_range) << "the manager knows only \"base\"";
  engine::Resources::SetOverlay(before);
}

}  // namespace
