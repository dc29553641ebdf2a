// The account-binding window: the rewards of the global configuration, a failed binding's notice, and the
// item-list text it reads.
#include <string>

#include "app/SaveProgressController.h"
#include "economy/ItemData.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/CoroutineManager.h"
#include "support/EngineTest.h"
#include "support/GlobalConfigTesting.h"
#include "support/LocaleTesting.h"
#include "support/SdkLogCapture.h"
#include "sdk/plugins/AdjustPlugin.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/SDK.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"
#include "ui/UIManager.h"

namespace {

class SaveProgressTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    halvory::testing::LoadShippedLocaleTables();
    UIManager::Instance()->Init();
    Framework::CoroutineManager::Instance()->Init();
  }
};

TEST_F(SaveProgressTest, EachRewardShowsItsFirstItemAndAnEmptyListHidesItsDisplay) {
  engine::testing::LoadGlobalConfigWith({{"link_fb_reward", ""}});
  auto* window = UIManager::Instance()->OpenWindow("Common/SaveProgress");
  ASSERT_NE(dynamic_cast<SaveProgressController*>(window), nullptr);
  auto* apple = window->FindObj("Root/AppleSignButton/Reward");
  ASSERT_NE(apple, nullptr);
  EXPECT_TRUE(apple->activeSelf());
  EXPECT_EQ(window->FindObj("Root/AppleSignButton/Reward/AmountText")->GetComponent<engine::Text>()->text(), "+ 200") << "the item widget's plus format";
  EXPECT_FALSE(window->FindObj("Root/FBSignButton/Reward")->activeSelf());
  EXPECT_TRUE(window->FindObj("Root/FBSignButton")->activeSelf());  // the button stays

  // Facebook sign-in is not available on the desktop: the failure goes to the analytics plug-in with the
  // account's last error, and the notice says so.
  plugins_testing::ScriptedClients clients;
  clients.Install();
  Pluvex::SDK::GetInstance()->firebasePlugin = std::make_shared<Pluvex::FirebasePlugin>();
  Pluvex::FirebaseState::Instance()->Initialized = true;
  dynamic_cast<SaveProgressController*>(window)->OnClickFacebookLogin(nullptr);
  RunFrames(2);
  ASSERT_EQ(clients.analytics->events.size(), 1u);
  const auto& sent = clients.analytics->events[0];
  EXPECT_EQ(sent.name, "FaceBook_Bind_Fail");
  ASSERT_EQ(sent.params.size(), 1u);
  EXPECT_EQ(std::get<std::string>(sent.params[0].second), "facebook sign-in is not available");
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"), nullptr);
}

// Each reward is a row of icon and amount laid out side by side: the Apple row's layout, off in the window
// asset, is switched on at opening, and a frame later both rows are laid out again around the texts just
// written. A window closed before that frame ends the relayout with it.
TEST_F(SaveProgressTest, RewardRowsAreLaidOutAroundTheirNewAmounts) {
  engine::testing::LoadGlobalConfigWith({{"link_apple_reward", "201,12345"}});
  auto* window = UIManager::Instance()->OpenWindow("Common/SaveProgress");
  ASSERT_NE(window, nullptr);
  auto edges = [&](const std::string& path) {
    engine::Vector3 corners[4];
    dynamic_cast<engine::RectTransform*>(window->FindObj(path)->transform())->GetWorldCorners(corners);
    return std::pair<float, float>{corners[0].x, corners[2].x};
  };
  EXPECT_TRUE(window->FindObj("Root/AppleSignButton/Reward")->GetComponent<engine::HorizontalLayoutGroup>()->enabled());
  RunFrames(1);
  for (const char* row : {"Root/AppleSignButton/Reward", "Root/FBSignButton/Reward"}) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(window->FindObj(row)->GetComponent<engine::HorizontalLayoutGroup>()->enabled());
    auto icon = edges(std::string(row) + "/Icon");
    auto amount = edges(std::string(row) + "/AmountText");
    auto whole = edges(row);
    EXPECT_LE(icon.second, amount.first + 0.01f);  // side by side, the icon first
    EXPECT_GE(icon.first, whole.first - 0.01f);
    EXPECT_LE(amount.second, whole.second + 0.01f);
  }
  auto* text = window->FindObj("Root/AppleSignButton/Reward/AmountText")->GetComponent<engine::Text>().get();
  EXPECT_EQ(text->text(), "+ 12,345");
  auto* amountRect = dynamic_cast<engine::RectTransform*>(text->transform());
  EXPECT_NEAR(amountRect->rect().width, text->preferredWidth(), 0.5f);  // the whole amount fits

  window->CloseWindowWithinUIMgr(true);
  RunFrames(60);
  auto* again = UIManager::Instance()->OpenWindow("Common/SaveProgress");
  ASSERT_NE(again, nullptr);
  again->CloseWindowWithinUIMgr(true, nullptr, true);
  size_t errors = CountLog(engine::LogType::Error);
  RunFrames(2);
  EXPECT_EQ(CountLog(engine::LogType::Error), errors);
}

TEST_F(SaveProgressTest, ItemListsReadEachPartAndABadPartAsNothing) {
  auto items = ItemData::ParseList("101,200;2,1");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, 101);
  EXPECT_EQ(items[0].count, 200);
  EXPECT_EQ(items[1].id, 2);
  const auto none = ItemData::ParseList("");
  ASSERT_EQ(none.size(), 1u) << "the empty text is one empty pair";
  EXPECT_EQ(none[0].id, 0);
  EXPECT_EQ(none[0].count, 0);
  // A part that is not a number reads 0; a part without a count reads (0, 0).
  auto partial = ItemData::ParseList("x,1;5,7;9");
  ASSERT_EQ(partial.size(), 3u);
  EXPECT_EQ(partial[0].id, 0);
  EXPECT_EQ(partial[0].count, 1);
  EXPECT_EQ(partial[1].id, 5);
  EXPECT_EQ(partial[2].id, 0);
  EXPECT_EQ(partial[2].count, 0);
  EXPECT_TRUE(LogContains("\"9\" is not \"id,count\""));
  EXPECT_TRUE(LogContains("cfg:9"));
}

// A successful binding's login event reaches the attribution plug-in as "social_login" with no parameters; with
// no plug-in running nothing is tracked.
TEST_F(SaveProgressTest, TheLoginEventIsTrackedByTheAttributionPluginWhenItRuns) {
  plugins_testing::ScriptedClients clients;
  clients.Install();
  Pluvex::PluginHooks::Current().trackingEventToken = [](const std::string& name) {
    return name == "social_login" ? "tokS" : "";
  };
  SaveProgressController::SendLoginEvent();
  EXPECT_TRUE(clients.attribution->events.empty());

  Pluvex::SDK::GetInstance()->adjustPlugin = std::make_shared<Pluvex::AdjustPlugin>();
  SaveProgressController::SendLoginEvent();
  ASSERT_EQ(clients.attribution->events.size(), 1u);
  EXPECT_EQ(clients.attribution->events[0].token, "tokS");
  EXPECT_TRUE(clients.attribution->events[0].partnerParameters.empty());
}

}  // namespace
