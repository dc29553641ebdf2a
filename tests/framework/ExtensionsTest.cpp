// Lenient and logged text conversions, list picks and the dictionary helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Random.h"
#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/StringUtils.h"
#include "support/EngineTest.h"

namespace {

// Checks small helpers for text, lists and dictionaries, mostly at their edges. Some conversions
// fall back to a default on bad text while others throw, and the cases fix which does what. The
// picks and shuffles use the engine's random generator, so they are judged by replaying a draw or
// by repeating often enough to make chance failures negligible.
class ExtensionsTest : public engine::testing::EngineTest {};

TEST_F(ExtensionsTest, TextConversions) {
  EXPECT_TRUE(StringExtension::IsEmptyString(std::string("none")));
  EXPECT_FALSE(StringExtension::IsEmptyString(std::string("None")));
  EXPECT_TRUE(StringExtension::IsEmptyString(nullptr));
  struct IntCase {
    const char* text;
    // Spaces, thousands commas, a zero fraction and a trailing minus are accepted. A real
    // fraction, trailing letters, empty text and a number too large for 32 bits give 0.
    int32_t want;
  } ints[] = {{"12abc", 0}, {" -42 ", -42}, {"3.00", 3}, {"1,000.00", 1000}, {"1.5", 0}, {"42-", -42}, {"", 0},
              {"99999999999", 0}};
  for (auto& c : ints) EXPECT_EQ(StringExtension::ToInt(c.text), c.want) << c.text;
  EXPECT_TRUE(StringExtension::ToBool(" tRUe "));
  EXPECT_FALSE(StringExtension::ToBool("yes"));
  EXPECT_FLOAT_EQ(StringExtension::ToFloat("1e2"), 100.0f);
  // The float form refuses the thousands comma that the double form accepts. The double form also
  // reads parentheses as a minus sign.
  EXPECT_EQ(StringExtension::ToFloat("1,000"), 0.0f);
  EXPECT_DOUBLE_EQ(StringExtension::ToDouble("(1,234.5)"), -1234.5);

  auto c = StringExtension::HexToColor("FF000080");
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  // The last two digits are the alpha: hexadecimal 80 is 128.
  EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(StringExtension::HexToColor("FF0000").a, 1.0f);
  // Seven digits leave half an alpha pair, which is ignored, so the colour is opaque.
  EXPECT_FLOAT_EQ(StringExtension::HexToColor("FF00008").a, 1.0f);
  EXPECT_THROW(StringExtension::HexToColor("FF00"), std::invalid_argument);

  using Framework::StringUtils;
  EXPECT_EQ(StringUtils::StringToColor("zz"), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(StringUtils::StringToColor("00FF00"), engine::Color(0, 1, 0, 1));
  // An unreadable item becomes 0 and keeps its place, so later items do not shift.
  EXPECT_EQ(StringUtils::StringToIntList(std::string("1,x,3")), (std::vector<int32_t>{1, 0, 3}));
  EXPECT_EQ(StringUtils::UPPER_UNDERLINE_2_UpperCamelCase("LEVEL_START_POS"), "LevelStartPos");
  // Empty parts between underscores add nothing to the result.
  EXPECT_EQ(StringUtils::UPPER_UNDERLINE_2_UpperCamelCase("__A__B_"), "AB");

  engine::Vector3 pos;
  engine::Quaternion rot;
  float fov = 0;
  EXPECT_TRUE(StringUtils::ParsePosAndRot("1,2,3;0,90,0;60", pos, rot, fov));
  EXPECT_EQ(pos, engine::Vector3(1, 2, 3));
  EXPECT_EQ(rot, engine::Quaternion::Euler(0, 90, 0));
  EXPECT_FLOAT_EQ(fov, 60);
  EXPECT_FALSE(StringUtils::ParsePosAndRot("1,2,3;0,90,0", pos, rot, fov));
  // A failed parse overwrites the outputs with defaults. The values from the successful call above
  // do not survive.
  EXPECT_EQ(pos, engine::Vector3(1, 1, 1));
  EXPECT_FLOAT_EQ(fov, 55);
}

TEST_F(ExtensionsTest, ListsAndPicks) {
  std::vector<int> list;
  EXPECT_THROW(ListExtension::Dequeue(&list), std::logic_error);
  // Pushing to a null list is ignored, whereas taking from an empty one throws.
  ListExtension::Push<int>(nullptr, 1);
  ListExtension::Push(&list, 1);
  ListExtension::Enqueue(&list, 2);
  EXPECT_EQ(ListExtension::Pop(&list), 2);
  EXPECT_EQ(ListExtension::Dequeue(&list), 1);

  using SomeWhere::IListExtensions;
  std::vector<int> weights = {0, 5, 5};
  std::function<int32_t(const int&)> w = [](const int& v) { return v; };
  // Each pick follows its draw in [0, 10): 0 to 4 choose position 1, 5 to 9 position 2, none position 0.
  engine::Random::InitState(11);
  std::set<int32_t> picked;
  for (int i = 0; i < 100; ++i) {
    // The generator's state is saved, one draw is taken and the state is put back, so the
    // selection repeats that draw. An extra or different draw inside the selection would break the
    // match.
    auto state = engine::Random::GetState();
    int32_t draw = engine::Random::Range(0, 10);
    engine::Random::SetState(state);
    int32_t index = IListExtensions::WeightedSelectionIndex(weights, 0, w);
    EXPECT_EQ(index, draw < 5 ? 1 : 2) << draw;
    picked.insert(index);
  }
  EXPECT_EQ(picked, (std::set<int32_t>{1, 2}));
  std::vector<int> zeros = {0, 0};
  // With a total weight of zero there is nothing to choose, so the call throws and returns no
  // index.
  EXPECT_THROW(IListExtensions::WeightedSelectionIndex(zeros, 0, w), std::invalid_argument);
  std::vector<int> none;
  EXPECT_THROW(IListExtensions::Random(none), std::out_of_range);

  // Every item reaches every place over enough shuffles; a shuffle that does nothing reaches six pairs.
  std::set<std::pair<int, int>> placed;
  for (int round = 0; round < 300; ++round) {
    std::vector<int> deck = {0, 1, 2, 3, 4, 5};
    IListExtensions::Shuffle(deck);
    ASSERT_TRUE(std::is_permutation(deck.begin(), deck.end(), std::vector<int>{0, 1, 2, 3, 4, 5}.begin()));
    for (int pos = 0; pos < 6; ++pos) placed.insert({pos, deck[pos]});
  }
  // Six items in six places make 36 pairs. A fair shuffle misses a given pair in 300 rounds with a
  // chance of (5/6)^300, about 2 in 10^24.
  EXPECT_EQ(placed.size(), 36u);
  // The ranged form leaves the places outside its range alone.
  bool moved = false;
  for (int round = 0; round < 20; ++round) {
    std::vector<int> deck = {0, 1, 2, 3, 4, 5, 6, 7};
    IListExtensions::Shuffle(deck, 2, 6);
    // The end of the range is exclusive: with 2 and 6, places 2 to 5 may change and place 6 may
    // not.
    EXPECT_TRUE(deck[0] == 0 && deck[1] == 1 && deck[6] == 6 && deck[7] == 7) << round;
    // One shuffle of four items can return them in their old order, so a change in any of the 20
    // rounds is enough.
    moved |= deck != std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
  }
  EXPECT_TRUE(moved);

  std::map<int, std::string> dict = {{1, "a"}, {2, "b"}, {3, "a"}};
  // Keys 1 and 3 both hold "a". The last one in key order is found, and the removal below takes
  // that same one and leaves key 1.
  EXPECT_EQ((DictionaryExtensions::FindKeyByValue<int>(dict, std::string("a"))), 3);
  EXPECT_TRUE(DictionaryExtensions::RemoveByValue(dict, std::string("a")));
  EXPECT_EQ(dict.count(3), 0u);
  EXPECT_EQ(dict.count(1), 1u);

  MultiKeyDictionary<int, int, int> multi;
  // Asking for a missing key must not create its outer entry, as the size of 0 confirms.
  EXPECT_FALSE(multi.ContainsKey(1, 2));
  EXPECT_EQ(multi.size(), 0u);
  multi[1][2] = 3;
  EXPECT_TRUE(multi.ContainsKey(1, 2));
}

}  // namespace
