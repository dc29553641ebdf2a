// Lenient and logged text conversions, list picks and the dictionary helpers.
#include <gtest/gtest.h>

#include <map>

#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/StringUtils.h"
#include "support/EngineTest.h"

namespace {

class ExtensionsTest : public engine::testing::EngineTest {};

TEST_F(ExtensionsTest, TextConversions) {
  EXPECT_TRUE(StringExtension::IsEmptyString(std::string("none")));
  EXPECT_FALSE(StringExtension::IsEmptyString(std::string("None")));
  EXPECT_TRUE(StringExtension::IsEmptyString(nullptr));
  struct IntCase {
    const char* text;
    int32_t want;
  } ints[] = {{"12abc", 0}, {" -42 ", -42}, {"3.00", 3}, {"1,000.00", 1000}, {"1.5", 0}, {"42-", -42}, {"", 0},
              {"99999999999", 0}};
  for (auto& c : ints) EXPECT_EQ(StringExtension::ToInt(c.text), c.want) << c.text;
  EXPECT_TRUE(StringExtension::ToBool(" tRUe "));
  EXPECT_FALSE(StringExtension::ToBool("yes"));
  EXPECT_FLOAT_EQ(StringExtension::ToFloat("1e2"), 100.0f);
  EXPECT_EQ(StringExtension::ToFloat("1,000"), 0.0f);
  EXPECT_DOUBLE_EQ(StringExtension::ToDouble("(1,234.5)"), -1234.5);

  auto c = StringExtension::HexToColor("FF000080");
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(StringExtension::HexToColor("FF0000").a, 1.0f);
  EXPECT_FLOAT_EQ(StringExtension::HexToColor("FF00008").a, 1.0f);
  EXPECT_THROW(StringExtension::HexToColor("FF00"), std::invalid_argument);

  using Framework::StringUtils;
  EXPECT_EQ(StringUtils::StringToColor("zz"), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(StringUtils::StringToColor("00FF00"), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(StringUtils::StringToIntList(std::string("1,x,3")), (std::vector<int32_t>{1, 0, 3}));
  EXPECT_EQ(StringUtils::UPPER_UNDERLINE_2_UpperCamelCase("LEVEL_START_POS"), "LevelStartPos");
  EXPECT_EQ(StringUtils::UPPER_UNDERLINE_2_UpperCamelCase("__A__B_"), "AB");

  engine::Vector3 pos;
  engine::Quaternion rot;
  float fov = 0;
  EXPECT_TRUE(StringUtils::ParsePosAndRot("1,2,3;0,90,0;60", pos, rot, fov));
  EXPECT_EQ(pos, engine::Vector3(1, 2, 3));
  EXPECT_EQ(rot, engine::Quaternion::Euler(0, 90, 0));
  EXPECT_FLOAT_EQ(fov, 60);
  EXPECT_FALSE(StringUtils::ParsePosAndRot("1,2,3;0,90,0", pos, rot, fov));
  EXPECT_EQ(pos, engine::Vector3(1, 1, 1));
  EXPECT_FLOAT_EQ(fov, 55);
}

TEST_F(ExtensionsTest, ListsAndPicks) {
  std::vector<int> list;
  EXPECT_THROW(ListExtension::Dequeue(&list), std::logic_error);
  ListExtension::Push<int>(nullptr, 1);
  ListExtension::Push(&list, 1);
  ListExtension::Enqueue(&list, 2);
  EXPECT_EQ(ListExtension::Pop(&list), 2);
  EXPECT_EQ(ListExtension::Dequeue(&list), 1);

  using SomeWhere::IListExtensions;
  std::vector<int> weights = {0, 5, 5};
  std::function<int32_t(const int&)> w = [](const int& v) { return v; };
  // Find a seed whose first draw in [0, 10) is 5: position 2.
  for (int seed = 0; seed < 1000; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(0, 10) != 5) continue;
    engine::Random::InitState(seed);
    EXPECT_EQ(IListExtensions::WeightedSelectionIndex(weights, 0, w), 2);
    break;
  }
  std::vector<int> zeros = {0, 0};
  EXPECT_THROW(IListExtensions::WeightedSelectionIndex(zeros, 0, w), std::invalid_argument);
  std::vector<int> none;
  EXPECT_THROW(IListExtensions::Random(none), std::out_of_range);

  std::vector<int> deck = {1, 2, 3, 4, 5, 6};
  IListExtensions::Shuffle(deck);
  std::vector<int> sorted = deck;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));

  std::map<int, std::string> dict = {{1, "a"}, {2, "b"}, {3, "a"}};
  EXPECT_EQ((DictionaryExtensions::FindKeyByValue<int>(dict, std::string("a"))), 3);
  EXPECT_TRUE(DictionaryExtensions::RemoveByValue(dict, std::string("a")));
  EXPECT_EQ(dict.count(3), 0u);
  EXPECT_EQ(dict.count(1), 1u);

  MultiKeyDictionary<int, int, int> multi;
  EXPECT_FALSE(multi.ContainsKey(1, 2));
  EXPECT_EQ(multi.size(), 0u);
  multi[1][2] = 3;
  EXPECT_TRUE(multi.ContainsKey(1, 2));
}

}  // namespace
