// The account-binding window: the rewards of the global configuration, a failed binding's notice, and the
// item-list text it reads.
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SaveProgressController.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/ItemData.h"
#include "engine/ui/Text.h"
#include "framework/core/CoroutineManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "ui/UIManager.h"

namespace {

class SaveProgressTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    UIManager::Instance()->Init();
    Framework::CoroutineManager::Instance()->Init();
  }
  // The shipped global configuration with one field changed.
  static void LoadGlobal(const char* field, const std::string& value) {
    std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/Configs/Home/globaldata.json");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str());
    auto& global = doc["global"].is_array() ? doc["global"][0] : doc["global"];
    global[field] = value;
    Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(doc.dump());
  }
};

TEST_F(SaveProgressTest, EachRewardShowsItsFirstItemAndAnEmptyListHidesItsDisplay) {
  LoadGlobal("link_fb_reward", "");
  auto* window = UIManager::Instance()->OpenWindow("Common/SaveProgress");
  ASSERT_NE(dynamic_cast<SaveProgressController*>(window), nullptr);
  auto* apple = window->FindObj("Root/AppleSignButton/Reward");
  ASSERT_NE(apple, nullptr);
  EXPECT_TRUE(apple->activeSelf());
  EXPECT_EQ(window->FindObj("Root/AppleSignButton/Reward/AmountText")->GetComponent<engine::Text>()->text(), "+200");
  EXPECT_FALSE(window->FindObj("Root/FBSignButton/Reward")->activeSelf());
  EXPECT_TRUE(window->FindObj("Root/FBSignButton")->activeSelf());  // the button stays

  // Binding is not available yet: the failure comes the next frame, with the notice.
  dynamic_cast<SaveProgressController*>(window)->OnClickFacebookLogin(nullptr);
  RunFrames(2);
  EXPECT_TRUE(LogContains("FaceBook_Bind_Fail"));
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath("Common/Notice"), nullptr);
}

TEST_F(SaveProgressTest, ItemListsSkipWhatIsNotIdAndCount) {
  auto items = ItemData::ParseList("101,200#2,1");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, 101);
  EXPECT_EQ(items[0].count, 200);
  EXPECT_EQ(items[1].id, 2);
  EXPECT_TRUE(ItemData::ParseList("").empty());
  auto partial = ItemData::ParseList("x,1#5,7#9");
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(partial[0].id, 5);
  EXPECT_TRUE(LogContains("\"x,1\" is not \"id,count\""));
  EXPECT_TRUE(LogContains("\"9\" is not \"id,count\""));
}

}  // namespace
