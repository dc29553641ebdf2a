// Pre-level items and win-streak rewards: which pieces they replace, when, and that the board's input comes back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "match3/MatchGameData.h"
#include "match3/effects/WinChallengeFlyEffect.h"
#include "support/BoardTest.h"

namespace {
using namespace match3_testing;

class PreItemsTest : public BoardScenarioTest {
 protected:
  // The level start's hand-over, then the level.
  void Start(const std::vector<BlockType>& pre, const std::vector<BlockType>& rewards, bool views = false) {
    for (BlockType bt : pre) MatchGameData::Instance()->SetPreItem(bt);
    for (BlockType bt : rewards) MatchGameData::Instance()->SetWinChallengeItem(bt);
    Play(Level({"xxAxx", "xAxxx", "xxxxA", "xxxxx"}), views);
    main->PreItemMng().Init();
  }
  int Specials() const {
    int n = 0;
    for (auto& p : main->Objects()) n += ConstData::IsItem(p->ObjectType);
    return n;
  }
  std::vector<int> Reserved() const {
    std::vector<int> ids;
    for (auto& p : main->Objects())
      if (p->isWinPreItemPos) ids.push_back(p->ID);
    return ids;
  }
  std::set<int> Colour(BlockType bt) const {
    std::set<int> ids;
    for (auto& p : main->Objects())
      if (p->ObjectType == bt) ids.insert(p->ID);
    return ids;
  }
};

TEST_F(PreItemsTest, ThreeItemsLeaveAtNPlus1And10And20AndTheInputIsFreeAtNPlus30) {
  Start({BlockType::Rocket, BlockType::Bomb, BlockType::LightBall}, {});
  const std::set<int> targets = Colour(BlockType::ColorTypeA);
  Frames(1);  // N: the board is at rest and free, so the check places them
  EXPECT_FALSE(main->PreItemMng().HasPreItem());
  ASSERT_EQ(Reserved().size(), 3u);
  struct Step {
    int frame, specials, reserved;
    bool locked;
  };
  int at = 0;
  for (const Step& s : {Step{1, 1, 2, true}, Step{9, 1, 2, true}, Step{10, 1, 1, true}, Step{11, 2, 1, true},
                        Step{20, 2, 0, true}, Step{21, 3, 0, true}, Step{29, 3, 0, true}, Step{30, 3, 0, false}}) {
    Frames(s.frame - at);
    at = s.frame;
    EXPECT_EQ(Specials(), s.specials) << "N+" << s.frame;
    EXPECT_EQ(Reserved().size(), static_cast<size_t>(s.reserved)) << "N+" << s.frame;
    EXPECT_EQ(main->IsInputLock(), s.locked) << "N+" << s.frame;
  }
  // Never a piece of a target colour.
  EXPECT_EQ(Colour(BlockType::ColorTypeA), targets);
  std::multiset<BlockType> made;
  for (auto& p : main->Objects())
    if (ConstData::IsItem(p->ObjectType)) made.insert(p->ObjectType);
  EXPECT_EQ(made, (std::multiset<BlockType>{BlockType::Rocket, BlockType::Bomb, BlockType::LightBall}));
  // A retry places nothing unless the level start hands items over again.
  main->PreItemMng().Init();
  EXPECT_EQ(main->PreItemMng().PreItemCount(), 0);
}

TEST_F(PreItemsTest, TheHatGoesFirstAndThePreItemsFollowOnceItsRewardsHaveLanded) {
  Start({BlockType::Bomb}, {BlockType::Rocket, BlockType::Fly});
  Frames(1);
  EXPECT_TRUE(main->PreItemMng().IsHatPlaying());
  EXPECT_TRUE(main->PreItemMng().HasPreItem());
  EXPECT_TRUE(main->InputHeldBy(WinChallengeFlyEffect::InputHolder));
  int frames = 1;
  for (; frames < 200 && main->PreItemMng().HasPreItem(); ++frames) Frames(1);
  EXPECT_LT(frames, 200);
  EXPECT_EQ(Specials(), 2);  // both rewards landed before the item was placed
  EXPECT_FALSE(main->InputHeldBy(WinChallengeFlyEffect::InputHolder));
  Frames(PreItemManager::PlaceInterval);
  EXPECT_EQ(Specials(), 3);
  EXPECT_FALSE(main->IsInputLock());
}

// The hat's asset by the number of rewards it sends; every number it has an asset for lands all its rewards
// through the hat's own events.
TEST_F(PreItemsTest, TheHatAssetFollowsTheNumberOfRewards) {
  struct Case {
    size_t count;
    const char* path;
  } cases[] = {{0, ""},
               {1, "Prefabs/MatchEffect/MagicHat"},
               {2, "Prefabs/MatchEffect/MagicHat"},
               {3, "Prefabs/MatchEffect/MagicHat_Level2"},
               {4, "Prefabs/MatchEffect/MagicHat_Level3"},
               {5, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    log.clear();
    EXPECT_STREQ(PreItemManager::HatPath(c.count), c.path);
    EXPECT_EQ(LogContains("Can't find hat effect for " + std::to_string(c.count) + " items"), *c.path == 0);
    if (c.count == 0 || c.count > 4) continue;
    log.clear();
    Start({}, std::vector<BlockType>(c.count, BlockType::Rocket), true);
    Frames(1);
    ASSERT_NE(main->PreItemMng().Hat(), nullptr);
    const std::string leaf = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
    EXPECT_EQ(main->PreItemMng().Hat()->name.rfind(leaf, 0), 0u) << main->PreItemMng().Hat()->name;
    int frames = 1;
    for (; frames < PreItemManager::HatFrames && main->PreItemMng().HasWinChallengeItem(); ++frames) Frames(1);
    EXPECT_LT(frames, PreItemManager::HatFrames) << "the hat sent every reward before its time ran out";
    for (int i = 0; i < 60 && main->IsInputLock(); ++i) Frames(1);
    EXPECT_EQ(Specials(), static_cast<int>(c.count));
    EXPECT_FALSE(main->IsInputLock());
    EXPECT_FALSE(LogContains("Can't find hat effect"));
  }
}

// More rewards than the hat sends, and a hat gone before its last event: none of them keeps the input.
TEST_F(PreItemsTest, RewardsTheHatCannotSendArePlacedDirectly) {
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "hat gone early" : "six rewards");
    std::vector<BlockType> rewards(cut ? 3 : 6, BlockType::Bomb);
    Start({}, rewards);
    Frames(1);
    ASSERT_TRUE(main->PreItemMng().IsHatPlaying());
    if (cut) {
      Frames(31);  // the hat sends its first reward 30 frames in
      ASSERT_NE(main->PreItemMng().Hat(), nullptr);
      engine::DestroyImmediate(main->PreItemMng().Hat());
    }
    Frames(PreItemManager::HatFrames + 60);
    EXPECT_FALSE(main->PreItemMng().HasWinChallengeItem());
    EXPECT_EQ(Specials(), static_cast<int>(rewards.size()));
    EXPECT_FALSE(main->IsInputLock());
  }
}

}  // namespace
