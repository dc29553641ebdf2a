// Sprites named "Atlas/sprite" are found again without a search of the asset folders, until the assets change.
#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AtlasSpriteLookupTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = dataDir + "/res";
    std::filesystem::create_directories(root);
    Resources::SetRoot(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root + "/" + rel, std::ios::binary) << text;
  }
  std::string root;
};

TEST_F(AtlasSpriteLookupTest, TheSameSpriteComesBackUntilTheAtlasIsDroppedOrTheAssetsRefreshed) {
  Write("Pieces.atlas.json", R"({"sprites":["a","b"]})");
  auto a = LoadSprite("Pieces/a");
  ASSERT_TRUE(a);
  EXPECT_EQ(LoadSprite("Pieces/a"), a);
  EXPECT_EQ(LoadSprite("Pieces/missing"), nullptr);

  // The atlas file changes: a dropped cache, or a refreshed index, reads the new one.
  Write("Pieces.atlas.json", R"({"sprites":[{"name":"a","pivot":[0,1]}]})");
  EXPECT_EQ(LoadSprite("Pieces/a"), a);  // still the loaded atlas
  Resources::ClearCache();
  auto again = LoadSprite("Pieces/a");
  ASSERT_TRUE(again);
  EXPECT_NE(again, a);
  EXPECT_EQ(again->pivot, Vector2(0, 1));
  EXPECT_EQ(LoadSprite("Pieces/b"), nullptr);

  Write("Pieces.atlas.json", R"({"sprites":["a"]})");
  Resources::Refresh();
  Resources::ClearCache();
  EXPECT_EQ(LoadSprite("Pieces/a")->pivot, Vector2(0.5f, 0.5f));
}

}  // namespace
