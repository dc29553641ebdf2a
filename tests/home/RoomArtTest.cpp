// The shipped rooms' drawn art as the room's view files place it: every item has a drawn picture and an icon,
// stands inside the whole-room view of a 9:16 and of a 3:4 screen at every offset it can take, and the
// choices of a node are different pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "home/RoomItem.h"
#include "home/model/HomeDataConfigManager.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;

namespace {

class RoomArtTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    HomeDataConfigManager::Instance()->InitConfigs();
  }
  // Whether two sprites of one texture show the same pixels.
  static bool SamePixels(const engine::Sprite& a, const engine::Sprite& b) {
    if (a.rect.width != b.rect.width || a.rect.height != b.rect.height) return false;
    const int w = static_cast<int>(a.rect.width), h = static_cast<int>(a.rect.height);
    for (int y = 0; y < h; y += 2)
      for (int x = 0; x < w; x += 2) {
        engine::Color p = a.texture->GetPixel(static_cast<int>(a.rect.x) + x, static_cast<int>(a.rect.y) + y);
        engine::Color q = b.texture->GetPixel(static_cast<int>(b.rect.x) + x, static_cast<int>(b.rect.y) + y);
        if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) + std::fabs(p.a - q.a) > 0.05f) return false;
      }
    return true;
  }
};

TEST_F(RoomArtTest, EveryItemOfEveryShippedRoomIsDrawnInsideTheViewWithAnIconAndItsChoicesDiffer) {
  // The whole room fills the width; a 3:4 screen shows the least of its height.
  constexpr float kHalfWidth = 432.0f, kHalfHeight34 = 864.0f / 0.75f * 0.5f;
  for (int32_t res : {101, 111, 201, 301}) {
    SCOPED_TRACE("room " + std::to_string(res));
    auto view = HomeDataConfigManager::Instance()->GetRawRoomData(res);
    ASSERT_TRUE(view);
    ASSERT_FALSE(view->roomNodes.empty());
    auto background = engine::LoadSprite("SpriteAtlas/RoomArt" + std::to_string(res) + "/room2d_Room" + std::to_string(res));
    ASSERT_TRUE(background && background->texture) << "the room's background is not drawn";
    for (const auto& node : view->roomNodes) {
      std::vector<std::shared_ptr<engine::Sprite>> choices;
      for (const auto& item : node.ItemCfgs) {
        SCOPED_TRACE(item.id);
        auto sprite = engine::LoadSprite("SpriteAtlas/RoomArt" + std::to_string(res) + "/" + item.id);
        ASSERT_TRUE(sprite && sprite->texture) << "no drawn picture";
        auto icon = RoomItem::GetItemIcon(item.id, res);
        EXPECT_TRUE(icon && icon->texture) << "no drawn icon";
        const float hw = sprite->rect.width * 0.5f, hh = sprite->rect.height * 0.5f;
        ASSERT_FALSE(item.offsetItemCfg.pos.empty()) << "placed nowhere";
        for (const auto& pos : item.offsetItemCfg.pos) {
          EXPECT_LE(std::fabs(pos.value.x) + hw, kHalfWidth) << "off the side at " << pos.value.x;
          EXPECT_LE(std::fabs(pos.value.y) + hh, kHalfHeight34) << "off the top or bottom at " << pos.value.y;
        }
        if (!item.oldFurItemCfg.isOld) choices.push_back(sprite);
      }
      for (size_t i = 0; i < choices.size(); ++i)
        for (size_t j = i + 1; j < choices.size(); ++j)
          EXPECT_FALSE(SamePixels(*choices[i], *choices[j]))
              << "node " << node.id << ": " << choices[i]->name << " and " << choices[j]->name << " look the same";
    }
  }
}

}  // namespace
