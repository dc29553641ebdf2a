// The end of a triple-match level without windows: stars by the time left, the paid continue and its count,
// the retry's ticket, the loss list, the lives refill with its overflow guard, and the revive rows refused at
// load when they name the player's own resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "economy/ItemModel.h"
#include "framework/core/EventDispatcher.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchPruchaseBoostSystem.h"

namespace {

using M = TMatchSettlementModel;
// The ticket is the life that a retry takes and a refill tops up. The coin pays for continues and
// refills.
constexpr int32_t kCoin = 50001, kTicket = 50002;

// Gives the tests a store, a captured log and a listener noting which items were used, so that
// wallet, counter, log lines and use events can be checked side by side.
class TMatchSettlementModelTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // Capture starts before the managers do, so lines logged while they start are kept too.
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg();
    TMatchPruchaseBoostSystem::Instance();  // the level's continue counter
    Framework::EventDispatcher::Instance()->AddEventListener(TMatch::TMatchEventName::GAME_ITEM_USE, listener);
  }
  // A reference to the live counter. A paid continue raises it and the next price is chosen by it,
  // so a value left over from elsewhere would shift the cost a test sees.
  static int32_t& Continues() { return TMatchPruchaseBoostSystem::Instance()->RetainPurchaseCntInSingleLevel; }
  // An event of another type fails the cast and leaves the list as it was.
  Framework::EventListener listener{[this](Framework::BaseEvent& e) {
    if (auto* use = dynamic_cast<TMatch::GameItemUseEvent*>(&e)) used.push_back(use->itemId);
  }};
  std::vector<int32_t> used;
};

TEST_F(TMatchSettlementModelTest, StarsFollowTheShareOfTimeLeft) {
  struct Case {
    int32_t levelTimes;
    float lastTimes;
    int32_t stars;
  };
  // The limits lie at 30% and 60% of the level's time and are exclusive: 30.0 of 100 s is still
  // one star, while 45.5 gives two and 60.1 three. More time left than the level has stays at
  // three stars, and so does a level time of 0.
  for (const auto& c : std::vector<Case>{{100, 45.5f, 2}, {100, 30.0f, 1}, {100, 29.9f, 1}, {100, 60.1f, 3},
                                         {100, 100.0f, 3}, {100, 150.0f, 3}, {100, 0.0f, 1}, {0, 5.0f, 3}})
    EXPECT_EQ(M::GetStarCnt(c.levelTimes, c.lastTimes), c.stars) << c.levelTimes << " " << c.lastTimes;
}

// The thresholds shown are those the count uses: 110 s with 65 s left gives two stars, "over 33 s" and not
// "over 66 s"; one star is any win.
TEST_F(TMatchSettlementModelTest, StarTimesLeftAreTheTimesTheCountNeedsMoreThan) {
  // The limits are 30% and 60% of 110 s, which are 33 and 66.
  const auto times = M::StarTimesLeft(110);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_EQ(times[0].stars, 1);
  EXPECT_EQ(times[0].moreThanSeconds, 0);
  EXPECT_EQ(times[1].stars, 2);
  EXPECT_EQ(times[1].moreThanSeconds, 33);
  EXPECT_EQ(times[2].stars, 3);
  EXPECT_EQ(times[2].moreThanSeconds, 66);
  // Half a second past a limit must reach its stars, and the limit itself must fall short of them.
  // The one-star row has limit 0 and no lower count below it, so the second check skips it.
  for (const auto& t : times) {
    EXPECT_EQ(M::GetStarCnt(110, static_cast<float>(t.moreThanSeconds) + 0.5f), t.stars) << t.stars;
    if (t.moreThanSeconds > 0) { EXPECT_LT(M::GetStarCnt(110, static_cast<float>(t.moreThanSeconds)), t.stars) << t.stars; }
  }
}

TEST_F(TMatchSettlementModelTest, APaidContinueChargesCommitsAndCountsAndTheNextReadsTheRaisedRow) {
  // 100 coins cover the first price of 90 but leave 10, far short of the second, so one wallet
  // shows both outcomes.
  ItemModel::Instance()->Add(kCoin, 100);
  M::Revive row;
  ASSERT_EQ(M::Continue(1, false, &row), M::ContinueResult::Continued);
  EXPECT_EQ(row.ReviveCost, 90);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10);
  EXPECT_EQ(Continues(), 1);
  EXPECT_FALSE(Manager()->Unsaved()) << "the charge is committed";
  // The raised counter selects the dearer row. A refusal must leave both the coins and the counter
  // untouched, or the player would pay or climb in price for nothing.
  EXPECT_EQ(M::Continue(1, false, &row), M::ContinueResult::NeedCoins) << "the second costs 180";
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10);
  EXPECT_EQ(Continues(), 1);

  // Free continues: the time-out count stays, the space-out count rises.
  ASSERT_EQ(M::Continue(1, true, &row), M::ContinueResult::Continued);
  EXPECT_EQ(Continues(), 1);
  ASSERT_EQ(M::Continue(2, true, &row), M::ContinueResult::Continued);
  EXPECT_EQ(Continues(), 2);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10);

  // The row is the one filled in by the last continue, the free one of type 2. A frame runs before
  // the check so that use events that are not delivered at once can reach the listener. The
  // comparison covers order and number, so an id listed twice must be used twice.
  M::ApplyRevive(row);
  RunFrames(1);
  EXPECT_EQ(used, row.RewardID) << "one use per reward entry";
}

TEST_F(TMatchSettlementModelTest, TheShippedReviveRowsUseNoResourceAndSuchRowsAreRefusedWithOneLine) {
  // Counts refusal lines over the whole captured log, so the later figure of 2 includes whatever
  // came before it, which is checked to be 0.
  auto refusals = [this] {
    return std::count_if(log.begin(), log.end(), [](const auto& e) { return e.text.find("tmatch_revive:") != std::string::npos; });
  };
  EXPECT_EQ(M::ReviveRows().size(), 6u);
  EXPECT_EQ(refusals(), 0);
  auto* tables = Quenlow::Config::TMatch::TMatchConfigManager::Instance();
  // The cast opens the live table for editing in place. The next ReviveRows call must see the
  // edits, so the rows are filtered again after the change.
  auto& rows = const_cast<std::vector<M::Revive>&>(tables->ReviveList());
  rows[0].RewardID = {50015};
  rows.push_back(rows[1]);
  rows.back().Id = 99;
  // Both ids are on the refused side, yet two refusals in total are expected for two bad rows: a
  // row is reported once, by its first offending item.
  rows.back().RewardID = {50010, 50017};
  // Six shipped rows plus the added one make seven, and the two refused ones leave five.
  EXPECT_EQ(M::ReviveRows().size(), 5u);
  EXPECT_EQ(refusals(), 2);
  EXPECT_TRUE(LogContains("tmatch_revive: row 11 rewards item 50015"));
  EXPECT_TRUE(LogContains("tmatch_revive: row 99 rewards item 50010"));
  EXPECT_EQ(M::GetRevive(1, 0), nullptr) << "the refused row is no offer";
}

TEST_F(TMatchSettlementModelTest, TheLossListNamesStarsATicketTheCollectedItemsAndTheStreak) {
  struct Case {
    bool unlimited;
    int32_t streak;
    size_t size;
    std::string last;
  };
  // Unlimited tickets last: the period outlives the case.
  // The streak's hat is its stage's in the shipped table (2, 4 and 7 wins), the first before any.
  const std::vector<Case> cases = {{false, 0, 3, "item_weekly_acorn"}, {false, 2, 4, "ui_main_level_pull_1"},
                                   {false, 1, 4, "ui_main_level_pull_1"}, {false, 7, 4, "ui_main_level_pull_3"},
                                   {true, 5, 3, "ui_main_level_pull_2"}};
  std::map<int32_t, int32_t> collected;
  // Collects the level items that stand for collect item 50301, two of each, so the loss list has
  // a weekly item to show.
  for (const auto& item : Quenlow::Config::TMatch::TMatchConfigManager::Instance()->ItemList())
    if (item.BoosterId == 50301) collected[item.Id] = 2;
  ASSERT_FALSE(collected.empty());
  for (const auto& c : cases) {
    if (c.unlimited) ItemModel::Instance()->AddDuration(kTicket, 600, false);
    // The second entry has an id outside the collected set and a count of 0, and must add no line.
    // With a ticket and no streak the list is stars, ticket and weekly item, three in all. A
    // streak adds its hat, and an unlimited ticket drops the ticket line: a streak of 5 then gives
    // three again, with the hat of the 4-win stage.
    auto list = M::LossList({*collected.begin(), {collected.begin()->first + 100000, 0}}, c.streak);
    ASSERT_EQ(list.size(), c.size) << c.streak;
    EXPECT_EQ(list[0].iconName, "item_tmstar");
    // Compares two truths: the second entry is the ticket exactly when tickets are limited.
    EXPECT_EQ(list[1].iconName == "item_tmticket_big", !c.unlimited);
    EXPECT_EQ(list.back().iconName, c.last);
    EXPECT_FALSE(list[0].isShowNum) << "the stars show no number";
    EXPECT_EQ(list[0].num, 0);
  }
}

TEST_F(TMatchSettlementModelTest, ARetryTakesOneTicketUnlessUnlimitedAndIsRefusedWithoutOne) {
  auto* items = ItemModel::Instance();
  int32_t start = items->GetNum(kTicket);
  // Drains whatever stock the item table starts the player with, so the test does not depend on
  // that number.
  for (int i = 0; i < start; ++i) EXPECT_EQ(M::ChargeRetry(1), M::RetryResult::Charged);
  EXPECT_EQ(items->GetNum(kTicket), 0);
  EXPECT_EQ(M::ChargeRetry(1), M::RetryResult::OutOfLives);
  // With the stock at 0, a charged retry can come only from the unlimited period, and the count
  // must not drop below 0.
  items->AddDuration(kTicket, 600, false);
  EXPECT_EQ(M::ChargeRetry(2), M::RetryResult::Charged);
  EXPECT_EQ(items->GetNum(kTicket), 0);
}

TEST_F(TMatchSettlementModelTest, TheRefillFillsUpToTheMaximumAndIsRefusedWhenThereIsNothingOrNoLimit) {
  // A copy of the rows. Edits to it reach the model only when setTicket hands them back through
  // InitCfg.
  auto rows = ItemModel::Instance()->ItemConfigList();
  auto setTicket = [&](int32_t max, int32_t price) {
    for (auto& r : rows)
      if (r.Id == kTicket) r.Max = max, r.Price = price;
    ItemModel::Instance()->InitCfg(rows);
  };
  auto* items = ItemModel::Instance();
  setTicket(5, 180);
  // The stock is emptied first so that exactly 2 of 5 are held: 3 are missing, and 3 times 180 is
  // 540.
  items->Cost(kTicket, items->GetNum(kTicket));
  items->Add(kTicket, 2);
  auto offer = M::RefillOffer();
  EXPECT_TRUE(offer.offered);
  EXPECT_EQ(offer.count, 3);
  EXPECT_EQ(offer.cost, 540);
  // One coin short, to pin the refusal to the exact price. The next coin makes it affordable.
  items->Add(kCoin, 539);
  EXPECT_EQ(M::Refill(nullptr), M::RefillResult::NeedCoins);
  items->Add(kCoin, 1);
  int64_t bought = 0;
  EXPECT_EQ(M::Refill(&bought), M::RefillResult::Bought);
  EXPECT_EQ(bought, 3);
  EXPECT_EQ(items->GetNum(kTicket), 5);
  EXPECT_EQ(items->GetNum(kCoin), 0);
  EXPECT_FALSE(Manager()->Unsaved());

  EXPECT_FALSE(M::RefillOffer().offered) << "full";
  EXPECT_EQ(M::Refill(nullptr), M::RefillResult::Refused);
  setTicket(0, 180);
  EXPECT_FALSE(M::RefillOffer().offered) << "no maximum";
  // With 5 held, 999995 are missing. Times 2147483647 that is about 2.1 quadrillion, which 32 bits
  // cannot hold. The cost is still reported, but the offer is withheld.
  setTicket(1000000, std::numeric_limits<int32_t>::max());
  offer = M::RefillOffer();
  EXPECT_EQ(offer.cost, int64_t{999995} * std::numeric_limits<int32_t>::max()) << "priced in 64 bits";
  EXPECT_FALSE(offer.offered) << "a price beyond any wallet";
}

}  // namespace
