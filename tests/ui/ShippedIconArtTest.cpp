// The icons the shipped tables name are drawn pictures: every atlas with recipes is drawn by the build, and
// each resource's ribbon icon shows that resource, not a look shared by a whole kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/AtlasPictureTesting.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using ui_testing::ReadAssetJson;

// Calls visit(file name, node, path below the root) for every node of every shipped prefab, the root too ("").
template <typename Visit>
void ForEachShippedPrefabNode(Visit visit) {
  const fs::path assets = HALVORY_ASSETS_DIR;
  for (const auto& file : fs::recursive_directory_iterator(assets / "Prefabs")) {
    const std::string name = file.path().filename().string();
    if (name.size() < 12 || name.substr(name.size() - 12) != ".prefab.json") continue;
    const json prefab = ReadAssetJson(fs::relative(file.path(), assets).string());
    std::vector<std::pair<json, std::string>> stack{{prefab.value("root", prefab), ""}};
    while (!stack.empty()) {
      const auto [node, path] = stack.back();
      stack.pop_back();
      for (const auto& child : node.value("children", json::array())) {
        const std::string childName = child.value("name", "");
        stack.push_back({child, path.empty() ? childName : path + "/" + childName});
      }
      visit(name, node, path);
    }
  }
}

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

// What a player meets around a level and at home is drawn, not a flat box: the loading pictures, the timed
// boosters' hourglass mark, the arrival flashes over the counters and a newly opened button, the settings'
// switches, the style row's chosen mark and the win streak's magic hats over the board.
TEST(ShippedIconArtTest, TheLevelAndHomeMarksAreDrawnPictures) {
  const std::string boosters = "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/";
  const std::string switches = "Root/MiddleGroup/Scroll View/Viewport/Content/TopGroup/";
  std::vector<std::string> paths;
  std::vector<ui_testing::PictureNode> nodes;
  for (const char* group : {"MiddleGroup1", "MiddleGroup2", "MiddleGroup3", "MiddleGroup4", "MiddleGroup5"})
    nodes.push_back({"Prefabs/UI/Common/UITransition", group});
  for (const char* button : {"ButtonRocker", "ButtonBomb", "ButtonCube"}) {
    paths.push_back(boosters + button + "/InfiniteGroup");
    paths.push_back(boosters + button + "/InfiniteGroup/TimeGroup");
  }
  for (const char* toggle : {"ToggleMusic", "ToggleSound"}) {
    paths.push_back(switches + toggle + "/Background");
    paths.push_back(switches + toggle + "/Background/UIClose");
  }
  for (size_t i = 0; i < paths.size(); ++i)
    nodes.push_back({i < 6 ? (i % 2 ? "Prefabs/UI/Match/UIMatchDefeat" : "Prefabs/UI/Home/UIGameBegin") : "Prefabs/UI/Home/UISet",
                     paths[i].c_str()});
  for (const char* flash : {"Root/EnergyButton/Root/ep_UICommon_hit02", "Root/CoinButton/Root/ep_UICommon_hit03",
                            "Root/DiamondButton/Root/ep_UICommon_hit01"})
    nodes.push_back({"Prefabs/UI/Home/UICurrencyGroup", flash});
  // The glow running along the lobby chests' bars.
  for (const char* chest : {"Root/ButtonGradeBox/BG/VFX", "Root/ButtonStars/BG/VFX"})
    nodes.push_back({"Prefabs/UI/TMatch/UITMatchMain/UITMatchRoot", chest});
  nodes.push_back({"Effect/Prefabs/ep_UICommon_hit02", ""});
  nodes.push_back({"Effect/Prefabs/ep_RenovationCompleted", ""});
  nodes.push_back({"Prefabs/UI/Home/UIDecorationMain", "SelectUI/SelectFurnituresGroup/FurnituresLayout/FurnitureItem0/NoBadge/SelectedIndicator"});
  ui_testing::ExpectDrawnPictures(nodes);
  for (const char* hat : {"MagicHat", "MagicHat_Level2", "MagicHat_Level3"}) {
    const json prefab = ReadAssetJson(std::string("Prefabs/MatchEffect/") + hat + ".prefab.json");
    std::vector<json> stack{prefab.value("root", prefab)};
    int drawn = 0;
    while (!stack.empty()) {
      const json node = stack.back();
      stack.pop_back();
      for (const auto& c : node.value("components", json::array()))
        if (c.value("type", "") == "MatchSpriteView") {
          const auto art = ui_testing::ArtRecipe(c.value("sprite", ""));
          EXPECT_TRUE(art && !art->empty()) << hat << ": " << c.value("sprite", "") << " is a plain box";
          ++drawn;
        }
      for (const auto& child : node.value("children", json::array())) stack.push_back(child);
    }
    EXPECT_GT(drawn, 0) << hat;
  }
}

// Every unlimited (∞) mark of every atlas is a drawn picture, not a flat box of its colour.
TEST(ShippedIconArtTest, EveryUnlimitedMarkIsADrawnPicture) {
  const fs::path assets = HALVORY_ASSETS_DIR;
  int marks = 0;
  for (const auto& file : fs::recursive_directory_iterator(assets)) {
    const std::string name = file.path().filename().string();
    if (name.size() < 11 || name.substr(name.size() - 11) != ".atlas.json") continue;
    const json atlas = ReadAssetJson(fs::relative(file.path(), assets).string());
    for (const auto& s : atlas.value("sprites", json::array())) {
      const std::string sprite = s.is_object() ? s.value("name", "") : "";
      if (sprite.find("infinit") == std::string::npos && sprite.find("unlimit") == std::string::npos) continue;
      EXPECT_FALSE(s.value("art", "").empty()) << name << ": " << sprite << " is a plain placeholder";
      ++marks;
    }
  }
  EXPECT_GT(marks, 10);
  // So are the marks the layouts draw over an unlimited reward, item or pack (a node named for it, below a root).
  int tags = 0;
  ForEachShippedPrefabNode([&](const std::string& name, const json& node, const std::string& path) {
    if (path.empty() || node.value("name", "").find("Infinit") == std::string::npos) return;
    for (const auto& c : node.value("components", json::array())) {
      if (c.value("type", "") != "Image") continue;
      const auto art = ui_testing::ArtRecipe(c.value("sprite", ""));
      EXPECT_TRUE(art && !art->empty()) << name << " " << node.value("name", "") << ": a flat box, not a drawn mark";
      ++tags;
    }
  });
  EXPECT_GT(tags, 10);
}

// A filled image (a progress ring or bar) shows its share only when its sprite is drawn: a placeholder is drawn
// whole, so a bar would look full at any value.
TEST(ShippedIconArtTest, EveryFilledImageNamesADrawnSpriteOrNone) {
  int filled = 0;
  ForEachShippedPrefabNode([&](const std::string& name, const json& node, const std::string&) {
    for (const auto& c : node.value("components", json::array())) {
      if (c.value("type", "") != "Image" || c.value("imageType", 0) != 3) continue;
      ++filled;
      const std::string sprite = c.value("sprite", "");
      if (sprite.empty()) continue;  // a flat fill of the image's colour
      const auto art = ui_testing::ArtRecipe(sprite);
      EXPECT_TRUE(art && !art->empty()) << name << " " << node.value("name", "") << ": " << sprite
                                        << " is a placeholder, drawn whole at any fill";
    }
  });
  EXPECT_GT(filled, 3);
}

// A slider bar moves its fill: every slider holding a "Fill" names it (or the fill inside its "Fill Area"), else its
// fill stays whole, and a streak of 1 of 3 looks done.
TEST(ShippedIconArtTest, EverySliderWithAFillMovesIt) {
  int sliders = 0;
  ForEachShippedPrefabNode([&](const std::string& name, const json& node, const std::string& path) {
    const std::string below = path.empty() ? "" : path + "/";
    std::string fill;
    for (const auto& child : node.value("children", json::array())) {
      const std::string childName = child.value("name", "");
      if (childName == "Fill") fill = below + childName;
      if (childName == "Fill Area") fill = below + childName + "/Fill";
    }
    for (const auto& c : node.value("components", json::array()))
      if (c.value("type", "") == "Slider" && !fill.empty()) {
        EXPECT_EQ(c.value("fillRect", ""), fill) << name << " " << path << ": the bar's fill does not move";
        ++sliders;
      }
  });
  EXPECT_GT(sliders, 15);
}

// A node's style in the list shows the piece the room shows: its icon draws the same kind of piece in the same
// style (a small picture's oval frame in both, not a frame of one shape in the list and another in the room).
TEST(ShippedIconArtTest, EachStylesListIconDrawsThePieceTheRoomShows) {
  int styles = 0;
  for (const char* room : {"101", "111", "201", "301"}) {
    std::map<std::string, std::string> inRoom;
    for (const auto& s : ReadAssetJson(std::string("SpriteAtlas/RoomArt") + room + ".atlas.json").value("sprites", json::array()))
      if (s.is_object() && s.value("art", "").rfind("furniture:", 0) == 0) inRoom[s.value("name", "")] = s.value("art", "").substr(10);
    for (const auto& s : ReadAssetJson(std::string("SpriteAtlas/Icon") + room + ".atlas.json").value("sprites", json::array())) {
      const std::string name = s.value("name", ""), art = s.value("art", "");
      const size_t suffix = name.rfind("_2d_256");
      if (art.rfind("icon:", 0) != 0 || suffix == std::string::npos) continue;
      const auto piece = inRoom.find(name.substr(0, suffix));
      if (piece == inRoom.end()) continue;
      EXPECT_EQ(art.substr(5), piece->second) << name << " in the list is not the piece the room shows";
      ++styles;
    }
  }
  EXPECT_GT(styles, 100);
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
