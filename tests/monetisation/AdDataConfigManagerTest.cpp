// The ad table: the version lock across texts, the shop lists and control rows that are left out, the chain
// texts, the control rows by layer and order, the activity windows, and a malformed text that leaves the table
// in force.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using Quenlow::AdDataConfigManager;

namespace {

// Builds the smallest text these tests need, with rows that refer to each other: ad 1 names bonus
// 5, and control row 100/1 names chain 1. In the nested braces the innermost pair is a key and its
// value, the next pair of braces an object, and the outer one an array, so "version" becomes an
// array holding one object. Tests change single fields of the result before dumping it.
nlohmann::json Table(int version) {
  return {{"version", {{{"adVersion", version}}}},
          {"rvad", {{{"id", 1}, {"placeId", "P1"}, {"showInterval", 300}, {"limitPerDay", 3}, {"bonus", 5}}}},
          {"bonus", {{{"id", 5}, {"rewardid", 101}, {"num", 7}}}},
          {"rvshoplist", nlohmann::json::array()},
          {"rvshopchain", {{{"id", 1}, {"chain", {1}}}}},
          {"global", {{{"IntSucTime", 5}, {"RVShopOpenLevel", 3}}}},
          {"control", {{{"user_type", 100}, {"order", 1}, {"rvshop_chains", "1"}}}},
          {"activitycontrol", nlohmann::json::array()}};
}

// The tests feed whole texts to the one shared manager and read back its lookups and log lines.
// They count on a manager that holds no version yet, since a version kept from before would refuse
// the first text.
class AdDataConfigManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
  }
  static AdDataConfigManager* T() { return AdDataConfigManager::Instance(); }
  // Matches any part of any line captured so far, so a test that looks for a message a second time
  // must clear the lines first.
  bool Logged(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

TEST_F(AdDataConfigManagerTest, TheFirstVersionAboveZeroLocksTheTable) {
  T()->InitConfigsByText(Table(3).dump());
  // Only the version and one bonus amount differ from the table in force, so reading 7 afterwards
  // shows that the refusal comes before any row is replaced.
  auto v4 = Table(4);
  v4["bonus"][0]["num"] = 99;
  T()->InitConfigsByText(v4.dump());
  EXPECT_TRUE(Logged("Incoming Ad Config Version not match local"));
  EXPECT_EQ(T()->GetBonus(5)->num.Num(), 7) << "the refused text changed nothing";
  // The lock is on the version number and not on the first text: another version 3 text is taken,
  // and the amount goes from 7 to 11.
  auto v3 = Table(3);
  v3["bonus"][0]["num"] = 11;
  T()->InitConfigsByText(v3.dump());
  EXPECT_EQ(T()->GetBonus(5)->num.Num(), 11);
}

TEST_F(AdDataConfigManagerTest, ATableOfVersionZeroTakesTheNextVersionWhichThenHolds) {
  T()->InitConfigsByText(Table(0).dump());
  T()->InitConfigsByText(Table(9).dump());
  EXPECT_EQ(T()->ConfigVersion(), 9);
  // Without this, a refusal logged by an earlier text could satisfy the check below.
  lines.clear();
  T()->InitConfigsByText(Table(3).dump());
  EXPECT_TRUE(Logged("Incoming Ad Config Version not match local"));
  EXPECT_EQ(T()->ConfigVersion(), 9);
}

TEST_F(AdDataConfigManagerTest, TextsWithoutAVersionOrContentChangeNothing) {
  T()->InitConfigsByText(Table(3).dump());
  T()->InitConfigsByText("");
  EXPECT_TRUE(Logged("InitConfigsByText with null"));
  auto noVersion = Table(3);
  noVersion.erase("version");
  T()->InitConfigsByText(noVersion.dump());
  EXPECT_TRUE(Logged("Out of date ad config with no version"));
  // Malformed content: a wrong type half-way, a duplicate id, a missing list, an empty global list, not JSON.
  auto wrongType = Table(3);
  // The lookup expects an array here, as Table gives it; the list sits behind others in the text,
  // so a loader that replaced lists one by one would already have changed some of them.
  wrongType["rvshopchain"][0]["chain"] = "1";
  auto twice = Table(3);
  twice["rvad"].push_back(twice["rvad"][0]);
  auto missing = Table(3);
  missing.erase("rvshopchain");
  auto noGlobal = Table(3);
  noGlobal["global"] = nlohmann::json::array();
  auto twoWindows = Table(3);
  // Both rows carry activity 1, and their windows do not overlap, so it is the repeated key alone
  // that makes the text malformed.
  twoWindows["activitycontrol"] = {{{"activity", 1}, {"open_time", "2024-05-01"}, {"end_time", "2024-05-08"}},
                                   {{"activity", 1}, {"open_time", "2024-06-01"}, {"end_time", "2024-06-08"}}};
  std::vector<std::string> errors;
  engine::testing::CaptureSdkLog(errors, QuenlowSDK::DebugLogLevel::Error);
  // The first five texts carry version 3, the version in force, so the version lock cannot be what
  // refuses them. The last is cut off and is not JSON at all.
  for (const std::string& bad : {wrongType.dump(), twice.dump(), missing.dump(), noGlobal.dump(),
                                 twoWindows.dump(), std::string("{\"version\": [")}) {
    SCOPED_TRACE(bad);
    errors.clear();
    EXPECT_FALSE(AdSubSystem::FeedTable(bad, "ad/data"));
    // Exactly one error is wanted for each text, and it has to carry the name passed to FeedTable
    // so that the log tells which table failed.
    ASSERT_EQ(errors.size(), 1u) << "one line names the fault";
    EXPECT_NE(errors[0].find("ad/data"), std::string::npos) << errors[0];
    // Reads from three different lists, so a table that was only partly replaced or emptied would
    // show in at least one of them.
    EXPECT_EQ(T()->GetRVData(1)->placeId, "P1");
    EXPECT_NE(T()->GetRVChain(1), nullptr);
    EXPECT_EQ(T()->GlobalData.IntSucTime, 5);
  }
}

TEST_F(AdDataConfigManagerTest, ChainTextsOfControlRows) {
  struct Case {
    const char* text;
    bool kept;
    // An empty optional means the text gave no such list, which is not the same as a list with no
    // entries.
    std::optional<std::vector<int32_t>> normal, once;
  } cases[] = {{"10,11#20", true, std::vector<int32_t>{10, 11}, std::vector<int32_t>{20}},
               {"10,11", true, std::vector<int32_t>{10, 11}, std::nullopt},
               {"", true, std::nullopt, std::nullopt},
               {"#20", false, std::nullopt, std::nullopt},
               {"1,x", false, std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Version 0 leaves the table unlocked, so the text of each case replaces the one before it.
    auto t = Table(0);
    t["control"][0]["rvshop_chains"] = c.text;
    T()->InitConfigsByText(t.dump());
    const ControlDataJson* row = T()->GetControlData(100, 1);
    // Numbers before "#" form the normal list and those after it the once list: "10,11#20" gives
    // {10, 11} and {20}. An empty text is a valid row without a shop, but "#20" has a once list
    // with no normal list and is left out.
    ASSERT_EQ(row != nullptr, c.kept);
    EXPECT_TRUE(T()->IsPlatformGroupVaild(100)) << "the layer stays even when its only row is left out";
    if (!row) continue;
    EXPECT_EQ(row->normal_rvshop_chain, c.normal);
    EXPECT_EQ(row->once_rvshop_chain, c.once);
    EXPECT_EQ(row->HasRVShop(), c.normal.has_value());
  }
}

TEST_F(AdDataConfigManagerTest, DailyChainsRunTheOnceListThenTheNormalListRound) {
  ControlDataJson row;
  row.rvshop_chains = "1,2,3#7,8";
  row.Parse();
  std::vector<int32_t> chains;
  for (int i = 0; i < 7; ++i) chains.push_back(row.GetRVShopChain(i));
  // The once list serves days 0 and 1. After it the normal list is indexed by the day itself, not
  // by the days since the once list ended: day 2 gives 2 % 3 = 2, so 3, and day 3 gives 0, so 1.
  EXPECT_EQ(chains, (std::vector<int32_t>{7, 8, 3, 1, 2, 3, 1}));
  row.rvshop_chains = "1,2,3";
  // The lists come from Parse, not from the text field, so it must run again after a change. It
  // also has to drop the old once list, or day 0 would still give 7.
  row.Parse();
  chains.clear();
  for (int i = 0; i < 4; ++i) chains.push_back(row.GetRVShopChain(i));
  EXPECT_EQ(chains, (std::vector<int32_t>{1, 2, 3, 1}));
}

TEST_F(AdDataConfigManagerTest, ShopListsAndControlRowsByOrder) {
  auto t = Table(1);
  // Commas part the items and "#" parts the bonuses of one item, so "3#4,5,6#7#8" is three items
  // with 2, 1 and 3 bonuses. The colour list is matched by position, and its 1 makes the second
  // item purple.
  t["rvshoplist"] = {{{"id", 1}, {"list", "3#4,5,6#7#8"}, {"colorlist", {0, 1, 0}}},
                     {{"id", 2}, {"list", "1,2,3"}, {"colorlist", {0, 1}}},
                     {{"id", 3}, {"list", "1,,3"}, {"colorlist", {0, 0, 0}}}};
  // The rows stand in reverse order, so a lookup by position instead of by the order field would
  // return energy type 2 for order 1.
  t["control"] = {{{"user_type", 100}, {"order", 2}, {"energy_type", 2}},
                  {{"user_type", 100}, {"order", 1}, {"energy_type", 1}, {"energy_strategy", "4,5"}}};
  T()->InitConfigsByText(t.dump());
  const auto* list = T()->GetRVShopList(1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->ItemList.size(), 3u);
  EXPECT_EQ(list->ItemList[0].bonus, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(list->ItemList[1].bonus, (std::vector<int32_t>{5}));
  EXPECT_TRUE(list->ItemList[1].is_purple);
  EXPECT_EQ(list->ItemList[2].bonus, (std::vector<int32_t>{6, 7, 8}));
  EXPECT_EQ(T()->GetRVShopList(2), nullptr) << "fewer colours than items";
  EXPECT_EQ(T()->GetRVShopList(3), nullptr) << "an empty piece";
  EXPECT_TRUE(Logged("Can't find RVShopList 2"));

  const auto* first = T()->GetControlData(100, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->energy_type, 1);
  EXPECT_EQ(first->GetEnergyFillChain(), (std::vector<int32_t>{4, 5}));
  // A known layer without the order and an unknown layer both give null, but each logs its own
  // message.
  EXPECT_EQ(T()->GetControlData(100, 3), nullptr);
  EXPECT_TRUE(Logged("Can't find order 3 in layer 100"));
  EXPECT_EQ(T()->GetControlData(7, 1), nullptr);
  EXPECT_TRUE(Logged("Can't find user layer 7 order 1 data"));
}

TEST_F(AdDataConfigManagerTest, ActivityWindowsHoldFromTheirOpenTimeToBeforeTheirEndForTheirLevel) {
  auto t = Table(0);
  // The second row has an unreadable open time. That drops the row alone and the rest of the text
  // is taken, unlike a repeated activity, which refuses the whole text.
  t["activitycontrol"] = {{{"activity", 1}, {"open_time", "2024-05-01 00:00"}, {"end_time", "2024-05-08 00:00"},
                           {"open_level", 20}, {"res_name", "beach"}, {"last_time", 7}, {"last_type", 2}},
                          {{"activity", 2}, {"open_time", "soon"}, {"end_time", "2024-05-08"}}};
  T()->InitConfigsByText(t.dump());
  namespace WallClock = engine::WallClock;
  // The open time counts as inside and the end time as outside: 1 May 00:00 is open and 8 May
  // 00:00 is closed. Level 20 is just enough, and level 19 is refused at a moment that is open for
  // level 20.
  struct Case {
    int64_t now;
    int32_t levels;
    bool open;
  } cases[] = {{WallClock::FromDateTime(2024, 5, 7, 23, 59), 20, true},
               {WallClock::FromDateTime(2024, 5, 1), 20, true},
               {WallClock::FromDateTime(2024, 5, 7, 23, 59), 19, false},
               {WallClock::FromDateTime(2024, 5, 8), 20, false},
               {WallClock::FromDateTime(2024, 4, 30, 23, 59), 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    const auto open = T()->GetOpeningActivities(c.now, c.levels);
    EXPECT_EQ(open.count(1), c.open ? 1u : 0u);
    EXPECT_EQ(open.count(2), 0u) << "a row whose date does not read is left out";
  }
  ActivityControlDataJson acd;
  // Only the activity number is set; it is the key by which the other fields are filled from the
  // table.
  acd.activity = 1;
  T()->FillActivityData(acd);
  EXPECT_EQ(acd.res_name, "beach");
  EXPECT_EQ(acd.last_time, 7);
  EXPECT_EQ(acd.last_type, 2);
}

}  // namespace
