// The icons the shipped tables name are drawn pictures: every atlas with recipes is drawn by the build, and
// each resource's ribbon icon shows that resource, not a look shared by a whole kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "ui/AtlasPictureTesting.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using ui_testing::ReadAssetJson;

TEST(ShippedIconArtTest, EveryAtlasWithRecipesIsDrawnByTheBuild) {
  const fs::path assets = HALVORY_ASSETS_DIR, art = HALVORY_ART_DIR;
  int withRecipes = 0;
  for (const auto& file : fs::recursive_directory_iterator(assets)) {
    const std::string name = file.path().filename().string();
    const size_t suffix = name.rfind(".atlas.json");
    if (suffix == std::string::npos || suffix + 11 != name.size()) continue;
    const json atlas = ReadAssetJson(fs::relative(file.path(), assets).string());
    bool recipes = false;
    for (const auto& s : atlas.value("sprites", json::array())) recipes = recipes || (s.is_object() && s.contains("art"));
    if (!recipes) continue;
    ++withRecipes;
    // Every atlas's picture is drawn under SpriteAtlas, wherever its entries stand.
    const fs::path drawn = art / "SpriteAtlas" / (name.substr(0, suffix) + ".png");
    EXPECT_TRUE(fs::exists(drawn)) << fs::relative(file.path(), assets) << " has recipes but the build draws no "
                                   << drawn;
  }
  EXPECT_GT(withRecipes, 10);
}

// A reward shown "for a ribbon" (pass rows, chain rewards, unlimited boosters) names the resource's ribbon
// picture: it must be drawn and hold that resource's own icon.
TEST(ShippedIconArtTest, EachResourcesRibbonIconIsDrawnAndShowsThatResource) {
  const json table = ReadAssetJson("Configs/Home/globaldata.json");
  ASSERT_FALSE(table.is_discarded());
  std::map<std::string, std::map<std::string, json>> atlases;
  auto entry = [&](const std::string& atlas, const std::string& sprite) -> const json* {
    if (!atlases.count(atlas))
      for (const auto& s : ReadAssetJson("SpriteAtlas/" + atlas + ".atlas.json").value("sprites", json::array()))
        if (s.is_object()) atlases[atlas][s.value("name", "")] = s;
    const auto it = atlases[atlas].find(sprite);
    return it == atlases[atlas].end() ? nullptr : &it->second;
  };
  std::map<std::string, std::string> iconOfRibbon;
  int rows = 0;
  for (const auto& row : table.at("resource")) {
    const std::string image = row.value("image", ""), ribbon = row.value("ribbon_around_image", "");
    const size_t hash = image.find('#');
    ASSERT_NE(hash, std::string::npos) << image;
    const std::string atlas = image.substr(0, hash), iconName = image.substr(hash + 1);
    const json* icon = entry(atlas, iconName);
    ASSERT_NE(icon, nullptr) << image;
    EXPECT_TRUE(icon->contains("art")) << image << " is a plain placeholder";
    ++rows;
    if (ribbon.empty()) continue;  // the plain icon stands in
    const json* picture = entry(atlas, ribbon);
    ASSERT_NE(picture, nullptr) << row.value("id", 0) << ": no " << ribbon << " in " << atlas;
    bool holdsIcon = false;
    for (const auto& layer : picture->value("layers", json::array()))
      holdsIcon = holdsIcon || (layer.value("art", "") == icon->value("art", "") &&
                                layer.value("color", "") == icon->value("color", ""));
    EXPECT_TRUE(holdsIcon) << ribbon << " does not show " << iconName;
    const auto [it, fresh] = iconOfRibbon.emplace(ribbon, iconName);
    EXPECT_TRUE(fresh || it->second == iconName) << ribbon << " stands for both " << it->second << " and " << iconName;
  }
  EXPECT_GT(rows, 20);
}

// The home pass's help button and the reward chests it shows are pictures.
TEST(ShippedIconArtTest, TheHomePassHelpAndChestsArePictures) {
  ui_testing::ExpectDrawnPictures({{"Activity/HVBattlePass/Prefabs/UIHVBattlePassMain", "Root/DescribeButton"}});
  const json atlas = ReadAssetJson("SpriteAtlas/UIDecorationMainAtlas.atlas.json");
  int chests = 0;
  for (const auto& s : atlas.value("sprites", json::array()))
    if (s.value("name", "").rfind("ui_home_icon_chest_", 0) == 0) {
      ++chests;
      EXPECT_TRUE(s.contains("art")) << s.value("name", "") << " is a plain placeholder";
    }
  EXPECT_EQ(chests, 7);
}

}  // namespace
