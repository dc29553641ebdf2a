// Tweens and count-ups, the click lock, random helpers, countdown texts and the guarded file helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>

#include "analytics/BIManager.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"
#include "framework/core/CoroutineManager.h"
#include "framework/scene/ComponentUtils.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "match3/CommonUtilsBlockType.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/EWUtils.h"
#include "framework/utils/StackTrace.h"
#include "framework/utils/myHelp.h"
#include "network/APIManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Framework;
using engine::Vector3;

namespace {

// Drives the helpers with simulated frames, seeded random sources and temporary files, and checks
// what they leave behind. Tweens, count-ups and the click lock only move on when a test runs
// frames or seconds, so each check depends on the time run before it. SDK log lines go to sdkLog,
// separate from the engine log that LogContains searches. EWUtils::DebugBuild is static, so the
// tests that change it put the old value back.
class UtilityHelpersTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  std::vector<std::string> sdkLog;
};

TEST_F(UtilityHelpersTest, FlyPathTakesItsDurationAndEndsOnTheTarget) {
  auto go = engine::GameObject::Create("Fly");
  go->transform()->SetPosition({0, 0, 0});
  bool done = false;
  // The flight may not finish early: at 0.45 s it is still under way, and by 0.55 s the callback
  // has run. The end position is compared exactly, so the last step has to land on the target
  // itself.
  CommonUtils::FlyObj(go->transform(), {10, 5, 0}, 0.5f, std::nullopt, true, [&] { done = true; });
  RunSeconds(0.45f);
  EXPECT_FALSE(done);
  EXPECT_NE(go->transform()->position(), Vector3(10, 5, 0));
  RunSeconds(0.1f);
  EXPECT_TRUE(done);
  EXPECT_EQ(go->transform()->position(), Vector3(10, 5, 0));

  // The path leaves out its starting point, so a single segment gives just the end point.
  auto path = CommonUtils::Bezier2Path({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1);
  EXPECT_EQ(path, (std::vector<Vector3>{{2, 0, 0}}));
}

TEST_F(UtilityHelpersTest, NumberCountUpAndItsShortForm) {
  auto host = engine::GameObject::Create("Host")->AddComponent<MBCoroutine>();
  auto text = engine::GameObject::Create("Num")->AddComponent<engine::Text>();
  std::vector<std::string> seen;
  text->SetText("");
  bool done = false;
  host->StartCoroutine(CommonUtils::DoNumberJump(text.get(), 0, 100, 1.0f, "", [&] { done = true; }));
  // The limit of 80 frames stops the loop if the callback never comes. Texts are collected only
  // when they change, so seen holds the successive values and not one entry per frame.
  for (int i = 0; i < 80 && !done; ++i) {
    if (seen.empty() || seen.back() != text->text()) seen.push_back(text->text());
    RunFrames(1);
  }
  EXPECT_TRUE(done);
  ASSERT_GE(seen.size(), 3u);
  // StartCoroutine runs the routine up to its first wait, so the start value is already on the
  // element before any frame has passed.
  EXPECT_EQ(seen[0], "0");
  EXPECT_EQ(seen[1], "3");
  EXPECT_EQ(text->text(), "100");

  // The count-up is a text set by code: a localisation key on the element no longer rewrites it.
  auto localize = text->gameObject()->AddComponent<LocalizeTextMeshProUGUI>();
  localize->Term = "UI_common_ok";
  host->StartCoroutine(CommonUtils::DoNumberJump(text.get(), 0, 9, 0.01f, "", nullptr));
  // A duration of 0.01 s is finished inside StartCoroutine, which is why no frame is run before
  // this check.
  EXPECT_EQ(text->text(), "9");
  EXPECT_TRUE(localize->Term.empty());
  // With its term cleared, localising again must leave the number alone.
  localize->Localize();
  EXPECT_EQ(text->text(), "9");

  // Below one step: lands on the value without dividing by zero.
  bool shortDone = false;
  // The text argument is appended to the number, and the callback has already run when
  // StartCoroutine returns.
  host->StartCoroutine(CommonUtils::DoNumberJump(text.get(), 0, 7, 0.01f, "x", [&] { shortDone = true; }));
  EXPECT_EQ(text->text(), "7x");
  EXPECT_TRUE(shortDone);
}

TEST_F(UtilityHelpersTest, TweenCloseWithoutCallbackStillCloses) {
  auto go = engine::GameObject::Create("Win");
  CommonUtils::TweenClose(go->transform(), nullptr);
  RunSeconds(0.4f);
  // The close finishes at full scale again and does not leave the object shrunk.
  EXPECT_EQ(go->transform()->localScale(), Vector3::one());
  int calls = 0;
  CommonUtils::TweenClose(go->transform(), [&] { ++calls; });
  RunSeconds(0.4f);
  EXPECT_EQ(calls, 1);
}

TEST_F(UtilityHelpersTest, ClickLockIsSharedAndSurvivesAThrowingAction) {
  auto a = engine::GameObject::Create("A");
  auto b = engine::GameObject::Create("B");
  auto ba = a->AddComponent<engine::Button>();
  auto bb = b->AddComponent<engine::Button>();
  int runsA = 0, runsB = 0;
  // Add accepts a game object as here or a button as below. The exception thrown by the action
  // does not get out of Press(), and it must not leave the lock on for good.
  ButtonUtils::Add(a.get(), [&] {
    ++runsA;
    throw std::runtime_error("action failed");
  });
  ButtonUtils::Add(bb.get(), [&] { ++runsB; });
  ba->Press();
  EXPECT_EQ(runsA, 1);
  EXPECT_TRUE(ButtonUtils::cannotTouch);
  RunSeconds(0.2f);
  // Only 0.2 s after the first press the lock still holds, and it holds for this other button as
  // well. The press is dropped, not kept for later, since the count is still 1 after the next one.
  bb->Press();
  EXPECT_EQ(runsB, 0);
  RunSeconds(0.4f);
  EXPECT_FALSE(ButtonUtils::cannotTouch);
  bb->Press();
  EXPECT_EQ(runsB, 1);
}

TEST_F(UtilityHelpersTest, ShufflesAndWeightedPicksAgainstSeededSources) {
  // Lists of 0 or 1 items draw nothing: the shared generator's next number is still its first.
  CommonUtils::Randomer twin(0);  // the shared one is seeded with the test clock's millisecond, 0
  std::vector<int> none, one{7};
  CommonUtils::Shuffle(none);
  CommonUtils::Shuffle(one);
  // Both generators start from the same seed, so equal numbers here mean equally many draws so
  // far.
  EXPECT_EQ(CommonUtils::GetRandomer().NextDouble(), twin.NextDouble());
  CommonUtils::ListRandom(one);
  EXPECT_EQ(one, std::vector<int>{7});

  // Every order of three items comes out about equally often. A shuffle that does nothing, or the
  // biased one that draws every exchange from the whole list, falls outside the band.
  std::map<std::vector<int>, int> seen;
  // Six orders over 6000 rounds make 1000 each, with a band of 80 either way. Drawing every
  // exchange from the whole list gives 27 equally likely paths, so an order gets 4 or 5 of them,
  // about 889 or 1111 rounds, and both lie outside the band.
  const int rounds = 6000;
  for (int i = 0; i < rounds; ++i) {
    // The list starts in the same order every round, so each count measures a single shuffle and
    // not a chain of them.
    std::vector<int> list{0, 1, 2};
    CommonUtils::Shuffle(list);
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen)
    EXPECT_NEAR(count, rounds / 6, rounds / 6 * 0.08) << order[0] << order[1] << order[2];

  // Longer lists stay permutations of themselves.
  std::vector<int> list(10);
  std::iota(list.begin(), list.end(), 0);
  auto shuffled = list;
  CommonUtils::Shuffle(shuffled);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), list.begin()));
  EXPECT_NE(shuffled, list);

  // Weighted picks on the engine random: replay the same draws.
  engine::Random::InitState(99);
  std::vector<int32_t> draws;
  for (int i = 0; i < 50; ++i) draws.push_back(engine::Random::Range(0, 100));
  engine::Random::InitState(99);
  // The draw runs from 0 to 99 even though the weights add up to 60. A draw of 29 picks item 0, 30
  // picks item 1, and 75, beyond both weights, also falls to the last item.
  for (int32_t r : draws) EXPECT_EQ(CommonUtils::GetRandomWeightResult({30, 30}), r < 30 ? 0 : 1);
  EXPECT_EQ(CommonUtils::GetRandomWeightResult({100}), 0);
  // No weights means nothing to pick, which is reported as -1, so callers must check before using
  // the result as an index.
  EXPECT_EQ(CommonUtils::GetRandomWeightResult({}), -1);
  // An item of weight 0 must not come up, here over twenty draws.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(EWUtils::RandomNumberByWeight({0, 5}), 1);
  EXPECT_EQ(EWUtils::RandomNumberByWeight({9}), 0);
  for (int i = 0; i < 20; ++i) {
    // The steps from 10 give 10 and 20. The next would be 30, past the maximum, so the maximum of
    // 25 itself is the last choice.
    int32_t v = EWUtils::RandomCountByStep(10, 25, 10);
    EXPECT_TRUE(v == 10 || v == 20 || v == 25) << v;
  }
}

TEST_F(UtilityHelpersTest, GenerateRandomLeavesTheEngineSourceAlone) {
  engine::Random::InitState(7);
  auto before = engine::Random::GetState();
  auto values = CommonUtils::GenerateRandom(5, 10, 20);
  EXPECT_EQ(engine::Random::GetState(), before);
  ASSERT_EQ(values.size(), 5u);
  // Sorting puts equal values side by side for the duplicate check, and lets front and back stand
  // for the smallest and largest.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end());
  EXPECT_GE(values.front(), 10);
  EXPECT_LT(values.back(), 20);
  // The values are distinct and the upper bound is excluded, so 0 to 10 can supply ten at most.
  // Asking for eleven throws, and so does any request from an empty range.
  EXPECT_EQ(CommonUtils::GenerateRandom(10, 0, 10).size(), 10u);
  EXPECT_THROW(CommonUtils::GenerateRandom(11, 0, 10), std::out_of_range);
  EXPECT_THROW(CommonUtils::GenerateRandom(1, 5, 5), std::out_of_range);
}

TEST_F(UtilityHelpersTest, NumbersAndTexts) {
  struct Case { int32_t in, out; };
  // The result is the nearest multiple of three and not the next one up: 7 goes down to 6, 8 goes
  // up to 9, and -4 goes to -3.
  for (auto c : {Case{6, 6}, {7, 6}, {8, 9}, {-4, -3}, {4, 3}, {5, 6}})
    EXPECT_EQ(CommonUtils::UpToMultipleOf3(c.in), c.out) << c.in;
  EXPECT_EQ(CommonUtils::FirstCharToUpper(""), "");
  EXPECT_EQ(CommonUtils::FirstCharToUpper("arial"), "Arial");
  EXPECT_EQ(CommonUtils::StringToInt(std::string("abc")), 0);
  // The cast selects the overload that takes a pointer, where null gives 0 just as unreadable text
  // does.
  EXPECT_EQ(CommonUtils::StringToInt(static_cast<const std::string*>(nullptr)), 0);
  std::string list = "1,2,x,4";
  // An entry that is no number becomes 0 and keeps its place, so positions in the list still match
  // the text.
  EXPECT_EQ(CommonUtils::StringToIntList(&list), (std::vector<int32_t>{1, 2, 0, 4}));
  std::string ok = " a.b-c@mail.example.com ", shortTld = "a@b.c", longTld = "a@b.abcdefghij";
  EXPECT_TRUE(CommonUtils::IsEmail(&ok));
  EXPECT_FALSE(CommonUtils::IsEmail(&shortTld));
  EXPECT_FALSE(CommonUtils::IsEmail(&longTld));
  EXPECT_EQ(CommonUtils::GetBlockTypeLayers(true).front(), BlockType::TopLayer);
}

TEST_F(UtilityHelpersTest, EmailsAndCapitalsInAnyScript) {
  struct EmailCase {
    std::string text;
    bool ok;
  };
  const std::vector<EmailCase> emails = {
      {"jürgen.müller@exämple.de", true},         // letters of any script inside the parts
      {"a用户b@mail.com", true},
      {"a_b@x-y.example.com", true},
      {"\u00A0a@bc.com\u3000", true},              // Unicode blanks are trimmed too
      {"a@bc.abcdefghi", true},                    // nine letters
      {"用户a@mail.com", false},                    // the first character is an ASCII letter or digit
      {"a@üb.com", false},
      {"a.@bc.com", false},
      {"a@b.com", false},                          // a label has at least two characters
      {"a@bc.c", false},
      {"a@bc.abcdefghij", false},
      {"a@bc.cöm", false},                         // the final label is ASCII letters only
      {"a@bc.co1", false},
      {"a@@bc.com", false},
      {"a@bc..com", false},
      {"a@bc", false},
      {"a b@bc.com", false},
      {"a@bc.com\xff", false},                     // not UTF-8
      {std::string(200000, 'a') + "-@bc.com", false},
  };
  // The message is cut to 40 bytes so that a failure on the long entry does not flood the output.
  for (const auto& c : emails) EXPECT_EQ(CommonUtils::IsEmail(&c.text), c.ok) << c.text.substr(0, 40);
  EXPECT_FALSE(CommonUtils::IsEmail(nullptr));

  struct UpperCase {
    const char* in;
    const char* out;
  };
  // The first character may take several bytes and is changed as a whole. One without a capital,
  // and a byte that is not valid UTF-8, come back unchanged.
  for (auto c : {UpperCase{"arial", "Arial"}, {"émile", "Émile"}, {"ÿes", "Ÿes"}, {"σοφία", "Σοφία"},
                 {"дом", "Дом"}, {"ıi", "Ii"}, {"日本", "日本"}, {"1abc", "1abc"}, {"\xff", "\xff"}})
    EXPECT_EQ(CommonUtils::FirstCharToUpper(c.in), c.out) << c.in;
}

TEST_F(UtilityHelpersTest, CountdownTexts) {
  struct Case { int32_t seconds; const char* text; };
  // The form changes at one hour and at one day: 3599 s has two fields, 3600 s has three, and from
  // 86400 s days and hours are shown. Zero hours are left out, so one full day is "1d", while
  // 90000 s is "1d 01h".
  for (auto c : {Case{59, "00:59"}, {3599, "59:59"}, {3600, "01:00:00"}, {86399, "23:59:59"}, {86400, "1d"},
                 {90000, "1d 01h"}})
    EXPECT_EQ(EWUtils::displayTimeStr(c.seconds), c.text) << c.seconds;

  // The time is read from the device clock, and the same choice has to be passed to CountDown, or
  // the clocks would be mixed.
  int64_t now = EWUtils::ServerTimeSecond(true);
  bool ended = false;
  // An end time equal to now already counts as ended. The flag is written on both outcomes, so the
  // next call sets it back to false.
  EXPECT_EQ(EWUtils::CountDown(now, ended, "done", true), "done");
  EXPECT_TRUE(ended);
  EXPECT_EQ(EWUtils::CountDown(now + 1, ended, "done", true), "00:01");
  EXPECT_FALSE(ended);
  // The server clock is the device clock with the offset the API client learned; `local` is the device's.
  auto* api = QuenlowSDK::Network::API::APIManager::Instance();
  uint64_t device = QuenlowSDK::DeviceHelper::CurrentTimeMillis();
  // The server is put 90 s ahead of the device, a gap large enough that a helper reading the wrong
  // clock cannot pass.
  api->SaveServerTime(device + 90000);
  EXPECT_EQ(EWUtils::CurrentTimeMillis(false), device + 90000);
  EXPECT_EQ(EWUtils::CurrentTimeMillis(true), device);
  EXPECT_EQ(EWUtils::ServerTimeSecond(), static_cast<int64_t>((device + 90000) / 1000));
  EXPECT_EQ(EWUtils::CountDown(EWUtils::ServerTimeSecond() + 5, ended, "done", false), "00:05");
  // Hours run past 24 here, so 26 hours and 3 minutes stay "26:03". Half a minute below zero still
  // has no whole minute and reads "00:00", while a full minute below gives no text.
  EXPECT_EQ(myHelp::TimeSpanToString({(26 * 60 + 3) * 60000LL}), "26:03");
  EXPECT_EQ(myHelp::TimeSpanToString({-30000}), "00:00");
  EXPECT_EQ(myHelp::TimeSpanToString({-60000}), "");
}

TEST_F(UtilityHelpersTest, TaggedErrorLogReportsTheExceptionToAnalytics) {
  using namespace QuenlowSDK::Network::BI;
  // Reads the queued analytics events and keeps the messages of the error events in queue order.
  // The payload type is checked first, so other payloads are not parsed as this one.
  auto errors = [] {
    std::vector<std::string> out;
    for (auto& e : BIManager::Instance()->QueueSnapshot()) {
      BiEventCommon c;
      if (e.payload_type() == "BiEventCommon" && c.ParseFromString(e.payload()) && c.has_error_event())
        out.push_back(c.error_event().errmsg());
    }
    return out;
  };
  // A reporter another test put in is gone once the engine is reset.
  using QuenlowSDK::Network::API::APIManager;
  // If this reporter survived the reset, the early error would reach BIManager::Instance() through
  // it, and the check for no errors below would fail.
  APIManager::SetExceptionReporter([](const std::exception& e, int depth, const std::string& name) {
    BIManager::Instance()->SendException(e, depth, name);
  });
  engine::Application::ResetForTests();
  // The capture from SetUp is installed again after the reset, as the line counts below depend on
  // it.
  engine::testing::CaptureSdkLog(sdkLog);
  const bool wasDebug = EWUtils::DebugBuild;
  EWUtils::DebugBuild = true;
  EWUtils::LogError(std::invalid_argument("no analytics yet"), "early");  // before the queue exists: not reported
  // This call creates the queue. The error logged before it is not added afterwards.
  BIManager::Instance();
  EXPECT_TRUE(errors().empty());
  EWUtils::LogError(std::invalid_argument("bad number"), "parsing");
  EWUtils::LogError(std::runtime_error("quiet one"), "");  // no line, still reported
  EXPECT_EQ(errors(), (std::vector<std::string>{"bad number", "quiet one"}));
  // The two tagged lines come from "early" and "parsing". Writing the line and reporting to
  // analytics are independent: the first was only written, and "quiet one" only reported.
  EXPECT_EQ(std::count_if(sdkLog.begin(), sdkLog.end(),
                          [](const std::string& l) { return l.find("tqvn/") != std::string::npos; }),
            2);
  // Any other build writes the tagged line only where it is asked for in every build, as an engine error.
  EWUtils::DebugBuild = false;
  sdkLog.clear();
  EWUtils::Log("quiet", "Tag", EWUtils::LogLevel::Warning);
  EWUtils::Log("loud", "Tag", EWUtils::LogLevel::Log, true);
  EXPECT_EQ(std::count_if(sdkLog.begin(), sdkLog.end(),
                          [](const std::string& l) { return l.find("tqvn/Tag") != std::string::npos; }),
            0);
  EXPECT_TRUE(LogContains("tqvn/Tag::loud"));
  // A failed EXPECT does not leave the test, so the old value is restored even then.
  EWUtils::DebugBuild = wasDebug;
}

TEST_F(UtilityHelpersTest, EqualContentAndViewWidthsGiveZero) {
  auto view = engine::GameObject::Create("View");
  auto* vrt = view->AddComponent<engine::RectTransform>().get();
  // Content and view are both 500 wide, so there is nothing to scroll and the scrollable width is
  // 0. Dividing by it would give no usable position, so the helper has to answer 0.
  vrt->SetSizeDelta({500, 100});
  auto scroll = view->AddComponent<engine::ScrollRect>();
  auto content = engine::GameObject::Create("Content");
  auto* crt = content->AddComponent<engine::RectTransform>().get();
  crt->SetParent(vrt, false);
  crt->SetSizeDelta({500, 100});
  scroll->content = crt;
  auto cell = engine::GameObject::Create("Cell");
  auto* cellRt = cell->AddComponent<engine::RectTransform>().get();
  cellRt->SetParent(crt, false);
  EXPECT_EQ(CommonUtils::CalculateHorizontalNormalizedPosition(scroll.get(), cellRt, 0.5f), 0.0f);
}

TEST_F(UtilityHelpersTest, DeletingStaysInsideThePersistentFolder) {
  namespace fs = std::filesystem;
  fs::path inside = fs::path(engine::Application::persistentDataPath()) / "cache";
  fs::create_directories(inside / "sub");
  std::ofstream(inside / "a.txt") << "x";
  fs::path outside = fs::path(dataDir) / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "x";

  myHelp::DelectDir(outside.string());
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  // This path begins with the persistent folder but climbs out of it again, so comparing the
  // beginning of the unresolved text would not be enough.
  myHelp::DelectDir((inside / ".." / ".." / "outside").string());
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  myHelp::DelectDir(inside.string());
  // The folder itself stays, and its files and subfolders go.
  EXPECT_TRUE(fs::exists(inside));
  EXPECT_TRUE(fs::is_empty(inside));
  const bool wasDebug = EWUtils::DebugBuild;
  EWUtils::DebugBuild = true;  // a debug build reports it
  myHelp::DelectDir((inside / "missing").string());  // reported, nothing deleted
  EWUtils::DebugBuild = wasDebug;
  EXPECT_FALSE(sdkLog.empty());
}

struct JsonFillInner {
  int32_t level = 0;
  std::string name;
  // With this macro a missing key is read as the member's default and not as the value already
  // held. Keeping the old value on null, as the test below expects, is therefore the work of
  // SetJsonStrToObj.
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(JsonFillInner, level, name)
};
struct JsonFillRecord {
  int32_t coins = 0;
  std::string title;
  std::vector<int32_t> ids;
  JsonFillInner inner;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(JsonFillRecord, coins, title, ids, inner)
};

TEST_F(UtilityHelpersTest, SetJsonStrToObjFillsInPlaceAndSkipsNulls) {
  JsonFillRecord r{5, "old", {1, 2}, {3, "keep"}};
  // The nested object is filled key by key, so level changes while name stays. The key "x" has no
  // member and is ignored.
  myHelp::SetJsonStrToObj(R"({"coins": 9, "title": null, "ids": [7], "inner": {"level": 4, "name": null}, "x": 1})", &r);
  EXPECT_EQ(r.coins, 9);
  EXPECT_EQ(r.title, "old");
  EXPECT_EQ(r.ids, std::vector<int32_t>{7});  // replaced, not appended to
  EXPECT_EQ(r.inner.level, 4);
  EXPECT_EQ(r.inner.name, "keep");

  myHelp::SetJsonStrToObj("", &r);
  // A null target is accepted and nothing is filled. The type is spelled out because it cannot be
  // deduced from nullptr.
  myHelp::SetJsonStrToObj<JsonFillRecord>(R"({"coins": 1})", nullptr);
  EXPECT_THROW(myHelp::SetJsonStrToObj(R"({"coins": 1, "title": )", &r), std::exception);
  // The valid coins value comes before the bad title. Filling field by field would already have
  // stored 1, so the final check shows that the record is written only after the whole text has
  // been read.
  EXPECT_THROW(myHelp::SetJsonStrToObj(R"({"coins": 1, "title": 3})", &r), std::exception);
  // The text is valid JSON, but its top level is an array, which is refused with an error type of
  // its own.
  EXPECT_THROW(myHelp::SetJsonStrToObj("[1]", &r), std::invalid_argument);
  EXPECT_EQ(r.coins, 9);  // a failed fill changes nothing
}

}  // namespace

namespace {
TEST(StackTraceTest, TheTraceNamesTheCallsThatLedHereOneALine) {
  const std::string trace = Framework::CurrentStackTrace();
  // Two line breaks mean at least two calls in the trace. The names themselves are not compared,
  // but the trace is printed on failure.
  EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 2) << trace;
}
}  // namespace
