// Reward strings, item texts and difficulty skin names.
#include <gtest/gtest.h>

#include <stdexcept>
#include <unordered_map>

#include "config/CommonUtilsReward.h"
#include "framework/utils/CommonUtilsTime.h"
#include "support/EngineTest.h"

namespace {

// Feeds short literal texts to the CommonUtils helpers and compares parsed amounts, item texts and
// sprite names with fixed expectations. The parsing cases use the log inherited from EngineTest to
// tell a refused text from an empty one.
class CommonUtilsRewardTest : public engine::testing::EngineTest {};

TEST_F(CommonUtilsRewardTest, RewardStrings) {
  using Map = std::unordered_map<int32_t, int32_t>;
  struct Case {
    const char* text;
    Map want;
  } cases[] = {
      {"-1,5#101,7", {{101, 7}}},
      {"101,50#201,100,300", {{101, 50}, {201, 100}}},
      {"201,300,100", {{201, 100}}},
      {"101", {}},
      {"101,1#101,9", {{101, 9}}},
      {"101,1,2,3#5,5", {{5, 5}}},
  };
  // Entries split at '#' and fields at ','. Two amounts give the smaller one, so "201,300,100"
  // yields 100. A later entry for the same id replaces the earlier, and entries with id -1, one
  // field or four fields are skipped.
  for (const auto& c : cases) EXPECT_EQ(CommonUtils::RewardStringToData(c.text, '#', ','), c.want) << c.text;
  EXPECT_THROW(CommonUtils::RewardStringToData("abc,1", '#', ','), std::invalid_argument);

  // The two amounts may come in either order: "3,1" is stored as min 1 and max 3.
  auto list = CommonUtils::ConvertString2CommonResData("101:5;201:3,1", ';', ':');
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, 101);
  EXPECT_EQ(list[0].num.Num(), 5);
  EXPECT_EQ(list[1].num.min, 1);
  EXPECT_EQ(list[1].num.max, 3);
  // One bad entry discards the good ones beside it, as with 101:5 here. The log is cleared for
  // each text so that exactly one warning is counted per text.
  for (const char* bad : {"101:5;201:x", "101:5;201", "x:1"}) {
    log.clear();
    EXPECT_TRUE(CommonUtils::ConvertString2CommonResData(bad, ';', ':').empty()) << bad;
    EXPECT_EQ(CountLog(engine::LogType::Warning), 1u) << bad;
  }
  EXPECT_TRUE(CommonUtils::ConvertString2CommonResData("", ';', ':').empty());
}

TEST_F(CommonUtilsRewardTest, ItemTextsFromTheShippedCatalogue) {
  EXPECT_EQ(CommonUtils::GetItemText(424242, 3), "x3");
  EXPECT_EQ(CommonUtils::GetItemText(50001, 250), "x250");
  EXPECT_EQ(CommonUtils::GetItemText(50901, 2), "+2");  // a maximum item: 1 per unit
  EXPECT_EQ(CommonUtils::GetItemText(50020, 1), CommonUtils::GetLimitTimeNumText(1800));
  for (int id : {8, 9, 10, 302}) EXPECT_TRUE(CommonUtils::IsTimeResource(id)) << id;
  for (int id : {7, 301, 50002}) EXPECT_FALSE(CommonUtils::IsTimeResource(id)) << id;
  EXPECT_EQ(CommonUtils::GetItemSprite(424242), nullptr);
}

TEST_F(CommonUtilsRewardTest, DifficultySkinNames) {
  using CommonUtils::TMatchSpriteNameByDifficulty;
  EXPECT_EQ(TMatchSpriteNameByDifficulty("btn_bg_diffhard", TMatchDifficulty::Demon), "btn_bg_diffsuperhard");
  EXPECT_EQ(TMatchSpriteNameByDifficulty("btn_bg", TMatchDifficulty::Normal), "btn_bg_diffnormal");
  // An existing difficulty suffix is replaced, not extended.
  EXPECT_EQ(TMatchSpriteNameByDifficulty("btn_bg_diffsuperhard", TMatchDifficulty::Hard), "btn_bg_diffhard");
  // A suffix at the very start is a name, not a suffix.
  EXPECT_EQ(TMatchSpriteNameByDifficulty("_diffhard", TMatchDifficulty::Normal), "_diffhard_diffnormal");
}

}  // namespace
