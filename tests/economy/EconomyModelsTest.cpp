// The item, coin, diamond and energy models, timed claims and initial grants, the home pass progress, the
// settings switches and languages, and the activity entity adapter, all on the one test clock.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/BIManager.h"
#include "config/tables/BattlePassConfigManager.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/BattlePassSubSystem.h"
#include "economy/CoinModel.h"
#include "economy/DiamondModel.h"
#include "economy/EnergyModel.h"
#include "economy/EntityAgent.h"
#include "economy/ItemAutoClaimModel.h"
#include "economy/ItemModel.h"
#include "services/LanguageModel.h"
#include "services/SetModel.h"
#include "economy/UserData.h"
#include "engine/assets/Sprite.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "network/proto/halvory_bi.pb.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTarv.h"
#include "support/SdkLogCapture.h"

namespace {

using namespace storage_testing;
using Config = Quenlow::Config::Game::ItemConfig;
using Args = QLBI::ItemChangeReasonArgs;

// These tests run the economy models against real storage records with a clock that moves only
// when told. The fixture loads a small item table into the item and auto-claim models and records
// each item change event, while analytics reports are read back from the list of sent changes.
// Restart() saves, reopens the storage as a new run and sets the clock and the item table again,
// which shows what survives a closed game. Tests that need energy or pass settings load those
// tables themselves, and after a restart they fetch the models anew.
constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC
// 64 bits are needed: the 30 days used below are 2,592,000,000 ms, more than an int32_t holds.
constexpr int64_t kMinute = 60 * 1000, kDay = 24 * 60 * kMinute;

Config Row(int32_t id, int32_t type, int32_t max, std::vector<int32_t> param = {}) {
  Config c;
  c.Id = id;
  c.Type = type;
  c.Max = max;
  c.Param = std::move(param);
  c.Name = "item_" + std::to_string(id);
  return c;
}

// The rows cover one behaviour each. Item 50100 wraps 50014 and gives 600 seconds apiece, 50200
// raises the maximum of 50002 by 3 apiece, and 50300 lasts 24 hours. A Max of 0 sets no cap of its
// own, so such a count is bounded by the int range alone.
std::vector<Config> Rows() {
  auto magnet = Row(50010, 204, 10);
  auto cash = Row(50001, 201, 0);
  cash.InitialNum = 200;
  auto ticket = Row(50002, 202, 5);
  ticket.AutoClaim = 1;
  // In seconds: one ticket every 20 minutes.
  ticket.AutoClaimInterval = 1200;
  ticket.Exchange = 50001;
  ticket.Price = 180;
  ticket.InitialNum = 5;
  auto limited = Row(50300, 204, 0);
  limited.LimitTime = 24;
  auto outside = Row(60000, 0, 0);  // not a triple-match item: older profiles do not get it
  outside.InitialNum = 7;
  return {magnet, cash, ticket, Row(50014, 208, 0), Row(50100, 100, 0, {50014, 600}), Row(50200, 101, 0, {50002, 3}),
          limited, outside};
}

class EconomyTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    clock->SetUtcMs(kNow);
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg(Rows());
    ItemAutoClaimModel::Instance()->InitCfg(Rows());
    changes.clear();
    bus()->AddEventListener(Framework::ItemChangeEvent::Type, Framework::EventListener([this](Framework::BaseEvent& e) {
                              // The cast relies on the listener being registered for
                              // ItemChangeEvent::Type alone.
                              auto& c = static_cast<Framework::ItemChangeEvent&>(e);
                              changes.push_back({c.Id, c.Delta, c.Count});
                            }));
  }
  static Framework::EventDispatcher* bus() { return Framework::EventDispatcher::Instance(); }
  ItemModel* Items() { return ItemModel::Instance(); }
  // The save has to come first, since the new run knows only what was stored. The clock and the
  // item table are not part of the storage and must be set again before a model is used.
  void Restart() {
    ASSERT_TRUE(Manager()->SaveToLocal());
    ReopenAsNewRun();
    engine::WallClock::Set(clock);
    ItemModel::Instance()->InitCfg(Rows());
    ItemAutoClaimModel::Instance()->InitCfg(Rows());
  }
  // Takes the shipped global table and overrides the energy values, so the tests do not depend on
  // its balancing: at most 5 lives, one back every 30 minutes, 30 diamonds for a refill. Restart()
  // does not reload this table, so the energy tests call it again afterwards.
  void LoadEnergyConfig() {
    std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/Configs/Home/globaldata.json");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str());
    // The table may be an array of one row or a plain object. It has to be a reference, or the
    // overrides would go into a copy and not into the dumped text.
    auto& global = doc["global"].is_array() ? doc["global"][0] : doc["global"];
    global["MaxUserEnergy"] = 5;
    global["EnergyRefillTime"] = 1800;
    global["EnergyRefillAmount"] = 1;
    global["EnergyGemPrice"] = 30;
    Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(doc.dump());
  }
  struct Change {
    int32_t id, delta, count;
    bool operator==(const Change& o) const { return id == o.id && delta == o.delta && count == o.count; }
  };
  std::vector<Change> changes;
};

TEST_F(EconomyTest, AddAndCostOverLimitedWrappedMaxRaisingAndCountingDownItems) {
  const Args win(ItemChangeReason::MatchSucceeded);
  // One step and what it must leave behind. A step may call Add twice, which is why reports can be
  // 2 while amount describes just the last one.
  struct Case {
    const char* what;
    std::function<bool()> act;
    bool result;
    int32_t id, count;           // the stored count afterwards
    int reports;                 // analytics records sent
    int64_t amount = 0;          // of the last record
  };
  // The cases run in order on one profile and build on each other: "full refuses" needs the 10
  // stored by the case before it, and the running countdown needs the wrapper. Moving or removing
  // one changes the ones after it.
  const std::vector<Case> cases = {
      {"8 of 10 plus 5 stores 10", [&] { Items()->Add(50010, 8, win); return Items()->Add(50010, 5, win); }, true, 50010,
       10, 2, 2},
      {"full refuses", [&] { return Items()->Add(50010, 1, win); }, false, 50010, 10, 0},
      {"a count below 1 refuses", [&] { return Items()->Add(50001, 0, win) || Items()->Add(50001, -3, win); }, false,
       50001, 0, 0},
      {"a sum past the int range is cut to the maximum",
       [&] { Items()->Add(50001, 2000000000, win); return Items()->Add(50001, 2000000000, win); }, true, 50001,
       2147483647, 2, 147483647},
      {"two raisers add 6 to the ticket maximum", [&] { return Items()->Add(50200, 2, win); }, true, 50200, 2, 1, 2},
      {"a wrapper extends its item by count x seconds",
       [&] { return Items()->Add(50100, 2, win); }, true, 50014, 0, 1, 1200000},
      {"a running countdown pays a cost without counting", [&] { return Items()->Cost(50014, 1, win); }, true, 50014, 0,
       0},
      {"a limited item holds one", [&] { Items()->Add(50300, 1, win); return Items()->Add(50300, 1, win); }, true, 50300,
       1, 2, 1},
      {"a cost of 0 pays and reports 0", [&] { return Items()->Cost(50010, 0, win); }, true, 50010, 10, 1, 0},
      {"a cost past what is held refuses", [&] { return Items()->Cost(50010, 11, win); }, false, 50010, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    size_t before = QLBI::SentItemChanges().size();
    EXPECT_EQ(c.act(), c.result);
    EXPECT_EQ(Items()->GetNum(c.id), c.count);
    // Stops here on a mismatch, because the checks below read the last report.
    ASSERT_EQ(QLBI::SentItemChanges().size(), before + c.reports);
    if (c.reports) {
      // The report carries what was really added. With 2000000000 held and as much again added,
      // only 147483647 fits below 2147483647.
      EXPECT_EQ(QLBI::SentItemChanges().back().change, c.amount);
      EXPECT_EQ(QLBI::SentItemChanges().back().reason, static_cast<int32_t>(ItemChangeReason::MatchSucceeded));
    }
  }
  // The second event belongs to the add of 5 onto 8, of which 2 fit.
  EXPECT_EQ(changes[1], (Change{50010, 2, 10})) << "the event carries what was added";
  // The ticket maximum of 5 plus two raisers of 3 each.
  EXPECT_EQ(Items()->GetItemMax(50002), 11);
  // Two wrappers of 600 seconds give 1200 seconds, held in milliseconds. The item itself keeps a
  // count of 0 and lives by its end time.
  EXPECT_EQ(Items()->GetCountdown(50014), 1200000u);
  // The second add of the limited item neither raised the count nor lengthened its 24 hours.
  EXPECT_EQ(Items()->GetCountdown(50300), uint64_t{24 * 60 * kMinute});
  // Triple-match boosters report their own id as the booster, whatever the caller said.
  EXPECT_EQ(QLBI::SentItemChanges().back().boostId, 50010u);

  // A running wrapper extends from its end; a huge count does not wrap the end time.
  clock->AdvanceMs(10 * kMinute);
  Items()->Add(50100, 1, win);
  EXPECT_EQ(Items()->GetCountdown(50014), uint64_t{(20 - 10 + 10) * kMinute});
  Items()->Add(50100, 2147483647, win);
  EXPECT_GT(Items()->GetCountdown(50014), uint64_t{2147483647} * 600 * 1000);

  log.clear();
  EXPECT_TRUE(Items()->Cost(50010, 1));
  EXPECT_TRUE(LogContains("No item change reason in cost!"));
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, 0) << "no reason reports Debug";
}

// The analytics server tells the boosters apart by the item change's booster id: the item model's change of a
// triple-match booster carries the booster's own id, a wallet change none.
TEST_F(EconomyTest, AQueuedItemChangeCarriesTheBoosterIdOfATripleMatchBooster) {
  auto* queue = QuenlowSDK::Network::BI::BIManager::Instance();
  // Leaves only the three changes made below in the queue, so they can be matched by position.
  queue->ClearQueue();
  ASSERT_TRUE(Items()->Add(50010, 2, Args(ItemChangeReason::MatchPregame)));
  ASSERT_TRUE(Items()->Cost(50010, 1, Args(ItemChangeReason::MatchIngame)));
  UserData::Instance()->AddRes(ResourceId::Diamond, 5, 3);
  auto queued = queue->QueueSnapshot();
  ASSERT_EQ(queued.size(), 3u);
  const int64_t want[] = {50010, 50010, 0};
  for (size_t i = 0; i < 3; ++i) {
    halvory_bi::BiEventHalvory event;
    // The queued payload is the serialized event, so this checks the bytes meant for sending and
    // not the list kept for tests.
    ASSERT_TRUE(event.ParseFromString(queued[i].payload())) << i;
    ASSERT_TRUE(event.has_item_change()) << i;
    EXPECT_EQ(event.item_change().boostid(), want[i]) << i;
  }
}

TEST_F(EconomyTest, BuyingWithExchangeChecksRoomBeforePayingAndRefundsAnAddThatFails) {
  Items()->Add(50001, 1000, Args(ItemChangeReason::Debug));
  Items()->Add(50002, 3, Args(ItemChangeReason::Debug));
  size_t reports = QLBI::SentItemChanges().size();
  // The room is checked before the payment, so a refusal leaves the 1000 coins untouched and sends
  // no report.
  EXPECT_FALSE(Items()->BuyWithExchange(50002, 3)) << "3 + 3 does not fit in 5";
  EXPECT_EQ(Items()->GetNum(50001), 1000);
  EXPECT_EQ(QLBI::SentItemChanges().size(), reports);
  EXPECT_TRUE(Items()->BuyWithExchange(50002, 2));
  // Two tickets at 180 each: 1000 - 360 = 640.
  EXPECT_EQ(Items()->GetNum(50001), 640);
  EXPECT_EQ(Items()->GetNum(50002), 5);
  // A purchase reports twice, the payment first and then the tickets. The payment names the item
  // bought in its extra data.
  ASSERT_EQ(QLBI::SentItemChanges().size(), reports + 2);
  EXPECT_EQ(QLBI::SentItemChanges()[reports].reason, static_cast<int32_t>(ItemChangeReason::BuyItem));
  EXPECT_EQ(QLBI::SentItemChanges()[reports].data[0], "50002");

  // A listener of the payment fills the tickets first: the add fails and the payment comes back.
  ASSERT_TRUE(Items()->Cost(50002, 2, Args(ItemChangeReason::MatchPregame)));
  // The flag lets the listener act on the first payment alone; without it the refund, which
  // changes 50001 too, would set it off again.
  bool filling = false;
  bus()->AddEventListener(Framework::ItemChangeEvent::Type, Framework::EventListener([&](Framework::BaseEvent& e) {
                            if (static_cast<Framework::ItemChangeEvent&>(e).Id != 50001 || filling) return;
                            filling = true;
                            Items()->Add(50002, 5, Args(ItemChangeReason::Debug));
                          }));
  // The payment takes 640 down to 460, the listener fills the tickets to 5 during that change, the
  // add of 1 finds no room, and the 180 come back.
  EXPECT_FALSE(Items()->BuyWithExchange(50002, 1));
  EXPECT_EQ(Items()->GetNum(50001), 640);
  EXPECT_TRUE(LogContains("refunded"));
}

TEST_F(EconomyTest, AStoredItemOutOfRangeIsRefusedWithOneLineAndReadsAsNone) {
  // Two kinds of broken entry: a negative count under the right key, and a valid count whose own
  // id does not match the key it is stored under.
  auto bad = std::make_shared<StorageItemData>();
  bad->SetId(50010);
  bad->SetCount(-5);
  Get<StorageCurrency>()->Items().Set(50010, bad);
  auto alien = std::make_shared<StorageItemData>();
  alien->SetId(50001);
  alien->SetCount(9);
  Get<StorageCurrency>()->Items().Set(50002, alien);
  log.clear();
  EXPECT_EQ(Items()->GetNum(50010), 0);
  EXPECT_EQ(Items()->GetNum(50010), 0);
  EXPECT_EQ(Items()->GetNum(50002), 0);
  EXPECT_EQ(CountLog(engine::LogType::Warning), 2u) << "one line per stored entry";
  EXPECT_TRUE(LogContains("stored item 50010 (id 50010, count -5) is out of range"));
  // An add on a refused entry starts from 0, so 3 are held afterwards and not -5 + 3.
  EXPECT_TRUE(Items()->Add(50010, 3, Args(ItemChangeReason::Debug)));
  EXPECT_EQ(Items()->GetNum(50010), 3);
}

TEST_F(EconomyTest, TicketsClaimEveryIntervalMissedAndASpendFromFullRestartsTheInterval) {
  Login();
  Items()->Add(50002, 2, Args(ItemChangeReason::Debug));
  auto entry = std::make_shared<StorageAutoClaimItem>();
  entry->SetId(50002);
  // 50 minutes hold two whole intervals of 20, so two tickets are claimed. The stamp moves on by
  // just those 40 minutes, and the 10 left over count towards the next ticket.
  entry->SetTimestamp(static_cast<uint64_t>(kNow - 50 * kMinute));
  Get<StorageCurrency>()->AutoClaimItems().Set(50002, entry);
  auto* claims = ItemAutoClaimModel::Instance();
  claims->Init();
  EXPECT_EQ(Items()->GetNum(50002), 4);
  EXPECT_EQ(entry->Timestamp(), static_cast<uint64_t>(kNow - 10 * kMinute));
  EXPECT_EQ(claims->GetNextClaimCD(50002), 10 * kMinute);
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, static_cast<int32_t>(ItemChangeReason::Time));

  // This brings the tickets to their maximum of 5, which the next spend needs in order to count as
  // one from full.
  Items()->Add(50002, 1, Args(ItemChangeReason::Debug));
  clock->AdvanceMs(3 * kMinute);
  Items()->Cost(50002, 1, Args(ItemChangeReason::MatchPregame));
  EXPECT_EQ(claims->GetNextClaimCD(50002), 20 * kMinute) << "a spend from full starts a new interval";
  clock->AdvanceMs(kMinute);
  Items()->Cost(50002, 1, Args(ItemChangeReason::MatchPregame));
  EXPECT_EQ(claims->GetNextClaimCD(50002), 19 * kMinute) << "a spend below full leaves it";
  claims->Release();
}

TEST_F(EconomyTest, InitialGrantsOfANewAndAnOlderProfileComeOnceAcrossRestarts) {
  auto* flags = &Get<StorageTarv>()->SpecialFlag();
  // An older profile: its item record was made, the triple-match flag never written.
  Get<StorageCurrency>()->SetIsInit(true);
  // The older profile still gets its triple-match items, because the flag and not the item record
  // decides about them. Writing the flag is what stops a second grant after the restart.
  ItemAutoClaimModel::Instance()->ClaimInitItem();
  EXPECT_EQ(Items()->GetNum(50001), 200);
  EXPECT_EQ(Items()->GetNum(50002), 5);
  EXPECT_EQ(Items()->GetNum(60000), 0) << "only ids 50000 to 50500";
  EXPECT_EQ(flags->Get("TMatchInitItem"), "1");
  EXPECT_EQ(flags->Get("TMatchEntrance"), "0");
  Restart();
  ItemAutoClaimModel::Instance()->ClaimInitItem();
  EXPECT_EQ(ItemModel::Instance()->GetNum(50001), 200);

  // A new profile gets every initial item once.
  Get<StorageCurrency>()->SetIsInit(false);
  ItemAutoClaimModel::Instance()->ClaimInitItem();
  // The item outside the triple-match ids now arrives as well, since a new profile is not limited
  // to that range.
  EXPECT_EQ(ItemModel::Instance()->GetNum(60000), 7);
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, static_cast<int32_t>(ItemChangeReason::CreateProfile));
  Restart();
  ItemAutoClaimModel::Instance()->ClaimInitItem();
  EXPECT_EQ(ItemModel::Instance()->GetNum(60000), 7);
  EXPECT_TRUE(Get<StorageCurrency>()->ResetedStorage());
}

TEST_F(EconomyTest, EnergyRefillsWhileTheGameIsClosedAndCarriesThePartOfAStep) {
  LoadEnergyConfig();
  auto* energy = EnergyModel::Instance();
  energy->SetEnergy(5);
  ASSERT_TRUE(energy->CostEnergy(3, ItemChangeReason::PlayLevelStart));
  EXPECT_EQ(Get<StorageTarv>()->LastAddEnergyTime(), kNow) << "dropping from full starts the clock";
  // A spend and a grant of one cancel out, so 2 lives remain and the refill below starts from
  // there.
  ASSERT_TRUE(energy->CostEnergy(0 + 1, ItemChangeReason::PlayLevelStart) && energy->AddEnergy(1, ItemChangeReason::Debug));
  EXPECT_EQ(Get<StorageTarv>()->LastAddEnergyTime(), kNow) << "a spend below full leaves it";
  Restart();
  LoadEnergyConfig();
  // The time passes after the restart and before the first Update. 65 minutes give two lives and
  // leave 5 minutes of the next period, so the stamp moves by 60 and 25 minutes remain.
  clock->AdvanceMs(65 * kMinute);
  EnergyModel::Instance()->Update();
  EXPECT_EQ(EnergyModel::Instance()->EnergyNumber(), 4);
  EXPECT_EQ(Get<StorageTarv>()->LastAddEnergyTime(), kNow + 60 * kMinute);
  EXPECT_EQ(EnergyModel::Instance()->LeftAutoAddEnergyTime(), 25 * kMinute);
  EXPECT_EQ(EnergyModel::Instance()->LeftAutoAddEnergyTimeStr(), "25:00");
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, static_cast<int32_t>(ItemChangeReason::Time));
  EXPECT_EQ(QLBI::SentItemChanges().back().change, 2);
  // With 95 minutes since the stamp three lives are due, but there is room for one. The stamp
  // becomes the current time, 155 minutes, instead of the 150 that whole periods would give.
  clock->AdvanceMs(3 * 30 * kMinute);
  EnergyModel::Instance()->Update();
  EXPECT_EQ(EnergyModel::Instance()->EnergyNumber(), 5);
  EXPECT_EQ(Get<StorageTarv>()->LastAddEnergyTime(), kNow + 155 * kMinute) << "reaching the maximum resets the clock";
}

// A clock set back counts as no time passed: the next life is at most one period away and comes one period
// after the jump, whether the game ran through it or was closed.
TEST_F(EconomyTest, AClockSetBackLeavesTheNextLifeOnePeriodAwayAndTheRefillGoesOn) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed over the jump" : "running through the jump");
    LoadEnergyConfig();
    auto* energy = EnergyModel::Instance();
    energy->SetEnergy(5);
    ASSERT_TRUE(energy->CostEnergy(2, ItemChangeReason::PlayLevelStart));
    clock->AdvanceMs(10 * kMinute);
    EXPECT_EQ(energy->LeftAutoAddEnergyTime(), 20 * kMinute);
    if (closed) {
      Restart();
      LoadEnergyConfig();
    }
    // After a restart the model has to be fetched again.
    energy = EnergyModel::Instance();
    // The stored stamp now lies a day ahead. Taken at face value the wait would be over a day, so
    // it is held to one full period.
    clock->AdvanceMs(-kDay);
    EXPECT_EQ(energy->LeftAutoAddEnergyTime(), 30 * kMinute);
    EXPECT_EQ(energy->LeftAutoAddEnergyTimeStr(), "30:00");
    energy->Update();
    EXPECT_EQ(Get<StorageTarv>()->LastAddEnergyTime(), clock->NowUtcMs()) << "no stamp is left in the future";
    // One millisecond short of the period no life may come, though the text already reads 00:00
    // because it drops the part of a second.
    clock->AdvanceMs(30 * kMinute - 1);
    energy->Update();
    EXPECT_EQ(energy->EnergyNumber(), 3);
    EXPECT_EQ(energy->LeftAutoAddEnergyTimeStr(), "00:00");
    clock->AdvanceMs(1);
    energy->Update();
    EXPECT_EQ(energy->EnergyNumber(), 4);
    EXPECT_EQ(energy->LeftAutoAddEnergyTime(), 30 * kMinute);
  }
}

TEST_F(EconomyTest, ThirtyDaysOfUnlimitedEnergyAndTheDiamondRefill) {
  LoadEnergyConfig();
  auto* energy = EnergyModel::Instance();
  energy->SetEnergy(0);
  energy->AddEnergyUnlimitedTime(30 * kDay, ItemChangeReason::Iap);
  EXPECT_EQ(energy->EnergyUnlimitedLeftTime(), 30 * kDay);
  // The wallet gives the unlimited time in seconds, while the energy model takes and returns
  // milliseconds.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::infinity_energy), 30 * 86400);
  EXPECT_EQ(QLBI::SentItemChanges().back().current, 30 * 86400);
  EXPECT_FALSE(energy->IsEnergyEmpty());
  // With 0 lives held this succeeds only because of the unlimited time.
  EXPECT_TRUE(energy->CostEnergy(1, ItemChangeReason::PlayLevelStart));
  energy->Update();
  EXPECT_TRUE(energy->IsEnergyUnlimitedState);
  // Checks both sides of the end: the last millisecond still counts, the end itself does not. The
  // lives are still 0 afterwards, so the free cost took none.
  clock->AdvanceMs(30 * kDay - 1);
  EXPECT_TRUE(energy->IsEnergyUnlimited());
  clock->AdvanceMs(1);
  EXPECT_FALSE(energy->IsEnergyUnlimited());
  EXPECT_TRUE(energy->IsEnergyEmpty());

  auto* diamonds = DiamondModel::Instance();
  diamonds->AddDiamond(50, ItemChangeReason::Iap);
  energy->SetEnergy(5);
  EXPECT_FALSE(energy->BuyEnergyWithDiamond()) << "refused while full";
  EXPECT_EQ(diamonds->DiamondNumber(), 50);
  energy->SetEnergy(2);
  // One payment of 30 fills up to the maximum however many lives are missing: 2 become 5 and 50
  // diamonds become 20.
  EXPECT_TRUE(energy->BuyEnergyWithDiamond());
  EXPECT_EQ(diamonds->DiamondNumber(), 20);
  EXPECT_EQ(energy->EnergyNumber(), 5);
  // Diamonds refuse an amount of 0 both ways, whereas an item cost of 0 succeeds. A cost of 21 is
  // one more than is held.
  EXPECT_FALSE(diamonds->AddDiamond(0, ItemChangeReason::Iap));
  EXPECT_FALSE(diamonds->CostDiamond(0, ItemChangeReason::Iap));
  EXPECT_FALSE(diamonds->CostDiamond(21, ItemChangeReason::Iap));
}

TEST_F(EconomyTest, TheOldDiamondCountIsMergedOnceAcrossRestarts) {
  Get<StorageTarv>()->SetDiamond(40);
  Get<StorageTarv>()->SetMergedDiamond(false);
  // The first read of the count does the merge and sets the flag.
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 40);
  EXPECT_TRUE(Get<StorageTarv>()->MergedDiamond());
  ASSERT_TRUE(DiamondModel::Instance()->CostDiamond(30, ItemChangeReason::Energy));
  Restart();
  // 40 merged less 30 spent. A second merge after the restart would bring the old 40 back.
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 10);
}

TEST_F(EconomyTest, TheDiamondSpriteIsTheCommonAtlasSmallCurrencyIcon) {
  auto sprite = DiamondModel::getDiamondSprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "icon_small_currency_diamond");
}

TEST_F(EconomyTest, PassExperienceFromCoinsAndWinsAndTheFinalRewardLoop) {
  // Sources 1 and 2 share type 2, the one for coins. In the order of exp_source number 1 comes
  // first, so 100 coins give 10 experience and the 99 of number 2 are ignored.
  const std::string table = R"({
    "battle_pass_control": [{"id": 7, "start_date": "2025-01-01 00:00:00", "end_date": "2027-01-01 00:00:00",
      "open_level": 0, "purchase_item": 0, "ui_time_color": "FFFFFF", "preview_ui": "", "preload_atlas": "",
      "last_reward_free": 1, "last_reward_paid": 0, "last_reward_exp": 200, "exp_source": [3, 1, 2]}],
    "bonus": [{"id": 1, "rewardid": 101, "num": 5, "icon_res": ""}],
    "battle_pass": [{"battle_pass_id": 7, "level": 1, "free_bonus": [1], "pay_bonus": [1], "exp_require": 1000}],
    "battle_pass_exp": [{"id": 1, "type": 2, "exp": 10}, {"id": 2, "type": 2, "exp": 99}, {"id": 3, "type": 1, "exp": 1430}],
    "global": [{"PopUpInterval": 60}]})";
  Quenlow::BattlePassConfigManager::Instance()->InitConfigsFromText(table);
  auto* pass = BattlePassSubSystem::Instance();
  pass->Init();
  CoinModel::Instance()->CostCoin(10, ItemChangeReason::Build);  // nothing held: refused
  // Called directly, as the refused spend above never reaches the pass.
  pass->CoinCost(500);
  EXPECT_TRUE(pass->Storage()->BattlePassData().Keys().empty()) << "no pass runs: nothing counted";
  pass->TryActivateBattlePass();
  ASSERT_EQ(pass->CurBattlePassID(), 7);
  auto record = pass->GetBattlePassStorage(7);
  auto* coins = CoinModel::Instance();
  coins->AddCoin(300, ItemChangeReason::LevelWin);
  // Coins below a full hundred are carried over. 90 gives nothing; 90 + 90 = 180 gives 10 and
  // keeps 80; 80 + 70 = 150 gives 10 more and keeps 50.
  const int32_t spends[] = {90, 90, 70};
  const int32_t exps[] = {0, 10, 20}, accs[] = {90, 80, 50};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(coins->CostCoin(spends[i], ItemChangeReason::Build));
    EXPECT_EQ(record->Exp(), exps[i]) << "only the first Cost100Coin source counts";
    EXPECT_EQ(record->AccCoin(), accs[i]);
  }
  EXPECT_EQ(coins->CoinNumber(), 50);
  EXPECT_EQ(QLBI::SentItemChanges().back().change, -70);
  // A win adds 1430 to the 20 held. From 1450, 200 is taken off for each final reward while the
  // 1000 of the last level stay covered: 1250, then 1050, so two rewards.
  pass->LevelVictroy();
  EXPECT_EQ(record->UnclaimedFinalReward(), 2);
  EXPECT_EQ(record->Exp(), 1050);
  EXPECT_TRUE(pass->ShouldShowBattlePassBtn());
  EXPECT_TRUE(pass->Time2PopUp());
  // The first call uses up the popup, so a second one at the same moment is refused.
  EXPECT_FALSE(pass->Time2PopUp());

  HVBattlePassItemConfig cell;
  cell.reward = {1};
  EXPECT_FALSE(cell.IsEnergyReward());
  // A cell with two rewards is not a single currency, whatever the two are.
  cell.reward = {1, 1};
  EXPECT_FALSE(cell.IsCoinReward());
}

TEST_F(EconomyTest, SwitchesLanguagesAndTheEntityAdapter) {
  auto* set = SetModel::Instance();
  EXPECT_FALSE(set->MusicClose() || set->SoundClose() || set->VibrateClose());
  set->SetMusicClose(true);
  EXPECT_TRUE(Quenlow::AudioManager::MusicClose());
  Restart();
  // The switch is stored, but the audio manager learns it only when SetModel::Init() passes the
  // stored value on.
  EXPECT_FALSE(Quenlow::AudioManager::MusicClose());
  SetModel::Instance()->Init();
  EXPECT_TRUE(Quenlow::AudioManager::MusicClose());
  EXPECT_FALSE(Quenlow::AudioManager::SoundClose());

  auto* languages = LanguageModel::Instance();
  EXPECT_EQ(languages->GetLocale(), "en") << "before Init";
  auto table = languages->GetCfg();
  ASSERT_EQ(table.size(), 19u);
  int enabled = 0;
  for (const auto& [key, language] : table) enabled += language.IsEnabled;
  EXPECT_EQ(enabled, 5) << "the five supported locales";
  EXPECT_TRUE(table.at("fr").IsEnabled);
  EXPECT_FALSE(table.at("it").IsEnabled);
  // The table keeps an order of its own: sorted by key, "ar" would stand before "en".
  EXPECT_EQ(table.begin()->first, "en");
  EXPECT_EQ(table.at("ar").DisStr, "阿拉伯语");
  languages->Init();
  EXPECT_EQ(languages->GetLocale(), "en");
  // Init() stores the first locale as the original one. Choosing "fr" later changes the current
  // locale and leaves this record.
  EXPECT_EQ(Get<StorageCommon>()->OrigLocale(), std::optional<std::string>("en"));
  languages->SetLocale("fr");
  EXPECT_EQ(languages->GetLocale(), "fr");
  EXPECT_EQ(languages->GetOrigLLocale(), "en");

  // With no callbacks the adapter has to answer by itself: not alive, nothing opened, end time 0.
  EntityAgent bare(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(bare.IsActivityAlive(true));
  bare.ShowMainUI();
  bare.OpenActivityBuyPurchase();
  EXPECT_EQ(bare.RewardEndTime(), 0u);
  int opened = 0;
  // The two openers add 1 and 10, so a total of 11 shows that each ran exactly once.
  EntityAgent agent([&] { ++opened; }, [&] { opened += 10; }, [] { return true; }, [] { return uint64_t{99}; });
  agent.ShowMainUI();
  agent.OpenActivityBuyPurchase();
  EXPECT_EQ(opened, 11);
  EXPECT_TRUE(agent.IsActivityAlive(false));
  // The alive callback returns true here, yet the reward state stays false, so the two answers are
  // separate.
  EXPECT_FALSE(agent.IsActivityInReward(false));
  EXPECT_EQ(agent.RewardEndTime(), 99u);
}

}  // namespace
