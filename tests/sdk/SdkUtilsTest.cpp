// SDK utilities: duration texts, dates in their own offset, day numbers, sizes, weighted random choice,
// the link query parser, digests and the masked-word filter.
#include <gtest/gtest.h>

#include "sdk/util/MaskWord.h"
#include "sdk/util/Utils.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK;

namespace {

// Each test gets the engine fixture plus a live copy of the SDK log. A test can therefore check
// the exact lines that a utility writes as well as the value it returns.
class SdkUtilsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The capture starts after the base set-up and writes into a member, so the vector lives as
    // long as the test that reads it.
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
  // A doubled token pads to two digits and a single one does not. Units are cut, not rounded:
  // 863999 is one second short of ten days and gives 9. The largest unit named takes up what the
  // missing ones would hold, so 3725 without an hour token is 62 minutes and 5 seconds.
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
  // One minute later is 01:00 UTC, the moment the clocks change, so local time goes from 01:59
  // straight to 03:00. An offset looked up once and reused would give 02:00 here.
  EXPECT_EQ(Utils::GetTimeStampDateString(lastWinterMinute + 60000, "HH:mm"), "03:00");
  EXPECT_EQ(Utils::GetTimeStamp(), clock->NowUtcMs());  // true UTC, whatever the zone
}

// The date-time helpers count from UTC now; a local date's stamp is counted from the epoch in the zone.
TEST_F(SdkUtilsTest, DateTimeCountdownsAndStamps) {
  clock->SetZone("Europe/Berlin");
  const int64_t now = engine::WallClock::FromDateTime(2024, 7, 1, 10, 0);
  clock->SetUtcMs(now);
  const auto later = engine::WallClock::ToDateTime(now + 90500);
  // Both calls measure the same gap with opposite signs: the countdown is target minus now, the
  // past time is now minus target. The 90500 ms ahead thus give 90.5 and -90.5 seconds.
  EXPECT_DOUBLE_EQ(Utils::Countdown(later), 90.5);
  EXPECT_DOUBLE_EQ(Utils::PastTime(later), -90.5);
  EXPECT_DOUBLE_EQ(Utils::PastTime(engine::WallClock::ToDateTime(now - 2000)), 2.0);
  const auto fromNow = Utils::ParseTimeFromNow(-3600.0);
  // 10:00 UTC less 3600 seconds is 09:00. Had the zone's 12:00 been the start, the hour would be
  // 11.
  EXPECT_EQ(fromNow.hour, 9);
  EXPECT_EQ(fromNow.day, 1);
  const auto date = engine::WallClock::ToDateTime(now);
  // With true the fields are read as UTC and give back the same instant. With false they are
  // measured from the epoch's local reading, 01:00, so the result is one hour smaller. The summer
  // offset of two hours plays no part.
  EXPECT_EQ(Utils::GetTimeStamp(date, true), now);
  EXPECT_EQ(Utils::GetTimeStamp(date, false), now - 3600000) << "the epoch in Berlin was 01:00";
  EXPECT_EQ(Utils::GetDateString(), "7/1/2024 12:00:00 PM");
}

TEST_F(SdkUtilsTest, DaysSizesAndDigests) {
  // A day number is the whole count of 86400-second spans since zero, so 86399 is still day 0 and
  // 10 and 86390 share a day.
  EXPECT_EQ(Utils::GetDayBySeconds(86399), 0);
  EXPECT_EQ(Utils::GetDayBySeconds(86400), 1);
  EXPECT_TRUE(Utils::IsSameDay(10, 86390));
  // 1704067200 is midnight UTC on 1 January 2024. The test does not move the clock, so this relies
  // on the fixture starting within that day.
  EXPECT_EQ(Utils::GetTomorrowTimestamp(), 1704067200 + 86400);
  EXPECT_EQ(Utils::FormatSize(0), "0K");
  // Sizes are divided by 1024 and shown with one decimal: 100 / 1024 is about 0.098, hence 0.1K.
  // Zero has its own form without a decimal.
  EXPECT_EQ(Utils::FormatSize(100), "0.1K");
  EXPECT_EQ(Utils::FormatSize(2048), "2.0K");
  EXPECT_EQ(Utils::FormatSize(1048576), "1.0M");
  EXPECT_EQ(Utils::GetLevelDisplay(1207), "7");
  EXPECT_EQ(Utils::GetMD5Hash("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // A character outside ASCII is hashed as a question mark, so texts that differ only in such
  // characters share a digest. The digest cannot tell them apart.
  EXPECT_EQ(Utils::GetMD5Hash("é"), Utils::GetMD5Hash("?"));
}

TEST_F(SdkUtilsTest, RandomByWeight) {
  // With no weight to draw from, the map form falls back to its last key, here 9, and to 0 when
  // the map is empty. The list form below answers index 0 instead.
  EXPECT_EQ(Utils::RandomByWeight(tsl::ordered_map<int32_t, int32_t>{{7, 0}, {9, 0}}), 9);
  EXPECT_EQ(Utils::RandomByWeight(tsl::ordered_map<int32_t, int32_t>{}), 0);
  // The draw is random, so it is repeated. Only one entry has any weight, which makes the right
  // answer certain: the list form returns a position, the map form a key. Entries of weight 0 must
  // not come up.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Utils::RandomByWeight(std::vector<int32_t>{0, 5}), 1);
    EXPECT_EQ(Utils::RandomByWeight(tsl::ordered_map<int32_t, int32_t>{{3, 0}, {4, 2}, {5, 0}}), 4);
  }
  EXPECT_EQ(Utils::RandomByWeight(std::vector<int32_t>{0, 0}), 0);
  // Both ends belong to the range, so 3 to 9 gives seven values, each once. The order is random,
  // hence the sort before comparing. A start above the end gives an empty list.
  auto list = Utils::GetRandomList(3, 9);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(Utils::GetRandomList(5, 4).empty());
}

TEST_F(SdkUtilsTest, ParseQueryStringTakesPairsAsTheyAre) {
  // The query begins after the question mark, or at the start when there is none. A piece counts
  // as a pair only if it splits into exactly two at the equals signs, so "b" and "c=2=3" keep
  // their key with an empty value. Percent escapes are not decoded.
  auto nvc = Utils::ParseQueryString("halvory://open?a=1&b&c=2=3&d=%20x");
  EXPECT_EQ(nvc, (NameValueCollection{{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "%20x"}}));
  EXPECT_EQ(Utils::ParseQueryString("route=home"), (NameValueCollection{{"route", "home"}}));
  // Each piece and pair is logged as it is.
  for (const char* line : {"vp = a=1", "key = a value = 1", "vp = c=2=3", "key = c value = ", "vp = b"})
    EXPECT_NE(std::find(sdkLog.begin(), sdkLog.end(), line), sdkLog.end()) << line;
}

TEST_F(SdkUtilsTest, MaskWordFindsListedWordsWhateverTheirCase) {
  MaskWord::SetWord("Bad");
  // Check answers true when the text holds no listed word, so a hit is false. "ba" passes because
  // the beginning of a listed word is not a match.
  EXPECT_FALSE(MaskWord::Check("so BAD"));
  EXPECT_EQ(MaskWord::Format("so BAD"), "so ***");
  EXPECT_TRUE(MaskWord::Check("ba"));
  MaskWord::SetWords({"badder", "坏蛋"});
  // The longest listed word wins: "Badder" becomes six stars, not three followed by "der". Stars
  // are counted per character and not per byte, so the two Chinese characters give two.
  EXPECT_EQ(MaskWord::Format("Badder! 坏蛋"), "******! **");
  // "bad" is still masked after SetWords, so that call adds to the words already listed and does
  // not replace them.
  EXPECT_EQ(MaskWord::Format("bad", U'#'), "###");
}

}  // namespace

#include "engine/platform/Prefs.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetTest.h"
#include "engine/core/GameObject.h"
#include <system_error>

namespace {

TEST_F(SdkUtilsTest, StoredValuesAreEncipheredAndReadBack) {
  Utils::SaveToLocal("sdk.value", "hello there");
  ASSERT_TRUE(engine::Prefs::HasKey("sdk.value"));
  EXPECT_EQ(engine::Prefs::GetString("sdk.value").find("hello"), std::string::npos);
  EXPECT_EQ(Utils::ReadFromLocal("sdk.value", "none"), "hello there");
  // The default stands in only for a missing key. A value that is present but cannot be deciphered
  // throws, so damaged data is not mistaken for absent data.
  EXPECT_EQ(Utils::ReadFromLocal("sdk.missing", "none"), "none");
  engine::Prefs::SetString("sdk.bad", "not a cipher text");
  EXPECT_THROW(Utils::ReadFromLocal("sdk.bad", "none"), std::runtime_error);
  EXPECT_THROW(Utils::SaveToLocal("sdk.empty", ""), std::invalid_argument);
}

// A failed download gives its status and no text; the frame goes on while it is in flight.
TEST_F(SdkUtilsTest, WWWLoadTextAnswersTheStatusAndOnlyASuccessfulBody) {
  engine::testing::LoopbackHttpServer server;
  server.Route("/ok.txt", engine::testing::HttpReply{200, {}, "the text"});
  server.Route("/gone.txt", engine::testing::HttpReply{404, {}, "<html>not here</html>"});
  // Sized before the downloads start, because each callback writes to its own slot by reference
  // and the two may finish in either order.
  std::vector<Utils::WWWText> answers(2);
  int told = 0;
  auto ok = Utils::WWWLoadText(server.Url("/ok.txt"), [&](const Utils::WWWText& t) { answers[0] = t, ++told; });
  auto gone = Utils::WWWLoadText(server.Url("/gone.txt"), [&](const Utils::WWWText& t) { answers[1] = t, ++told; });
  EXPECT_EQ(told, 0);  // not answered inside the call
  ASSERT_TRUE(engine::testing::RunUntil([&] { return told == 2; }, [this] { RunFrames(1); }));
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[0].text, "the text");
  EXPECT_FALSE(answers[1].ok);
  EXPECT_EQ(answers[1].status, 404);
  EXPECT_EQ(answers[1].text, "");
  // The 404 reply had an HTML body, yet the text stays empty and the error is built from the
  // status, so a caller cannot take an error page for content.
  EXPECT_EQ(answers[1].error, "HTTP 404");
}

TEST_F(SdkUtilsTest, FormatsConversionsAndArrays) {
  EXPECT_EQ(Utils::FormatNumber(int64_t{1234567}), "1,234,567");
  EXPECT_EQ(Utils::FormatNumber(1234.6f), "1,235");
  // Control, format and private-use characters and invalid bytes are dropped, while the accented
  // letter stays. The literal is split after the hex escapes because the following "e" and "f" are
  // hex digits and would be read as part of them.
  EXPECT_EQ(Utils::Validate("a\tb\u200Bc\u00ADd\xEE\x80\x80" "e\xFF" "f\u00E9"), "abcdef\u00E9");
  // Unassigned code points go too (U+0378, U+1FFFD, U+E0080); assigned neighbours and a recent emoji stay.
  EXPECT_EQ(Utils::Validate("\u0377\xCD\xB8\u037A|\xF0\x9F\xBF\xBD|\xF3\xA0\x82\x80|\U0001F97A"),
            "\u0377\u037A|||\U0001F97A");
  EXPECT_EQ(Utils::FormatMoney(1234.5), "$1,234.50");
  EXPECT_EQ(Utils::FormatMoney(-0.994), "-$0.99");
  EXPECT_EQ(Utils::FormatMoney(0), "$0.00");
  EXPECT_EQ(Utils::ConvertJsonString(R"({"a":[1]})"), "{\n    \"a\": [\n        1\n    ]\n}");
  EXPECT_EQ(Utils::ConvertJsonString(""), "");
  EXPECT_EQ(Utils::ConvertJsonString("null"), "null");
  EXPECT_THROW(Utils::ConvertJsonString("{"), std::invalid_argument);
  // The shown text is the id plus the offset in lower-case hex. The last id is the largest whose
  // sum still fits in 64 bits.
  for (uint64_t id : {uint64_t{0}, uint64_t{1}, uint64_t{123456789}, ~uint64_t{0} - Utils::kPlayerIdDisplayOffset}) {
    std::string shown = Utils::PlayerIdToString(id);
    EXPECT_EQ(shown.find_first_not_of("0123456789abcdef"), std::string::npos) << shown;
    EXPECT_EQ(Utils::StringToPlayerId(shown), id);
  }
  EXPECT_EQ(Utils::StringToPlayerId("zz"), std::nullopt);
  EXPECT_EQ(Utils::StringToPlayerId("1"), std::nullopt);  // below the offset
  EXPECT_EQ(Utils::StringToPlayerId(""), std::nullopt);
  EXPECT_EQ(Utils::ArrayToString(std::vector<int>{1, 2, 3}), "1,2,3");
  EXPECT_EQ(Utils::ArrayToString(std::vector<int>{}), "");
  EXPECT_EQ(Utils::ArrayAdd(std::vector<int>{1}, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(Utils::ArrayFind(std::vector<int>{1, 4, 6}, [](int v) { return v % 2 == 0; }), 4);
  // No match gives the element type's default value, so a caller cannot tell it from a found 0.
  // ArrayFindIndex answers -1 and leaves no such doubt.
  EXPECT_EQ(Utils::ArrayFind(std::vector<int>{1, 3}, [](int v) { return v % 2 == 0; }), 0);
  EXPECT_EQ(Utils::ArrayFindIndex(std::vector<int>{1, 4, 6}, [](int v) { return v > 4; }), 2);
  EXPECT_EQ(Utils::ArrayFindIndex(std::vector<int>{}, [](int) { return true; }), -1);
  const std::system_error full(std::error_code(ENOSPC, std::generic_category()));
  // The constant is above the int32 maximum, so the cast turns it into a negative code, and the
  // check must recognise it in that form.
  const std::system_error hresult(std::error_code(static_cast<int32_t>(0x80070070u), std::system_category()));
  const std::system_error other(std::error_code(EACCES, std::generic_category()));
  const std::runtime_error plain("x");
  EXPECT_TRUE(Utils::IsDiskFull(&full));
  EXPECT_TRUE(Utils::IsDiskFull(&hresult));
  EXPECT_FALSE(Utils::IsDiskFull(&other));
  EXPECT_FALSE(Utils::IsDiskFull(&plain));
  EXPECT_FALSE(Utils::IsDiskFull(nullptr));
}

TEST_F(SdkUtilsTest, BuildingRotationSnapsToQuarterTurns) {
  auto go = engine::GameObject::Create("building");
  // Angles go to the nearest quarter turn, with the change at 45 degrees either side: 200 is 20
  // from 180, and 134.9 is still nearer 90. The result is wrapped into one turn, so 315.1 gives 0
  // and not 360, -90 gives 270 and 450 gives 90.
  struct Case {
    float y, want;
  } cases[] = {{44.9f, 0}, {45.1f, 90}, {134.9f, 90}, {200, 180}, {314.9f, 270}, {315.1f, 0}, {-90, 270}, {450, 90}};
  for (const auto& c : cases) {
    // Only the y angle may change. The x and z tilts are non-zero so that a loss of either would
    // show.
    go->transform()->SetLocalEulerAngles({10, c.y, 20});
    Utils::AmendBuildingRotation(*go->transform());
    auto e = go->transform()->localEulerAngles();
    EXPECT_NEAR(e.y, c.want, 0.01f) << c.y;
    EXPECT_NEAR(e.x, 10, 0.01f);
    EXPECT_NEAR(e.z, 20, 0.01f);
  }
}

}  // namespace
