// Sprite atlases from JSON: sprites by name (low-resolution twins included), texture rectangles and bad files.
#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Loads atlases from JSON files under a private root and looks up their sprites, directly or
// through LoadSprite. LoadSprite takes a path such as UICommonAtlas/btn_green, finds the atlas
// named by the front part and asks it for the last part. When the resources lack that atlas, the
// listeners of SpriteAtlasManager are asked to supply it. Listeners are static state, so a test
// that adds them also removes them.
class SpriteAtlasTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = dataDir + "/res";
    // Created here because Write makes no directories; an output stream opened in a missing one
    // fails without a word and leaves no file.
    std::filesystem::create_directories(root + "/UI/Atlas");
    Resources::SetRoot(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root + "/" + rel, std::ios::binary) << text;
  }
  std::string root;
};

TEST_F(SpriteAtlasTest, AtlasJsonGivesSpritesByName) {
  // An entry may be a bare name or an object with further fields; both forms count as sprites,
  // which gives 3 here.
  Write("UICommonAtlas.atlas.json",
        R"({"name":"UICommonAtlas","sprites":["btn_green","btn_green_sd",{"name":"icon_coin","pivot":[0,1]}]})");
  Write("UI/Main.SD.atlas.json", R"({"sprites":["btn_green"]})");

  auto atlas = Resources::Load<SpriteAtlas>("UICommonAtlas");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->name, "UICommonAtlas");
  EXPECT_EQ(atlas->spriteCount(), 3);
  auto green = atlas->GetSprite("btn_green");
  ASSERT_TRUE(green);
  EXPECT_EQ(green->name, "btn_green");
  EXPECT_EQ(green->texture, nullptr);  // data only
  EXPECT_NE(atlas->GetSprite("btn_green_sd"), green);
  EXPECT_EQ(atlas->GetSprite("icon_coin")->pivot, Vector2(0, 1));
  EXPECT_EQ(atlas->GetSprite("BTN_GREEN"), nullptr);  // exact names
  EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
  EXPECT_EQ(atlas->GetSprites()[1]->name, "btn_green_sd");
  EXPECT_TRUE(atlas->CanBindTo(green));

  // A low-resolution twin is an atlas of its own path.
  auto sd = Resources::Load<SpriteAtlas>("UI/Main.SD");
  ASSERT_TRUE(sd);
  // The file gives no name, so it comes from the file name with only .atlas.json removed; the .SD
  // part stays.
  EXPECT_EQ(sd->name, "Main.SD");
  // This atlas also lists a btn_green, so an equal name is not enough for a sprite to bind to it.
  EXPECT_FALSE(sd->CanBindTo(green));

  // A sprite path reaches into an atlas when no sprite file of that path exists.
  EXPECT_EQ(LoadSprite("UICommonAtlas/btn_green"), green);
  EXPECT_EQ(LoadSprite("UICommonAtlas/nothing"), nullptr);
  EXPECT_EQ(LoadSprite("NoAtlas/btn_green"), nullptr);
}

TEST_F(SpriteAtlasTest, AtlasWithATextureCutsRectangles) {
  Texture2D sheet(64, 32);
  // Only row 0 is painted, which is the row the pixel check at the end reads.
  for (int x = 0; x < 64; ++x) sheet.SetPixel(x, 0, Color::red());
  auto png = sheet.EncodeToPNG();
  std::ofstream(root + "/UI/Atlas/Sheet.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  Write("UI/Atlas/Sheet.atlas.json",
        R"({"texture":"UI/Atlas/Sheet.png","sprites":["whole",{"name":"left","rect":[0,0,32,32],"border":[4,4,4,4]}]})");

  auto atlas = Resources::Load<SpriteAtlas>("UI/Atlas/Sheet");
  ASSERT_TRUE(atlas);
  ASSERT_TRUE(atlas->texture);
  // A sprite listed by name alone covers the whole 64 x 32 sheet.
  EXPECT_EQ(atlas->GetSprite("whole")->rect, Rect(0, 0, 64, 32));
  auto left = atlas->GetSprite("left");
  EXPECT_EQ(left->texture, atlas->texture);
  EXPECT_EQ(left->rect, Rect(0, 0, 32, 32));
  EXPECT_EQ(left->border, Vector4(4, 4, 4, 4));
  // Cutting sprites reads only the sheet's header: its pixels wait until something reads them.
  EXPECT_TRUE(atlas->texture->decodePending());
  // Reading a pixel forces the decode, so this has to come after the check that decoding is still
  // pending.
  EXPECT_EQ(left->texture->GetPixel(5, 0), Color::red());
}

TEST_F(SpriteAtlasTest, BadAtlasFilesAreReportedNotLoaded) {
  // The first text is not valid JSON. The others parse but break the expected shape, such as a
  // rect of three numbers, or name a texture that does not exist.
  struct Case {
    const char* name;
    const char* json;
  } cases[] = {
      {"Truncated", R"({"sprites":["a",)"},
      {"NotAnObject", R"(["a","b"])"},
      {"SpritesNotAList", R"({"sprites":"a"})"},
      {"EntryWithoutName", R"({"sprites":[{"rect":[0,0,1,1]}]})"},
      {"ShortRect", R"({"sprites":[{"name":"a","rect":[0,0,1]}]})"},
      {"MissingTexture", R"({"texture":"UI/none","sprites":["a"]})"},
  };
  for (const auto& c : cases) {
    Write(std::string(c.name) + ".atlas.json", c.json);
    log.clear();
    EXPECT_FALSE(Resources::Load<SpriteAtlas>(c.name)) << c.name;
    // The log is cleared before each load, so every bad file must account for exactly one error.
    EXPECT_EQ(CountLog(LogType::Error), 1u) << c.name;
  }

  // A name listed twice keeps the first entry and warns.
  Write("Dup.atlas.json", R"({"sprites":[{"name":"a","pivot":[0,0]},"a"]})");
  auto dup = Resources::Load<SpriteAtlas>("Dup");
  ASSERT_TRUE(dup);
  EXPECT_EQ(dup->spriteCount(), 1);
  // The pivot tells which of the two entries stayed, since only the first one sets it.
  EXPECT_EQ(dup->GetSprite("a")->pivot, Vector2(0, 0));
  EXPECT_EQ(CountLog(LogType::Warning), 1u);
}

TEST_F(SpriteAtlasTest, AnAtlasTheResourcesLackIsAskedForAndBoundWhenSupplied) {
  Write("UICommonAtlas.atlas.json", R"({"sprites":["btn_green"]})");
  std::vector<std::string> asked;
  auto shop = std::make_shared<SpriteAtlas>();
  auto coin = std::make_shared<Sprite>();
  coin->name = "coin";
  shop->Add(coin);
  // The listener captures local variables by reference, so it must be removed before they go out
  // of scope; the token is what Remove needs.
  auto token = SpriteAtlasManager::atlasRequested().Add(
      [&](const std::string& tag, const SpriteAtlasManager::AtlasCallback& supply) {
        asked.push_back(tag);
        // Supplying null is how a listener says it does not have the atlas.
        supply(tag == "UI/Shop" ? shop : nullptr);
      });
  EXPECT_EQ(LoadSprite("UI/Shop/coin"), coin);
  EXPECT_EQ(LoadSprite("UI/Shop/none"), nullptr);
  EXPECT_EQ(LoadSprite("Other/coin"), nullptr);  // the listener has no such atlas
  // An atlas the resources hold is never asked for.
  EXPECT_TRUE(LoadSprite("UICommonAtlas/btn_green"));
  // The tag is the sprite path without its last part. UI/Shop appears twice because a supplied
  // atlas is not kept for the next lookup.
  EXPECT_EQ(asked, (std::vector<std::string>{"UI/Shop", "UI/Shop", "Other"}));

  // The first atlas supplied wins; a removed listener is asked no more.
  auto late = SpriteAtlasManager::atlasRequested().Add(
      [&](const std::string&, const SpriteAtlasManager::AtlasCallback& supply) { supply(std::make_shared<SpriteAtlas>()); });
  // The later listener would supply an empty atlas for any tag, but the earlier one has already
  // answered with `shop`.
  EXPECT_EQ(SpriteAtlasManager::RequestAtlas("UI/Shop"), shop);
  SpriteAtlasManager::atlasRequested().Remove(token);
  SpriteAtlasManager::atlasRequested().Remove(late);
  // Null once the listeners are gone, which again shows that the supplied atlas was not cached.
  EXPECT_EQ(LoadSprite("UI/Shop/coin"), nullptr);
  // Three requests from the lookups above and one from RequestAtlas make 4; the lookup after the
  // removal adds none.
  EXPECT_EQ(asked.size(), 4u);
}

}  // namespace
