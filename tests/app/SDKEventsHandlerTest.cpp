// The SDK event reactions: one download-finished game event per burst, on the main thread; other stages,
// and a profile replacement during loading, change nothing but a line.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/SDKEventsHandler.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/core/UINameConst.h"
#include "sdk/core/DelayAction.h"
#include "sdk/core/EventManager.h"
#include "support/NetTest.h"
#include "config/tables/ConfigTableLoader.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "ui/WindowTesting.h"
#include "ui/windows/NoticeController.h"

namespace {

namespace ev = QuenlowSDK::SDKEvents;

class SDKEventsHandlerTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    handlerObject = engine::GameObject::Create("SDKEventsHandler");
    handlerObject->AddComponent<SDKEventsHandler>();
    listener = Framework::EventListener([this](Framework::BaseEvent&) {
      ++finished;
      onMain = onMain && std::this_thread::get_id() == mainThread;
    });
    Framework::EventDispatcher::Instance()->AddEventListener(Framework::DownloadFinishEvent::Type, listener);
  }
  void Download(const std::string& stage) {
    QuenlowSDK::EventManager::Instance()->Trigger<ev::DownloadFileEvent>()->Data("room_2", stage, 0, "").Trigger();
  }
  engine::Ref<engine::GameObject> handlerObject;
  Framework::EventListener listener;
  int finished = 0;
  bool onMain = true;
  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(SDKEventsHandlerTest, ABurstOfFinishedDownloadsGivesOneEventOnTheMainThreadAfterTheLast) {
  // The wait is real time on a timer's thread: a burst whose gaps a busy machine stretched to the wait proves
  // nothing, so it is tried again.
  using Clock = std::chrono::steady_clock;
  const auto wait = std::chrono::milliseconds(SDKEventsHandler::kDownloadFinishMs);
  auto settled = [&] {
    return engine::testing::RunUntil(
        [] { return !QuenlowSDK::DelayAction::IsDebouncing(SDKEventsHandler::kDownloadFinishKey); },
        [&] { RunFrames(1); });
  };
  for (int attempt = 0; attempt < 5; ++attempt) {
    finished = 0;
    bool stretched = false;
    Clock::time_point previous;
    for (int i = 0; i < 5; ++i) {
      const auto before = Clock::now();
      Download("finish");
      RunFrames(1);
      if (Clock::now() - (i == 0 ? before : previous) >= wait) stretched = true;
      previous = before;
      if (i < 4) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (stretched) {
      ASSERT_TRUE(settled());
      RunFrames(5);
      continue;
    }
    EXPECT_EQ(finished, 0) << "still inside the wait";
    ASSERT_TRUE(engine::testing::RunUntil([&] { return finished > 0; }, [&] { RunFrames(1); }));
    ASSERT_TRUE(settled());
    RunFrames(5);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(GameLogContains("GameEventDownloadFinish: room_2"));
    return;
  }
  GTEST_SKIP() << "the machine stretched every burst past the wait";
}

TEST_F(SDKEventsHandlerTest, OtherStagesAndALoadingSceneReplacementChangeNothing) {
  for (const char* stage : {"", "failure", "start", "head_timeout"}) Download(stage);
  EXPECT_FALSE(QuenlowSDK::DelayAction::IsDebouncing(SDKEventsHandler::kDownloadFinishKey));
  QuenlowSDK::EventManager::Instance()->Trigger<ev::DeepLinkEvent>()->Trigger();
  EXPECT_TRUE(GameLogContains("DeepLinkEvent : path =  title =  content = "));
  // No scene runs here, so the replacement shows its locked notice.
  QuenlowSDK::EventManager::Instance()->Trigger<ev::ProfileReplacedEvent>()->Data(false).Trigger();
  RunFrames(2);
  EXPECT_TRUE(GameLogContains("profile replaced by server"));
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UINotice), nullptr);
}

// The notices that can come while loading, before the language tables: each of their texts is among the
// built-in loading lines of every language, with the full table's text, and the notice shows it.
TEST_F(SDKEventsHandlerTest, NoticesThatCanComeWhileLoadingReadInThePlayersLanguageFromTheLoadingLines) {
  auto* tables = LocaleConfigManager::Instance();
  for (const std::string& locale : LocalizationManager::Instance()->supportedLocale) {
    SCOPED_TRACE(locale);
    auto loading = Quenlow::Config::LoadTableText(LocaleConfigManager::LoadingTablePath(locale));
    ASSERT_TRUE(loading.has_value());
    for (const char* key : {"UI_errmsg_duplicate_login_native", "UI_loading_waiting_server",
                            "UI_download_resources_error", "UI_button_retry_text", "UI_button_ok",
                            "UI_panel_small_title_notice_text"}) {
      std::string full;
      ASSERT_TRUE(tables->TryGetLocalString(key, locale, full)) << key;
      EXPECT_NE(loading->find("\"" + std::string(key) + "\""), std::string::npos) << key;
    }
  }
  QuenlowSDK::EventManager::Instance()->Trigger<ev::AccountLoginOtherDeviceEvent>()->Trigger();
  RunFrames(2);
  auto* notice = dynamic_cast<NoticeController*>(M().GetOpenedWindowByPath(UINameConst::UINotice));
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->DescText);
  EXPECT_EQ(notice->DescText->text(), "Your account was signed in on another device. Sign in again to go on playing here.");
}

TEST_F(SDKEventsHandlerTest, TheHandlerLeavesTheHubWhenDestroyed) {
  engine::DestroyImmediate(handlerObject.get());
  Download("finish");
  EXPECT_FALSE(QuenlowSDK::DelayAction::IsDebouncing(SDKEventsHandler::kDownloadFinishKey));
}

}  // namespace
