// The SDK event classes: their data through the hub, the deep link's keys, the ad spend's cut, the
// confirm window's defaults.
#include <gtest/gtest.h>

#include "network/proto/profile.pb.h"
#include "sdk/core/SDKEvents.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK;
using namespace QuenlowSDK::SDKEvents;

namespace {

// Fills SDK events through Data and checks the fields, either on a local event or inside a
// listener that copies them out. Trigger delivers before it returns, so the results are checked
// straight away and no frame is run. The fixture's sdkLog is there for the line that the currency
// event writes when its data is set.
class SdkEventsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  std::vector<std::string> sdkLog;
};

TEST_F(SdkEventsTest, CheckUpdateStagesTravelWithTheirResult) {
  using Stage = CheckUpdateEvent::CheckUpdateEventType;
  std::vector<std::tuple<Stage, Asset::AppUpdateResult, std::string>> got;
  EventManager::Instance()->Subscribe<CheckUpdateEvent>(
      [&](CheckUpdateEvent& e) { got.emplace_back(e.checkUpdateEventType, e.updateResult, e.errno_); });
  // The {} passes a value-initialised result for the start stage; no check below looks at it.
  EventManager::Instance()->Trigger<CheckUpdateEvent>()->Data(Stage::CHECK_UPDATE_EVENT_TYPE_START, {}, "").Trigger();
  EventManager::Instance()
      ->Trigger<CheckUpdateEvent>()
      ->Data(Stage::CHECK_UPDATE_EVENT_TYPE_FINISH, Asset::AppUpdateResult::Force, "")
      .Trigger();
  EventManager::Instance()
      ->Trigger<CheckUpdateEvent>()
      ->Data(Stage::CHECK_UPDATE_EVENT_TYPE_FAILURE, Asset::AppUpdateResult::Newest, "timeout")
      .Trigger();
  ASSERT_EQ(got.size(), 3u);
  // Pins the numbers behind the stages, 0 for start and 2 for failure, so reordering the enum
  // fails here.
  EXPECT_EQ(static_cast<int>(std::get<0>(got[0])), 0);
  EXPECT_EQ(std::get<1>(got[1]), Asset::AppUpdateResult::Force);
  EXPECT_EQ(static_cast<int>(std::get<0>(got[2])), 2);
  EXPECT_EQ(std::get<2>(got[2]), "timeout");
}

TEST_F(SdkEventsTest, DataFillsTheFieldsInTheGivenOrder) {
  DownloadFileEvent download;
  // Three of the four arguments are strings, so a swapped order would still compile; the differing
  // values reveal it.
  download.Data("room_3", "DiskFullException", 2048, "");
  EXPECT_EQ(download.name, "room_3");
  EXPECT_EQ(download.stage, "DiskFullException");
  EXPECT_EQ(download.bytesDownloaded, 2048);
  EXPECT_EQ(download.data, "");

  auto profile = std::make_shared<Network::API::Protocol::Profile>();
  // Starts at -1 to tell an event that never arrived from one that came without a profile, which
  // gives 0.
  int64_t seen = -1;
  EventManager::Instance()->Subscribe<ProfileConflictEvent>(
      [&](ProfileConflictEvent& e) { seen = e.ServerProfile ? 1 : 0; });
  EventManager::Instance()->Trigger<ProfileConflictEvent>()->Data(profile).Trigger();
  EXPECT_EQ(seen, 1);

  AdsOnCurrencySpend spend;
  EXPECT_EQ(&spend.Data("diamonds", -3), &spend);
  // A negative amount leaves cut at 0, while 7 is stored as it is; the log line keeps the signed
  // number.
  EXPECT_EQ(spend.cut, 0);
  EXPECT_EQ(sdkLog.back(), "AdsOnCurrencySpend : diamonds -3");
  spend.Data("coins", 7);
  EXPECT_EQ(spend.cut, 7);
}

TEST_F(SdkEventsTest, DeepLinkTakesItsThreeExactKeysLastOneWinning) {
  DeepLinkEvent empty;
  // A null collection is accepted and leaves the fields empty.
  EXPECT_EQ(&empty.Data(nullptr), &empty);
  EXPECT_TRUE(empty.route.empty() && empty.title.empty() && empty.content.empty() && !empty.rawData);

  auto nvc = std::make_shared<NameValueCollection>(NameValueCollection{
      {"Route", "shop"}, {"route", "home"}, {"title", "Hi"}, {"content", "a"}, {"content", "b"}, {"x", "y"}});
  DeepLinkEvent link;
  link.Data(nvc);
  EXPECT_EQ(link.route, "home");
  EXPECT_EQ(link.title, "Hi");
  // "content" occurs twice, and the later value, b, replaces a.
  EXPECT_EQ(link.content, "b");
  // The event shares the collection itself, so a key without a field, such as x, can still be
  // looked up there.
  EXPECT_EQ(link.rawData, nvc);
}

TEST_F(SdkEventsTest, AConfirmWindowsDataStartsWithCloseAndOkOnly) {
  ConfirmWindowEvent::UIData data;
  EXPECT_EQ(data.DescString, "");
  EXPECT_TRUE(data.HasCloseButton);
  EXPECT_TRUE(data.HasOkButton);
  EXPECT_FALSE(data.HasCancelButton);
  // Both callbacks start empty although the OK button is on, so code handling a press has to test
  // them before calling.
  EXPECT_FALSE(data.OKCallback);
  EXPECT_FALSE(data.CancelCallback);
  // An event nobody listens to is harmless.
  EventManager::Instance()->Trigger<SocketIOError>()->Trigger();
  EXPECT_FALSE(EventManager::Instance()->HasTemplate<SocketIOError>());
}

}  // namespace
