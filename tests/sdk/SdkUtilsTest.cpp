// SDK utilities: duration texts, dates in their own offset, day numbers, sizes, weighted random choice,
// the link query parser, digests and the masked-word filter.
#include <gtest/gtest.h>

#include "sdk/util/MaskWord.h"
#include "sdk/util/Utils.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK;

namespace {

class SdkUtilsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  std::vector<std::string> sdkLog;
};

TEST_F(SdkUtilsTest, GetTimeStringFillsItsTokens) {
  struct Case {
    const char* format;
    int32_t seconds;
    const char* text;
  };
  const Case cases[] = {{"%hh:%mm:%ss", 3725, "01:02:05"}, {"%dd %hh", 90000, "01 01"}, {"%d", 863999, "9"},
                        {"%dd", 863999, "09"},           {"%dd", 864000, "10"},       {"%m:%ss", 3725, "62:05"},
                        {"%h:%m:%s", 3725, "1:2:5"},     {"%s.%ms", 2, "2.0s"}};  // the "%m" step takes "%ms"
  for (const auto& c : cases) EXPECT_EQ(Utils::GetTimeString(c.format, c.seconds), c.text) << c.format;
}

// Each date is shown with the offset in force on that date, not today's.
TEST_F(SdkUtilsTest, DatesAcrossASummerTimeChangeKeepTheirOwnOffset) {
  clock->SetZone("Europe/Berlin");
  clock->SetUtcMs(engine::WallClock::FromDateTime(2024, 1, 15, 12, 0));  // today is winter time
  int64_t summer = engine::WallClock::FromDateTime(2024, 7, 1, 10, 0);    // 12:00 local (UTC+2)
  int64_t winter = engine::WallClock::FromDateTime(2024, 1, 1, 10, 0);    // 11:00 local (UTC+1)
  EXPECT_EQ(Utils::GetTimeStampDateString(summer, "yyyy-MM-dd HH:mm"), "2024-07-01 12:00");
  EXPECT_EQ(Utils::GetTimeStampDateString(winter, "yyyy-MM-dd HH:mm"), "2024-01-01 11:00");
  int64_t lastWinterMinute = engine::WallClock::FromDateTime(2024, 3, 31, 0, 59);  // 01:59, then 03:00
  EXPECT_EQ(Utils::GetTimeStampDateString(lastWinterMinute, "HH:mm"), "01:59");
  EXPECT_EQ(Utils::GetTimeStampDateString(lastWinterMinute + 60000, "HH:mm"), "03:00");
  EXPECT_EQ(Utils::GetTimeStamp(), clock->NowUtcMs());  // true UTC, whatever the zone
}

TEST_F(SdkUtilsTest, DaysSizesAndDigests) {
  EXPECT_EQ(Utils::GetDayBySeconds(86399), 0);
  EXPECT_EQ(Utils::GetDayBySeconds(86400), 1);
  EXPECT_TRUE(Utils::IsSameDay(10, 86390));
  EXPECT_EQ(Utils::GetTomorrowTimestamp(), 1704067200 + 86400);
  EXPECT_EQ(Utils::FormatSize(0), "0K");
  EXPECT_EQ(Utils::FormatSize(100), "0.1K");
  EXPECT_EQ(Utils::FormatSize(2048), "2.0K");
  EXPECT_EQ(Utils::FormatSize(1048576), "1.0M");
  EXPECT_EQ(Utils::GetLevelDisplay(1207), "7");
  EXPECT_EQ(Utils::GetMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Utils::GetMD5Hash("é"), Utils::GetMD5Hash("?"));
}

TEST_F(SdkUtilsTest, RandomByWeight) {
  EXPECT_EQ(Utils::RandomByWeight(tsl::ordered_map<int32_t, int32_t>{{7, 0}, {9, 0}}), 9);
  EXPECT_EQ(Utils::RandomByWeight(tsl::ordered_map<int32_t, int32_t>{}), 0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Utils::RandomByWeight(std::vector<int32_t>{0, 5}), 1);
    EXPECT_EQ(Utils::RandomByWeight(tsl::ordered_map<int32_t, int32_t>{{3, 0}, {4, 2}, {5, 0}}), 4);
  }
  EXPECT_EQ(Utils::RandomByWeight(std::vector<int32_t>{0, 0}), 0);
  auto list = Utils::GetRandomList(3, 9);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(Utils::GetRandomList(5, 4).empty());
}

TEST_F(SdkUtilsTest, ParseQueryStringTakesPairsAsTheyAre) {
  auto nvc = Utils::ParseQueryString("halvory://open?a=1&b&c=2=3&d=%20x");
  EXPECT_EQ(nvc, (NameValueCollection{{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "%20x"}}));
  EXPECT_EQ(Utils::ParseQueryString("route=home"), (NameValueCollection{{"route", "home"}}));
  EXPECT_NE(std::find(sdkLog.begin(), sdkLog.end(), "key = a value = 1"), sdkLog.end());
}

TEST_F(SdkUtilsTest, MaskWordFindsListedWordsWhateverTheirCase) {
  MaskWord::SetWord("Bad");
  EXPECT_FALSE(MaskWord::Check("so BAD"));
  EXPECT_EQ(MaskWord::Format("so BAD"), "so ***");
  EXPECT_TRUE(MaskWord::Check("ba"));
  MaskWord::SetWords({"badder", "坏蛋"});
  EXPECT_EQ(MaskWord::Format("Badder! 坏蛋"), "******! **");
  EXPECT_EQ(MaskWord::Format("bad", U'#'), "###");
}

}  // namespace
