// Item icons by resource id from the item table and the atlases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/ResUtil.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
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
  auto atlas = std::filesystem::path(dataDir) / "TMatchBoost.atlas.json";
  std::ofstream(atlas) << R"({"sprites": ["item_tmcash"]})";
  engine::Resources::SetRoot(dataDir);

  auto icon = ResUtil::GetIcon(50001);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->name, "item_tmcash");
  EXPECT_EQ(ResUtil::GetIcon(50002), nullptr);  // row found, sprite missing: cached as none
  std::ofstream(atlas) << R"({"sprites": ["item_tmcash", "item_tmticket"]})";
  engine::Resources::ClearCache();
  engine::Resources::Refresh();
  EXPECT_EQ(ResUtil::GetIcon(50002), nullptr);
  EXPECT_EQ(ResUtil::GetIcon(50001), icon);
  EXPECT_TRUE(sdkLog.empty());

  EXPECT_EQ(ResUtil::GetIcon(424242), nullptr);
  EXPECT_EQ(ResUtil::GetIcon(424242), nullptr);  // not cached: reported each time
  EXPECT_EQ(sdkLog, (std::vector<std::string>(2, "GetIcon Error resouceId:424242")));
}

}  // namespace
