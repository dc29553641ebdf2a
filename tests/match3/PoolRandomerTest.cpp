// Colour bags: shares, extra drop types with their limits, waiting pieces first, and the repairs of bad set-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "monetisation/PurchaseSubSystem.h"
#include "engine/core/Random.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/PoolRandomer.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "support/EngineTest.h"

using namespace MatchGame;

namespace {

// Checks how a bag turns percent shares into a pool of entries, how drawing and rebuilding change
// that pool, and how it swaps its shares with the level's difficulty profiles. The tests fill a
// bag through its setters or through profiles loaded from JSON, then read the pool, the shares or
// the drawn pieces. Bag and level meet in singletons such as InGameLevelSubSystem, so a test sets
// the level's ids before it calls the bag. Random is seeded again for each test, which keeps the
// draws repeatable.
class PoolRandomerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(1234);
  }
};

// A type that is not in the pool gets no key, so count() can tell it from a present one. Reading
// with [] adds the key with a zero.
std::map<BlockType, int> Histogram(const std::vector<BlockType>& pool) {
  std::map<BlockType, int> h;
  for (BlockType t : pool) ++h[t];
  return h;
}

// Drops the types and sorts the counts from high to low, so a check holds whichever colour was
// given which share.
std::vector<int> SortedCounts(const std::map<BlockType, int>& h) {
  std::vector<int> v;
  for (auto& [t, n] : h) v.push_back(n);
  std::sort(v.rbegin(), v.rend());
  return v;
}

// Stands in for the board. A type that is not listed counts as zero, and since the bag holds a
// pointer to it, a test can change onBoard between draws.
struct BoardCounts : PoolRandomerHost {
  std::map<BlockType, int32_t> onBoard;
  int32_t GetObjectCount(BlockType bt) const override { return onBoard.count(bt) ? onBoard.at(bt) : 0; }
};

TEST_F(PoolRandomerTest, SharesUpscaleAndExtraEntries) {
  PoolRandomer bag;
  bag.Init({BlockType::ColorTypeA, BlockType::ColorTypeB, BlockType::ColorTypeC});
  bag.SetUpScale(2, false);
  bag.SetRefreshCount(1000, false);
  bag.SetPercent({50, 30, 20}, true);
  // Each percent point becomes two entries: 100, 60 and 40 of the three colours.
  ASSERT_EQ(bag.Pool().size(), 200u);
  EXPECT_EQ(SortedCounts(Histogram(bag.Pool())), (std::vector<int>{100, 60, 40}));
  // Two shares for three colours are refused, and the pool of 200 built before is left as it was.
  EXPECT_THROW(bag.SetPercent({50, 50}, true), std::invalid_argument);
  EXPECT_EQ(bag.Pool().size(), 200u);

  GeneratorParam gp;
  // An entry reads type, percent, limit. Ten percent of the 100 colour entries gives ten of type
  // 234, and the limit of 0 does not keep them out.
  gp.ParseRandomObj("234_10_0");
  bag.SetUpScale(1, false);
  bag.SetExtraParam(gp);
  bag.SetPercent({50, 30, 20}, true);
  EXPECT_EQ(Histogram(bag.Pool())[BlockType::Fly], 10);

  // 0.75 rounds to 1 leaving -0.25; the running 0.5 then rounds to the even 0.
  PoolRandomer small;
  small.Init({BlockType::ColorTypeA});
  GeneratorParam two;
  two.ParseRandomObj("234_15_0#229_15_0");
  small.SetExtraParam(two);
  // The shares need not add up to 100: here the base is five entries, so 15 percent asks for 0.75
  // of an entry for each extra type.
  small.SetPercent({5}, true);
  auto h = Histogram(small.Pool());
  EXPECT_EQ(h[BlockType::Fly], 1);
  EXPECT_EQ(h.count(BlockType::Rocket), 0u);
}

TEST_F(PoolRandomerTest, ExtraTypeLimitOnBoard) {
  BoardCounts host;
  // Two on the board already meet the limit of 2 in "234_50_2", so no draw may give a 234 although
  // its share is half of the colours.
  host.onBoard[BlockType::Fly] = 2;
  PoolRandomer bag(&host);
  bag.Init({BlockType::ColorTypeA, BlockType::ColorTypeB});
  GeneratorParam gp;
  gp.ParseRandomObj("234_50_2");
  bag.SetExtraParam(gp);
  bag.SetRefreshCount(1000, false);
  bag.SetPercent({50, 50}, true);
  for (int i = 0; i < 40; ++i) EXPECT_NE(bag.GenTypes(1).at(0).data_content, 234) << i;
  // Below the limit the extras come back in a fresh bag; within one call the drawn ones count too.
  host.onBoard[BlockType::Fly] = 0;
  // The host still reports zero during the whole call, so only the count of pieces drawn within it
  // can stop the type at two.
  auto drawn = bag.GenTypes(40);
  EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](auto& d) { return d.data_content == 234; }), 2);
}

TEST_F(PoolRandomerTest, RepairsOfBadSetUps) {
  // A threshold beyond the bag's size: the bag is rebuilt when it runs dry, never drawn from empty.
  PoolRandomer bag;
  bag.Init({BlockType::ColorTypeA, BlockType::ColorTypeB});
  bag.SetRefreshCount(500, false);
  // The bag holds 5 + 5 = 10 entries, so 25 draws empty it twice and reach into a third filling.
  bag.SetPercent({5, 5}, true);
  EXPECT_EQ(bag.GenTypes(25).size(), 25u);

  // Shares for another number of colours fall back to equal shares.
  PoolRandomer four;
  four.Init({BlockType::ColorTypeA, BlockType::ColorTypeB, BlockType::ColorTypeC, BlockType::ColorTypeD});
  four.ApplyProfile(12, {20, 20, 20, 20, 20}, 1, 50);
  EXPECT_EQ(four.PercentCount(), (std::vector<int32_t>{25, 25, 25, 25}));
  EXPECT_TRUE(LogContains("difficulty 12 has 5 shares for 4 colours, using equal shares"));

  // A drop type listed twice keeps its first entry.
  GeneratorParam gp;
  // Ten entries on a base of 100 show that the second listing neither replaces the first, which
  // would give 30, nor adds to it, which would give 40.
  gp.ParseRandomObj("234_10_0#234_30_0");
  PoolRandomer dup;
  dup.Init({BlockType::ColorTypeA});
  dup.SetExtraParam(gp);
  dup.SetPercent({100}, true);
  EXPECT_EQ(Histogram(dup.Pool())[BlockType::Fly], 10);
  EXPECT_TRUE(LogContains("drop type 234 listed twice, skipped"));

  // Shares above 100 are scaled down.
  GeneratorParam heavy;
  heavy.ParseRandomObj("234_100_0#229_100_0");
  dup.SetExtraParam(heavy);
  EXPECT_TRUE(LogContains("object replace param weight 200"));
}

TEST_F(PoolRandomerTest, DropDataTextAndKey) {
  GeneratorParam gp;
  gp.ParseRandomObj("234_10_2#229_5_0");
  ASSERT_EQ(gp.added_types.size(), 2u);
  EXPECT_EQ(gp.added_types[0].ToString(), "234_10_2");
  EXPECT_EQ(gp.added_types[1].ToString(), "229_5_0");
  // The colours are given out of order on purpose. The key sorts both the colours and the added
  // types, while added_types itself keeps the order of the text, so 229 comes before 234 in the
  // key only.
  gp.base_blocks = {203, 201, 202};
  EXPECT_EQ(gp.ToString(), "201202203_add_229_5_0234_10_2");
  // A field that is not a number leaves the list empty, the entries of the earlier parse included,
  // and logs one error.
  gp.ParseRandomObj("234_x_2");
  EXPECT_TRUE(gp.added_types.empty());
  EXPECT_EQ(CountLog(engine::LogType::Error), 1u);
}

TEST_F(PoolRandomerTest, GeneratorHandsOutWaitingPiecesFirstAndDrawsAreSeeded) {
  // Builds a new bag and generator on each call, so nothing but the random state can carry over
  // from one run to the next.
  auto draw = [] {
    auto bag = std::make_shared<PoolRandomer>();
    bag->Init({BlockType::ColorTypeA, BlockType::ColorTypeB, BlockType::ColorTypeC, BlockType::ColorTypeD});
    bag->SetPercent({25, 25, 25, 25}, true);
    GameRuntimeObjectGenerator gen(bag);
    MatchDataInBlockJson high, low, obstacle;
    high.data_content = 203;
    low.data_content = 202;
    obstacle.data_content = 10;
    // The piece at 13 is added before the one at 12, yet 202 must come out first: the order
    // follows the position, not the order of adding. The obstacle at 14 must not come out among
    // the 30 pieces at all.
    gen.AddPreEditedGameObject(0, 13, high);
    gen.AddPreEditedGameObject(0, 12, low);
    gen.AddPreEditedGameObject(0, 14, obstacle);
    gen.ProcessPreEdit();
    std::vector<int32_t> out;
    for (int i = 0; i < 30; ++i) out.push_back(gen.Generate().data_content);
    return out;
  };
  engine::Random::InitState(99);
  auto first = draw();
  EXPECT_EQ(first[0], 202);
  EXPECT_EQ(first[1], 203);
  for (size_t i = 2; i < first.size(); ++i) EXPECT_TRUE(first[i] >= 201 && first[i] <= 204);
  // Without the same seed set again, the second run would go on from where the first left the
  // random state.
  engine::Random::InitState(99);
  EXPECT_EQ(draw(), first);
}

// Layout 40 runs with profiles 1 (standard), 2 and 3 (easiest) over two colours.
void LoadProfiles() {
  // The profiles differ in their ratios, so PercentCount() tells which one is active. Profile 3
  // also has an upscale of 2, which makes its bag (90 + 10) * 2 = 200 entries instead of 100.
  nlohmann::json doc = {
      {"global", nlohmann::json::array({{{"NormalLevelCoin", 20}}})},
      {"levelconfig", nlohmann::json::array({{{"id", 40}, {"layout", 40}, {"difficulty", "1#2#3"}}})},
      {"levelcount", nlohmann::json::array({{{"level_count", 1}, {"level_id", 40}}})},
      {"leveldifficulty",
       {{{"id", 1}, {"type", 2}, {"ratio", "50,50"}, {"upscale", 1}, {"threshold", 5}, {"loop", 2}},
        {{"id", 2}, {"type", 2}, {"ratio", "60,40"}, {"upscale", 1}, {"threshold", 5}},
        {{"id", 3}, {"type", 2}, {"ratio", "90,10"}, {"upscale", 2}, {"threshold", 100}}}},
      {"missionchain", nlohmann::json::array()}};
  MatchConfigManager::Instance()->InitConfigsFromText(doc.dump());
  MatchGameData::Instance()->CurLevelID = 40;
}

TEST_F(PoolRandomerTest, ProfileSwitchesReportTheirIdAndLoopBackToTheStart) {
  LoadProfiles();
  auto* level = InGameLevelSubSystem::Instance();
  // The start change reads startDiffID and the later change reads curDiffIdent. With 1 and 2 in
  // them, the reported diffId shows which of the two was used.
  level->startDiffID = 1;
  level->curDiffIdent = 2;
  PoolRandomer bag;
  bag.Init({BlockType::ColorTypeA, BlockType::ColorTypeB});
  bag.ActiveteStartChange();
  EXPECT_EQ(level->diffId, 1);
  bag.AvtivateAfterChange();
  EXPECT_EQ(level->diffId, 2);
  // The change is reported as an error naming both instances.
  const auto reported = std::find_if(log.begin(), log.end(), [](const engine::testing::LogLine& l) {
    return l.text.find("MatchConfigManager.Instance = MatchGame.MatchConfigManager, InGameLevelSubSystem.Instance = "
                       "InGameLevelSubSystem") != std::string::npos;
  });
  // Has to be an ASSERT, because the next line dereferences the iterator.
  ASSERT_NE(reported, log.end());
  EXPECT_EQ(reported->type, engine::LogType::Error);
  EXPECT_EQ(bag.PercentCount(), (std::vector<int32_t>{60, 40}));
  // Profile 1 loops back to the start profile at its second threshold rebuild.
  bag.ActiveteStartChange();
  level->curDiffIdent = 2;
  bag.AvtivateAfterChange();
  level->diffId = 1;
  // Ten draws reach the threshold of 5 twice, which matches the loop value of 2. The shares were
  // 60 and 40 before, so 50 and 50 afterwards come from the start profile.
  bag.GenTypes(10);
  EXPECT_EQ(bag.PercentCount(), (std::vector<int32_t>{50, 50}));
  EXPECT_EQ(level->diffId, 1);
  // A fall-back without shares warns and changes nothing, the in-level change switch included.
  level->isCanChangeDiff = true;
  bag.ActivateFallBack();
  EXPECT_TRUE(LogContains("Activate No FallBack"));
  EXPECT_TRUE(level->isCanChangeDiff);
}

class FirstPayTest : public PoolRandomerTest {
 protected:
  // Returns a reference, so that Clear and Add in Start change the stored records and not a copy.
  static auto& Records() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->IAPData().IAPRecords();
  }
  void SetUp() override {
    PoolRandomerTest::SetUp();
    using namespace QuenlowSDK::Storage;
    // The top-level records must exist before Records() or M3() looks them up.
    StorageManager::Instance()->Init(StorageSubSystem::CreateTopLevelRecords());
    LoadProfiles();
  }
  // The level starts at profile 1 with n purchases recorded.
  void Start(int n) {
    auto* level = InGameLevelSubSystem::Instance();
    level->startDiffID = level->curDiffIdent = level->diffId = 1;
    level->TriggerDynamicDiff = false;
    Records().Clear();
    for (int i = 0; i < n; ++i) Records().Add(std::make_shared<QuenlowSDK::Storage::StoragePurchaseRecord>());
  }
  QuenlowSDK::Storage::StorageM3Game* M3() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  }

};

TEST_F(FirstPayTest, FirstPurchaseEasesTheBagAtItsNextThreshold) {
  struct Case {
    int purchases;
    bool switched, passed;
    bool eases;
  };
  // Exactly one purchase eases the bag, even if the switch was already recorded, as long as it is
  // not marked as passed. None or two purchases never do.
  const Case cases[] = {
      {1, false, false, true}, {1, true, false, true}, {1, true, true, false}, {0, false, false, false}, {2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.purchases << " purchases, switched " << c.switched << ", passed " << c.passed);
    Start(c.purchases);
    M3()->SetIsFirstPaid(c.switched);
    M3()->SetFirstPaidChangeDiffPassed(c.passed);
    EXPECT_EQ(PurchaseSubSystem::Instance()->isPalyerFirstPay(), c.purchases == 1);
    PoolRandomer bag;
    bag.Init({BlockType::ColorTypeA, BlockType::ColorTypeB});
    bag.ActiveteStartChange();
    // Four draws stay one short of profile 1's threshold of 5; the single draw after the check
    // reaches it.
    bag.GenTypes(4);
    EXPECT_EQ(bag.PercentCount(), (std::vector<int32_t>{50, 50}));  // not before the threshold
    bag.GenTypes(1);
    auto* level = InGameLevelSubSystem::Instance();
    if (c.eases) {
      EXPECT_EQ(bag.PercentCount(), (std::vector<int32_t>{90, 10}));
      // A full 200 entries show that the bag was rebuilt from profile 3 after the fifth draw, with
      // none taken from it yet.
      EXPECT_EQ(bag.Pool().size(), 200u);
      EXPECT_EQ((std::vector<int32_t>{level->diffId, level->startDiffID, level->curDiffIdent}), (std::vector<int32_t>{3, 3, 3}));
      EXPECT_TRUE(level->TriggerDynamicDiff);
      EXPECT_TRUE(M3()->IsFirstPaid());
    } else {
      EXPECT_EQ(bag.PercentCount(), (std::vector<int32_t>{50, 50}));
      EXPECT_EQ(level->diffId, 1);
      EXPECT_FALSE(level->TriggerDynamicDiff);
      // Without easing, the stored flag keeps the value the case gave it.
      EXPECT_EQ(M3()->IsFirstPaid(), c.switched);
    }
  }
}

}  // namespace
