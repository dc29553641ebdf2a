// The wallet: each resource id lands in the save record that owns it, spends are refused past the
// amount held, and grants survive a restart.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "storage/ChooseProgressData.h"
#include "app/FirstRunGrant.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/EnergyModel.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Clock.h"
#include "framework/core/Events.h"
#include "analytics/BIManager.h"
#include "network/proto/halvory_bi.pb.h"
#include "analytics/QLBI.h"
#include "storage/StorageTestSupport.h"
#include "support/GlobalConfigTesting.h"
#include "support/SdkLogCapture.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTarv.h"

namespace {

using namespace storage_testing;

// Drives the wallet against real save records and checks its stored values, change events and
// analytics reports, then the code that reads saved progress, icons and the energy maximum. The
// fixture stops the wall clock at kNow, so timed resources have exact remaining values, and a test
// moves time only by advancing that clock. Results are read back through GetRes, from the records
// that Rec fetches, from the event bus after a frame, or from the QLBI list. Tests that cross a
// restart save first, reopen, and then set the test clock again.
template <typename T>
T* Rec() {
  return StorageManager::Instance()->GetStorage<T>();
}

// A whole number of seconds, so an end time in seconds loses nothing: kNow / 1000 + 7200 is
// 1767146400.
constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC

class UserDataTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // Set before storage starts, so whatever reads this clock during start-up already sees kNow.
    clock->SetUtcMs(kNow);
    // Capture begins before InitManager, so start-up lines may be in the log too. Tests that count
    // lines or expect an empty log clear it first.
    engine::testing::CaptureSdkLog(log);
    InitManager();
  }
  UserData* Wallet() { return UserData::Instance(); }
};

TEST_F(UserDataTest, EveryIdIsKeptInTheSaveRecordThatOwnsIt) {
  struct Case {
    ResourceId id;
    int32_t count;
    // Looks at the raw record instead of GetRes. If AddRes and GetRes shared the same wrong place,
    // the round trip would still agree, but this check would fail.
    std::function<bool()> stored;
  };
  std::vector<Case> cases = {
      {ResourceId::Diamond, 40, [] { return Rec<StorageTarv>()->DiamondValue() == 40; }},
      {ResourceId::Coin, 1250,
       [] { return Rec<StorageTarv>()->Coin().Get("islandId_1")->GetValue() == 1250; }},
      {ResourceId::Energy, 4, [] { return Rec<StorageTarv>()->Energy() == 4; }},
      {ResourceId::infinity_energy, 7200,
       [] { return Rec<StorageTarv>()->UnlimitEnergyEndUTCTimeInSeconds() == kNow / 1000 + 7200; }},
      {ResourceId::RemoveAd, 5, [] { return Rec<StorageMain>()->RemoveAd(); }},
      {ResourceId::RESOURCE_UNLIMIT_BOMB, 30,
       [] {
         // Unlimited boosters end at a local time in milliseconds, here 30 * 60000 = 1800000 past
         // now. Unlimited energy, above, ends at a UTC time in seconds.
         return Rec<StorageM3Game>()->PreItemINFEndTime().Get(6) ==
                engine::WallClock::UtcToLocalMs(kNow) + 30 * 60000;
       }},
      {ResourceId::RESOURCE_POWER_HAMMER, 3,
       [] { return Rec<StorageTarv>()->BoostsData().Get("1") == 3; }},
      {ResourceId::Magnet, 2, [] { return Rec<StorageTarv>()->BoostsData().Get("50010") == 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.id));
    // Every case must start from zero, which also shows that the grants of earlier cases did not
    // spill into this id.
    EXPECT_EQ(Wallet()->GetRes(c.id), 0);
    uint64_t version = Manager()->LocalVersion();
    Wallet()->AddRes(c.id, c.count);
    EXPECT_TRUE(c.stored());
    EXPECT_GT(Manager()->LocalVersion(), version) << "a grant raises the save's version";
    // RemoveAd is a flag, so granting 5 reads back as 1. The timed ids read back in full because
    // the clock stands still between grant and read.
    EXPECT_EQ(Wallet()->GetRes(c.id), c.id == ResourceId::RemoveAd ? 1 : c.count);
  }
}

TEST_F(UserDataTest, SettingUnlimitedEnergySetsOnlyItsDelayedDisplay) {
  Wallet()->SetRes(ResourceId::infinity_energy, 90);
  // The wallet takes seconds and this field holds milliseconds: 90 becomes 90000.
  EXPECT_EQ(EnergyModel::Instance()->UnlimitedDelayShowTime, 90000);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::infinity_energy), 0) << "no unlimited energy is granted";
}

TEST_F(UserDataTest, ChangeEventsCarryTheNewCountAsCurrent) {
  std::vector<std::pair<int, int>> diamonds, coins, common;
  auto* bus = Framework::EventDispatcher::Instance();
  // The diamond and coin events carry the new count and the signed change, while the general event
  // below carries the counts before and after.
  bus->AddEventListener(Framework::DiamondChangedEventd::Type, Framework::EventListener([&](Framework::BaseEvent& e) {
                          auto& d = static_cast<Framework::DiamondChangedEventd&>(e);
                          diamonds.emplace_back(d.CurrentNumber, d.ChangedNumber);
                        }));
  bus->AddEventListener(Framework::CoinChangedEvent::Type, Framework::EventListener([&](Framework::BaseEvent& e) {
                          auto& d = static_cast<Framework::CoinChangedEvent&>(e);
                          coins.emplace_back(d.CurrentNumber, d.ChangedNumber);
                        }));
  bus->AddEventListener(Framework::ResourceChangedEvent::Type, Framework::EventListener([&](Framework::BaseEvent& e) {
                          auto& d = static_cast<Framework::ResourceChangedEvent&>(e);
                          common.emplace_back(d.before, d.current);
                        }));
  Wallet()->AddRes(ResourceId::Diamond, 10);
  ASSERT_TRUE(Wallet()->CosumeRes(ResourceId::Diamond, 4));
  Wallet()->AddRes(ResourceId::Coin, 300);
  RunFrames(1);  // the bus delivers its queue in the frame
  // Granting 10 gives {10, 10}, and spending 4 of them gives {6, -4}: a spend is reported as a
  // negative change.
  EXPECT_EQ(diamonds, (std::vector<std::pair<int, int>>{{10, 10}, {6, -4}}));
  EXPECT_EQ(coins, (std::vector<std::pair<int, int>>{{300, 300}}));
  // One listener hears both resources, in the order of the calls. The coin entry starts from 0
  // because each resource has its own count.
  EXPECT_EQ(common, (std::vector<std::pair<int, int>>{{0, 10}, {10, 6}, {0, 300}}));
}

TEST_F(UserDataTest, UnlimitedTimeAddsUpAcrossGrantsAndRestartsAfterItLapses) {
  Wallet()->AddRes(ResourceId::infinity_energy, 3600);
  clock->AdvanceMs(600 * 1000);
  Wallet()->AddRes(ResourceId::infinity_energy, 1800);
  // Of the first 3600 seconds 600 have passed, so the second grant adds 1800 to the 3000 left and
  // not to the original amount.
  EXPECT_EQ(Wallet()->GetRes(ResourceId::infinity_energy), 3000 + 1800);

  Wallet()->AddRes(ResourceId::RESOURCE_UNLIMIT_BOMB, 10);
  Wallet()->AddRes(ResourceId::RESOURCE_UNLIMIT_BOMB, 30);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_UNLIMIT_BOMB), 40);
  // One minute past the 40 held. The remaining time must then read 0, not a negative number.
  clock->AdvanceMs(int64_t{41} * 60000);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_UNLIMIT_BOMB), 0);
  Wallet()->AddRes(ResourceId::RESOURCE_UNLIMIT_BOMB, 30);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_UNLIMIT_BOMB), 30) << "a lapsed period starts again from now";

  Wallet()->AddRes(ResourceId::RemoveAdWithTime, 600);
  Wallet()->AddRes(ResourceId::RemoveAdWithTime, 600);
  ASSERT_TRUE(Wallet()->CosumeRes(ResourceId::RemoveAdWithTime, 300));
  // 600 + 600 - 300: timed ad removal can be spent in part, and the rest stays.
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RemoveAdWithTime), 900);
}

TEST_F(UserDataTest, EveryGrantAndSpendIsReportedWithTheAmountAfterItTheChangeAndTheReason) {
  struct Step {
    std::function<void()> act;
    int32_t id;
    int64_t current, change;
  };
  const int32_t kReason = 23;  // a triple-match win
  // The steps share one wallet and build on each other, so their order matters: the spend of 20
  // reports 30 left only because 50 were granted just before.
  const std::vector<Step> steps = {
      {[&] { Wallet()->AddRes(ResourceId::Diamond, 50, kReason, "a", "b", "c", "d"); }, 101, 50, 50},
      {[&] { Wallet()->CosumeRes(ResourceId::Diamond, 20, kReason, "a", "b", "c", "d"); }, 101, 30, -20},
      {[&] { Wallet()->AddRes(ItemData{50010, 2}, kReason, "a", "b", "c", "d"); }, 50010, 2, 2},
      // Unlimited items report minutes, unlimited energy seconds: the time left after the change.
      {[&] { Wallet()->AddRes(ResourceId::RESOURCE_UNLIMIT_BOMB, 10, kReason, "a", "b", "c", "d"); }, 9, 10, 10},
      {[&] { Wallet()->AddRes(ResourceId::RESOURCE_UNLIMIT_BOMB, 30, kReason, "a", "b", "c", "d"); }, 9, 40, 30},
      {[&] {
         // The 40 minutes held run out before this grant, so the report says 30. Adding to the old
         // end time would have given 20.
         clock->AdvanceMs(int64_t{50} * 60000);
         Wallet()->AddRes(ResourceId::RESOURCE_UNLIMIT_BOMB, 30, kReason, "a", "b", "c", "d");
       },
       9, 30, 30},
      {[&] { Wallet()->AddRes(ResourceId::infinity_energy, 7200, kReason, "a", "b", "c", "d"); }, 302, 7200, 7200},
      {[&] { Wallet()->CosumeRes(ResourceId::infinity_energy, 600, kReason, "a", "b", "c", "d"); }, 302, 6600, -600},
      {[&] { Wallet()->AddRes(ResourceId::RemoveAdWithTime, 900, kReason, "a", "b", "c", "d"); }, 701, 900, 900},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    size_t before = QLBI::SentItemChanges().size();
    steps[i].act();
    // Each step must add exactly one report. The test stops here otherwise, because the entry read
    // next would belong to another step.
    ASSERT_EQ(QLBI::SentItemChanges().size(), before + 1);
    const auto& r = QLBI::SentItemChanges().back();
    EXPECT_EQ(r.id, steps[i].id);
    EXPECT_EQ(r.current, steps[i].current);
    EXPECT_EQ(r.change, steps[i].change);
    EXPECT_EQ(r.reason, kReason);
    EXPECT_EQ(r.data, (std::vector<std::string>{"a", "b", "c", "d"}));
  }
}

TEST_F(UserDataTest, AReportedChangeIsQueuedAsTheGamesItemChangeEvent) {
  using halvory_bi::BiEventHalvory;
  auto* queue = QuenlowSDK::Network::BI::BIManager::Instance();
  // Only the two grants below may be in the snapshot, which is then matched to the cases by
  // position.
  queue->ClearQueue();
  Wallet()->AddRes(ResourceId::Diamond, 50, 3, "level 7");
  Wallet()->AddRes(ResourceId::WeeklyChallengeBuff, 1, 27);
  auto queued = queue->QueueSnapshot();
  ASSERT_EQ(queued.size(), 2u);
  struct Case {
    BiEventHalvory::Item item;
    int64_t amount;
    uint64_t current, coinBefore;
    int32_t reason;
    std::string data1;
  };
  // Diamonds are reported as ITEM_COIN, and the coin field of the common part follows the diamond
  // count: 0 before the first grant, 50 by the time of the second. The second grant passes no
  // data, so its data1 is empty.
  const Case cases[] = {{BiEventHalvory::ITEM_COIN, 50, 50, 0, 3, "level 7"},
                        {BiEventHalvory::ITEM_TM_BOOST, 1, 1, 50, 27, ""}};  // of a booster type of the mode
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(queued[i].payload_type(), "BiEventHalvory");
    BiEventHalvory event;
    ASSERT_TRUE(event.ParseFromString(queued[i].payload()));
    // Reading item_change() on another payload case would give default values, so the case is
    // settled first.
    ASSERT_EQ(event.payload_case(), BiEventHalvory::kItemChange);
    const auto& change = event.item_change();
    EXPECT_EQ(change.item(), cases[i].item);
    EXPECT_EQ(change.amount(), cases[i].amount);
    EXPECT_EQ(change.current(), cases[i].current);
    EXPECT_EQ(static_cast<int32_t>(change.reason()), cases[i].reason);
    EXPECT_EQ(change.data1(), cases[i].data1);
    // The snapshot is taken as the change is reported, before the wallet stores it.
    EXPECT_EQ(event.common().coin(), cases[i].coinBefore);
  }
}

TEST_F(UserDataTest, AnOverSpendIsRefusedAndChangesNothing) {
  Wallet()->AddRes(ResourceId::Coin, 100);
  Wallet()->AddRes(ResourceId::RESOURCE_POWER_SHUFFLE, 1);
  Wallet()->AddRes(ResourceId::infinity_energy, 60);
  // Taken after the three grants, so a later difference could only come from the refused spends.
  uint64_t version = Manager()->LocalVersion();
  int events = 0;
  Framework::EventDispatcher::Instance()->AddEventListener(
      Framework::ResourceChangedEvent::Type, Framework::EventListener([&](Framework::BaseEvent&) { ++events; }));
  // Drops what the grants logged, so that the errors counted below belong to the refusals.
  log.clear();
  size_t reports = QLBI::SentItemChanges().size();

  EXPECT_FALSE(Wallet()->CosumeRes(ResourceId::Coin, 101));
  EXPECT_FALSE(Wallet()->CosumeRes(ResourceId::infinity_energy, 61));
  // A list is spent whole or not at all.
  EXPECT_FALSE(Wallet()->CosumeRes(std::vector<ItemData>{{201, 50}, {4, 2}}));
  // The list asked for 50 coins, which were there, and for 2 of id 4, of which only 1 is held. The
  // shortage of the second item must leave the coins untouched.
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Coin), 100);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_POWER_SHUFFLE), 1);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::infinity_energy), 60);
  EXPECT_EQ(Manager()->LocalVersion(), version);
  // Events are delivered in a frame, so a count of zero means something only after one has run.
  RunFrames(1);
  EXPECT_EQ(events, 0);
  // One error for each refused call; the list counts once although it names two items.
  EXPECT_EQ(CountLog(engine::LogType::Error), 3u);
  EXPECT_EQ(QLBI::SentItemChanges().size(), reports) << "a refused spend reports nothing";

  // An empty list costs nothing and so can be afforded.
  EXPECT_TRUE(Wallet()->CanAford(std::vector<ItemData>{}));
  // Exactly what is held: spending down to zero is allowed, while 101 of 100 coins was refused
  // above.
  EXPECT_TRUE(Wallet()->CosumeRes(std::vector<ItemData>{{201, 100}, {4, 1}}));
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Coin), 0);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_POWER_SHUFFLE), 0);
}

TEST_F(UserDataTest, AGrantSurvivesARestart) {
  Wallet()->AddRes(std::vector<ItemData>{{101, 25}, {201, 900}, {5, 2}, {50002, 3}});
  Wallet()->AddRes(ResourceId::RESOURCE_UNLIMIT_ROCKET, 15);
  // Written out explicitly, because the reopened manager can only find what reached the local
  // save.
  ASSERT_TRUE(Manager()->SaveToLocal());
  ReopenAsNewRun();
  // An unlimited booster is kept as an end time, so the 15 minutes expected below hold only if the
  // clock still shows the moment of the grant.
  engine::WallClock::Set(clock);
  // The wallet is fetched again after the restart instead of using a pointer from before it.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), 25);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 900);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_ITEM_ROCKET), 2);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::TMTicket), 3);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_UNLIMIT_ROCKET), 15);
}

TEST_F(UserDataTest, TheFirstRunGrantComesOncePerInstallAndWaitsForTheGlobalConfiguration) {
  // Before the tables are read nothing is granted, and nothing is marked done.
  EXPECT_FALSE(FirstRun::Grant());
  // A call that comes too early must not use up the grant, or the install would never receive it.
  EXPECT_FALSE(engine::Prefs::HasKey("RunOnce"));
  engine::testing::LoadGlobalConfigWith({});
  const auto global = *Quenlow::MainDataConfigManager::Instance()->GlobalConfig();  // a copy: a restart drops the tables
  // If all three amounts were zero, the sums below would hold even without a grant.
  ASSERT_GT(global.InitCoin + global.InitDiamond + global.MaxUserEnergy, 0);
  // Counts from before the grant, so the checks measure what it adds and do not assume an empty
  // wallet.
  const int32_t diamonds = Wallet()->GetRes(ResourceId::Diamond), coins = Wallet()->GetRes(ResourceId::Coin);
  const int32_t energy = Wallet()->GetRes(ResourceId::Energy);
  EXPECT_TRUE(FirstRun::Grant());
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Diamond), diamonds + global.InitDiamond);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Coin), coins + global.InitCoin);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Energy), energy + global.MaxUserEnergy);
  ASSERT_TRUE(Manager()->SaveToLocal());
  ReopenAsNewRun();
  engine::WallClock::Set(clock);
  EXPECT_FALSE(FirstRun::Grant());
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins + global.InitCoin);
}

TEST_F(UserDataTest, RewardTextOfUnlimitedEnergyAndTheTemporaryTally) {
  EXPECT_EQ(UserData::ParseRewardNumText(ResourceId::Coin, 5400), "5400");
  // rfind with position 0 tests for a prefix. 7200 seconds are shown in hours as 2, but 5400 are
  // not a whole number of hours and appear as 90 minutes. The unit text is left open.
  EXPECT_EQ(UserData::ParseRewardNumText(ResourceId::infinity_energy, 7200).rfind("2", 0), 0u);
  EXPECT_EQ(UserData::ParseRewardNumText(ResourceId::infinity_energy, 5400).rfind("90", 0), 0u);

  auto* tally = TempUseItemData::Instance();
  // Removing from an empty tally gives 0 and leaves no debt: the 2 added afterwards count in full.
  EXPECT_EQ(tally->RemoveCount(7, 1), 0);
  EXPECT_EQ(tally->GetCount(7), 0);
  EXPECT_EQ(tally->AddCount(7, 2), 2);
  // Removing 5 from 2 stops at 0, so adding 3 next gives 3 and not 0.
  EXPECT_EQ(tally->RemoveCount(7, 5), 0);
  EXPECT_EQ(tally->AddCount(7, 3), 3);
  tally->ClearCount(7);
  EXPECT_EQ(tally->RemoveCount(7, 1), 0);
}

TEST_F(UserDataTest, TheProgressChoiceReadsItsNumbersOrStopsAtTheFirstBadMember) {
  struct Case {
    std::string profile;
    double time;
    int32_t level, diamonds;
    std::string logged;  // empty: nothing logged
  };
  // Two members without the outer braces, which each case adds together with its own StorageTarv.
  const std::string common = R"("StorageCommon":{"updatedAt":1767139200123},"StorageM3Game":{"played_level_count":42})";
  // The time is read first, then the level, then the diamonds. A bad member keeps the numbers
  // before it and leaves the later ones at 0. With mergedDiamond true the count comes from
  // tarvelDiamond; when it is false or absent, from diamond. 4294967296 is 2^32, which 32 bits
  // cannot hold, and it must be refused, not wrapped to 0.
  const std::vector<Case> cases = {
      {"{" + common + R"(,"StorageTarv":{"diamond":77}})", 1767139200123.0, 42, 77, ""},
      {"{" + common + R"(,"StorageTarv":{"diamond":77,"mergedDiamond":false}})", 1767139200123.0, 42, 77, ""},
      {"{" + common + R"(,"StorageTarv":{"mergedDiamond":true,"tarvelDiamond":{"_vc0":1.5,"_vc1":2}}})",
       1767139200123.0, 42, 14, ""},
      // 2.5 goes to the even neighbour.
      {"{" + common + R"(,"StorageTarv":{"mergedDiamond":true,"tarvelDiamond":{"_vc0":0.3125,"_vc1":0}}})",
       1767139200123.0, 42, 2, ""},
      {R"({"StorageCommon":{"updatedAt":5},"StorageTarv":{"diamond":77}})", 5, 0, 0,
       "ChooseProgressData: save member 'StorageM3Game.played_level_count' is missing"},
      {"{" + common + R"(,"StorageTarv":[1]})", 1767139200123.0, 42, 0,
       "ChooseProgressData: save member 'StorageTarv' is not an object"},
      {"{" + common + R"(,"StorageTarv":{"mergedDiamond":1}})", 1767139200123.0, 42, 0,
       "save member 'StorageTarv.mergedDiamond' is not a boolean"},
      {"{" + common + R"(,"StorageTarv":{"mergedDiamond":true,"tarvelDiamond":{"_vc0":1e300,"_vc1":0}}})",
       1767139200123.0, 42, 0, "'StorageTarv.tarvelDiamond._vc0' is not a single-precision number"},
      {R"({"StorageCommon":{"updatedAt":"soon"}})", 0, 0, 0, "save member 'StorageCommon.updatedAt' is not a number"},
      {R"({"StorageCommon":{"updatedAt":1},"StorageM3Game":{"played_level_count":4294967296}})", 1, 0, 0,
       "'StorageM3Game.played_level_count' is not in range"},
      {R"({"StorageCommon":)", 0, 0, 0, "ChooseProgressData: the profile is not JSON"},
      {"[1]", 0, 0, 0, "ChooseProgressData: the profile is not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    // Cleared for each profile, so that a message from an earlier bad one cannot satisfy this
    // case.
    log.clear();
    ChooseProgressData data(c.profile);
    // Exact comparison is fine here: millisecond times of this size are whole numbers far below
    // 2^53, which a double holds without rounding.
    EXPECT_EQ(data.Time, c.time);
    EXPECT_EQ(data.Level, c.level);
    EXPECT_EQ(data.DiamoNum, c.diamonds);
    EXPECT_EQ(data.WorldIndex, 0);
    if (c.logged.empty())
      EXPECT_TRUE(log.empty());
    else
      EXPECT_TRUE(LogContains(c.logged));
  }
}

TEST_F(UserDataTest, TheProgressChoiceReadsTheProfileTheSaveWrites) {
  Wallet()->SetRes(ResourceId::Diamond, 1234);
  Rec<StorageM3Game>()->SetPlayedLevelCount(17);
  Manager()->SaveToLocal();
  // The input is the save's own JSON, so a member renamed on the writing side alone would be
  // noticed here, unlike with the handwritten profiles above.
  ChooseProgressData data(Manager()->ToJson());
  EXPECT_EQ(data.DiamoNum, 1234);
  EXPECT_EQ(data.Level, 17);
  EXPECT_EQ(data.Time, static_cast<double>(Rec<StorageCommon>()->UpdatedAt()));
  // Without this, a time of 0 on both sides would pass the comparison above.
  EXPECT_GT(data.Time, 0);
}

TEST_F(UserDataTest, AResourceIconComesFromItsAtlasInTheAskedVariantOrIsLoggedByName) {
  auto text = engine::Resources::Load<engine::TextAsset>(Quenlow::MainDataConfigManager::kAssetPath);
  ASSERT_TRUE(text);
  auto tables = nlohmann::json::parse(text->text);
  // Only the resource table is replaced; the rest of the shipped text stays, so it still loads as
  // a whole. Row 1 names sprites that exist, and its flare column gives a bare name without an
  // atlas. Row 2 names a sprite that its atlas lacks.
  tables["resource"] = nlohmann::json::array(
      {{{"id", 1}, {"image", "SpriteAtlas/InGameMatchAtlas#MatchItemA"}, {"blue_flare_image", "MatchItemB"},
        {"ribbon_around_image", ""}},
       {{"id", 2}, {"image", "SpriteAtlas/InGameMatchAtlas#NoSuchSprite"}, {"blue_flare_image", ""},
        {"ribbon_around_image", ""}}});
  Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(tables.dump());
  using Sub = UserData::ResourceSubType;
  struct Case {
    ResourceId id;
    Sub sub;
    std::string sprite;  // empty: none
  };
  // The last two cases fail in different ways: the horizon booster has a row but no such sprite,
  // and the magnet has no row at all. Both must give no icon and a log line.
  const std::vector<Case> cases = {
      {ResourceId::RESOURCE_POWER_HAMMER, Sub::Normal, "MatchItemA"},
      {ResourceId::RESOURCE_POWER_HAMMER, Sub::FlareImage, "MatchItemB"},
      {ResourceId::RESOURCE_POWER_HAMMER, Sub::ForRibbon, "MatchItemA"},  // no ribbon picture: the normal one
      {ResourceId::RESOURCE_POWER_HORIZON, Sub::Normal, ""},
      {ResourceId::Magnet, Sub::Normal, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.id));
    log.clear();
    auto icon = UserData::GetTMResourceIcon(c.id, c.sub);
    // A missing icon is compared as an empty name, so one check covers both outcomes.
    EXPECT_EQ(icon ? icon->name : "", c.sprite);
    if (c.sprite.empty()) {
      EXPECT_TRUE(LogContains("ResourceId:" + ResourceIdName(c.id)));
    }
  }
}

TEST_F(UserDataTest, TheEnergyMaximumAddsEveryRaiseOnceAndANegativeRaiseCountsAsNone) {
  auto* energy = EnergyModel::Instance();
  // The maximum without any raise, read and not assumed, so the test does not depend on the
  // configured value.
  int32_t base = energy->MaxEnergyNum();
  Wallet()->ChangeEnergyMax("battlepass", 2);
  Wallet()->ChangeEnergyMax("battlepass", 3);  // replaces the raise of that source
  Wallet()->ChangeEnergyMax("event", 1);
  // 3 + 1: the first raise of 2 was replaced by its source's second call. Adding up every call
  // would have given 6.
  EXPECT_EQ(energy->MaxEnergyNum(), base + 4);
  // Replaces the 1 of this source and counts as 0, so the total falls from 4 to 3 instead of
  // dropping below the base.
  Wallet()->ChangeEnergyMax("event", -6);
  EXPECT_EQ(energy->MaxEnergyNum(), base + 3);
  // The log keeps the number as it was passed, although the maximum ignores it.
  EXPECT_TRUE(LogContains("add energy max -6 by event"));
}

}  // namespace
