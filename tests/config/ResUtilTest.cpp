// Item icons by resource id from the item table and the atlases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/ResUtil.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "framework/scene/AtlasConfig.h"
#include "sdk/asset/ResourcesManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

class ResUtilTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  std::vector<std::string> sdkLog;
};

TEST_F(ResUtilTest, ItemIconsAreCachedOnceTheRowIsFound) {
  auto table = std::filesystem::path(dataDir) / "Configs/TMatch/Module/game_itemconfig.json";
  std::filesystem::create_directories(table.parent_path());
  std::filesystem::copy_file(std::filesystem::path(engine::Resources::root()) / "Configs/TMatch/Module/game_itemconfig.json",
                             table);
  auto atlas = std::filesystem::path(dataDir) / "SpriteAtlas/TMatchBoost.atlas.json";
  std::filesystem::create_directories(atlas.parent_path());
  std::ofstream(atlas) << R"({"sprites": ["item_tmcash"]})";
  // The shipped atlas table and asset configuration, read before the root moves; no built art in front.
  Framework::AtlasConfigController::Instance();
  QuenlowSDK::Asset::ResourcesManager::Instance();
  engine::Resources::SetRoot(dataDir);
  engine::Resources::SetOverlay("");

  auto icon = ResUtil::GetIcon(50001);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->name, "item_tmcash");
  EXPECT_EQ(ResUtil::GetIcon(50002), nullptr);  // row found, sprite missing: cached as none
  std::ofstream(atlas) << R"({"sprites": ["item_tmcash", "item_tmticket"]})";
  engine::Resources::ClearCache();
  engine::Resources::Refresh();
  EXPECT_EQ(ResUtil::GetIcon(50002), nullptr);
  EXPECT_EQ(ResUtil::GetIcon(50001), icon);
  // The resource manager says once that the sprite is missing.
  EXPECT_EQ(std::count(sdkLog.begin(), sdkLog.end(), "sprite load error, atlas : TMatchBoost, sprite name : item_tmticket"), 1);
  sdkLog.clear();

  EXPECT_EQ(ResUtil::GetIcon(424242), nullptr);
  EXPECT_EQ(ResUtil::GetIcon(424242), nullptr);  // not cached: reported each time
  EXPECT_EQ(sdkLog, (std::vector<std::string>(2, "GetIcon Error resouceId:424242")));
}

}  // namespace
