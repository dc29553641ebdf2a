// Every picture the mode's windows ask for is held by an atlas: the sprites their layouts name, the shop's
// offer icons of its table ("TMatchShopAtlas/<Icon>") and the item icons ("TMatchBoost/<Pic_res>"); the coins,
// tickets, stars and tools are drawn pictures, each of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../AtlasPictureTesting.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

json Read(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

// The sprites an atlas file names, by its resource path ("SpriteAtlas/TMatchBoost").
std::map<std::string, std::set<std::string>> Atlases(const fs::path& assets) {
  std::map<std::string, std::set<std::string>> out;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".atlas.json";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    std::string path = fs::relative(entry.path(), assets).generic_string();
    path.resize(path.size() - suffix.size());
    const json atlas = Read(entry.path());
    auto& names = out[path];
    for (const auto& s : atlas.value("sprites", json::array())) names.insert(s.is_string() ? s.get<std::string>() : s.value("name", ""));
  }
  return out;
}

// A sprite path as the game resolves it: a picture file, a sprite of the atlas file at its folder path, or of
// the atlas that the atlas settings list under its bare name.
class Resolver {
 public:
  explicit Resolver(const fs::path& assets) : assets_(assets), atlases_(Atlases(assets)) {
    for (const auto& row : Read(assets / "Settings/AtlasConfigController.json").value("AtlasPathNodeList", json::array()))
      byName_[row.value("AtlasName", "")] = row.value("HdPath", "");
  }
  bool Holds(const std::string& path) const {
    if (fs::exists(assets_ / (path + ".png"))) return true;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    std::string atlas = path.substr(0, slash);
    const std::string sprite = path.substr(slash + 1);
    if (!atlases_.count(atlas))
      if (auto it = byName_.find(atlas); it != byName_.end()) atlas = it->second;
    auto it = atlases_.find(atlas);
    return it != atlases_.end() && it->second.count(sprite);
  }

 private:
  fs::path assets_;
  std::map<std::string, std::set<std::string>> atlases_;
  std::map<std::string, std::string> byName_;
};

// Each missing sprite, with where it is asked for.
std::vector<std::string> Missing(const Resolver& resolver, const std::map<std::string, std::string>& asked) {
  std::vector<std::string> out;
  for (const auto& [path, where] : asked)
    if (!resolver.Holds(path)) out.push_back(path + " (" + where + ")");
  return out;
}

void CollectSprites(const json& node, const std::string& where, std::map<std::string, std::string>& asked) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "sprite" && value.is_string() && !value.get<std::string>().empty()) asked.emplace(value.get<std::string>(), where);
      CollectSprites(value, where, asked);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) CollectSprites(value, where, asked);
  }
}

TEST(TMatchSpriteAtlasTest, EverySpriteTheModesWindowsAskForIsInAnAtlas) {
  const fs::path assets = HALVORY_ASSETS_DIR;
  const Resolver resolver(assets);
  std::map<std::string, std::string> asked;
  // The mode's window layouts: lobby, level, shop, chests, weekly box, the pass, the win streak, its packs.
  for (const char* folder : {"Prefabs/UI/TMatch", "Prefabs/UI/UIWeekChallenge", "Activity/TMBattlePass",
                             "Activity/TMatchWinStreak", "Activity/TMatchRechargeGiftPack"}) {
    ASSERT_TRUE(fs::is_directory(assets / folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(assets / folder))
      if (entry.path().string().find(".prefab.json") != std::string::npos)
        CollectSprites(Read(entry.path()), fs::relative(entry.path(), assets).generic_string(), asked);
  }
  const size_t fromLayouts = asked.size();
  EXPECT_GT(fromLayouts, 50u) << "the layouts were not read";
  // The shop's offers name their icons in the shop table.
  const json shop = Read(assets / "Configs/TMatch/TMatchConfig/tmstore.json");
  ASSERT_FALSE(shop.is_discarded());
  for (const auto& row : shop.value("tmstore", json::array()))
    if (row.contains("Icon")) asked.emplace("TMatchShopAtlas/" + row["Icon"].get<std::string>(), "tmstore.json Icon");
  EXPECT_GT(asked.size(), fromLayouts) << "no shop icon was read";
  // Every item's icon: the rewards, boosters and tickets the windows show.
  for (const auto& row : Read(assets / "Configs/TMatch/Module/game_itemconfig.json"))
    if (row.contains("Pic_res")) asked.emplace("TMatchBoost/" + row["Pic_res"].get<std::string>(), "game_itemconfig.json");
  std::string all;
  for (const auto& line : Missing(resolver, asked)) all += line + "\n";
  EXPECT_EQ(all, "");
}

// Every window and widget of both modes (each layout under the assets but the test ones) names sprites the
// atlases hold, and so does every sprite the game's code names whole: "Atlas/sprite" paths it loads and the
// atlas and sprite pairs it asks the resource manager for or lists as rewards.
TEST(TMatchSpriteAtlasTest, EverySpriteTheWindowsOfBothModesAndTheCodeNameIsInAnAtlas) {
  const fs::path assets = HALVORY_ASSETS_DIR;
  const Resolver resolver(assets);
  std::map<std::string, std::string> asked;
  size_t layouts = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    const std::string rel = fs::relative(entry.path(), assets).generic_string();
    if (rel.rfind("Tests/", 0) == 0 || rel.find(".prefab.json") == std::string::npos) continue;
    CollectSprites(Read(entry.path()), rel, asked);
    ++layouts;
  }
  EXPECT_GT(layouts, 300u) << "the layouts were not read";
  const size_t fromLayouts = asked.size();
  const std::regex path(R"re(LoadSprite\("([A-Za-z0-9_]+(?:/[A-Za-z0-9_]+)+)"\))re");
  const std::regex pair(R"re((?:Atlas|GetSpriteVariant|GetSprite)\(\s*"([A-Za-z0-9_.]+)",\s*"([A-Za-z0-9_]+)"\s*[,)])re");
  const std::regex entry(R"re(\{\s*"(TMatchCommon|TMatchBoost|TMatchShopAtlas|UICommonAtlas)",\s*"([A-Za-z0-9_]+)"\s*[,}])re");
  for (const auto& file : fs::recursive_directory_iterator(assets.parent_path() / "src")) {
    if (file.path().extension() != ".cpp") continue;
    std::ifstream in(file.path());
    const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string where = fs::relative(file.path(), assets.parent_path()).generic_string();
    for (std::sregex_iterator m(code.begin(), code.end(), path), end; m != end; ++m) asked.emplace((*m)[1], where);
    for (const auto* re : {&pair, &entry})
      for (std::sregex_iterator m(code.begin(), code.end(), *re), end; m != end; ++m)
        asked.emplace(std::string((*m)[1]) + "/" + std::string((*m)[2]), where);
  }
  EXPECT_GT(asked.size(), fromLayouts) << "the code's sprite names were not read";
  std::string all;
  for (const auto& line : Missing(resolver, asked)) all += line + "\n";
  EXPECT_EQ(all, "");
}

// A path no atlas holds is found and named, whichever way the path names its atlas.
TEST(TMatchSpriteAtlasTest, APathNoAtlasHoldsIsNamed) {
  const Resolver resolver(HALVORY_ASSETS_DIR);
  const std::map<std::string, std::string> asked = {{"SpriteAtlas/TMatchBoost/item_tmcash", "a"},
                                                    {"TMatchBoost/item_tmcash", "b"},
                                                    {"TMatchShopAtlas/no_such_icon", "c"},
                                                    {"SpriteAtlas/NoSuchAtlas/item_tmcash", "d"}};
  EXPECT_EQ(Missing(resolver, asked),
            (std::vector<std::string>{"SpriteAtlas/NoSuchAtlas/item_tmcash (d)", "TMatchShopAtlas/no_such_icon (c)"}));
}

// The mode's coins, tickets, stars and six tools (items 50001 to 50015, types 201 to 209) show a drawn picture,
// not a plain placeholder shape, and no two kinds share one.
TEST(TMatchSpriteAtlasTest, TheCoinsTicketsStarsAndToolsAreDrawnPicturesEachOfItsOwn) {
  const fs::path assets = HALVORY_ASSETS_DIR;
  std::map<std::string, std::string> art;
  for (const auto& s : Read(assets / "SpriteAtlas/TMatchBoost.atlas.json").value("sprites", json::array()))
    if (s.is_object()) art[s.value("name", "")] = s.value("art", "");
  std::map<int32_t, std::string> byType;  // item type -> recipe
  for (const auto& row : Read(assets / "Configs/TMatch/Module/game_itemconfig.json")) {
    const int32_t id = row.value("Id", 0), type = row.value("Type", 0);
    if (id < 50001 || id > 50015) continue;
    const std::string sprite = row.value("Pic_res", "");
    ASSERT_TRUE(art.count(sprite)) << sprite;
    EXPECT_FALSE(art[sprite].empty()) << sprite << " is a plain placeholder";
    if (byType.count(type)) continue;
    for (const auto& [other, recipe] : byType)
      EXPECT_NE(recipe, art[sprite]) << "types " << other << " and " << type << " look alike";
    byType[type] = art[sprite];
  }
  EXPECT_EQ(byType.size(), 9u);
}

}  // namespace

namespace {

// Each entry's drawing: its recipe and colour, by name; no recipe reads as a plain placeholder shape.
struct Drawing {
  std::string art, colour;
};
std::map<std::string, Drawing> Drawings(const fs::path& atlasFile) {
  std::map<std::string, Drawing> out;
  for (const auto& s : Read(atlasFile).value("sprites", json::array()))
    if (s.is_object()) out[s.value("name", "")] = {s.value("art", ""), s.value("color", "")};
  return out;
}

}  // namespace

// Every item's icon is a drawn picture, and an item that stands for a level's item (the week's acorn, shell and
// lantern, the golden hats) looks in the windows as the player collects it in the level.
TEST(TMatchSpriteAtlasTest, EveryItemsIconIsDrawnAndLooksLikeTheItemItPutsInLevels) {
  const fs::path assets = HALVORY_ASSETS_DIR;
  const auto icons = Drawings(assets / "SpriteAtlas/TMatchBoost.atlas.json");
  const auto levelItems = Drawings(assets / "SpriteAtlas/TMatchItem.atlas.json");
  std::map<int32_t, std::string> prefabOf;
  for (const auto& row : Read(assets / "Configs/TMatch/TMatchConfig/tmatch_item.json"))
    prefabOf[row.value("Id", 0)] = row.value("PrefabName", "");
  int matched = 0;
  for (const auto& row : Read(assets / "Configs/TMatch/Module/game_itemconfig.json")) {
    const std::string sprite = row.value("Pic_res", "");
    const auto icon = icons.find(sprite);
    ASSERT_NE(icon, icons.end()) << sprite;
    EXPECT_FALSE(icon->second.art.empty()) << sprite << " is a plain placeholder";
    const auto prefab = prefabOf.find(row.value("MatchItemId", 0));
    if (prefab == prefabOf.end()) continue;
    const auto inLevel = levelItems.find(prefab->second);
    ASSERT_NE(inLevel, levelItems.end()) << prefab->second;
    EXPECT_EQ(icon->second.art + " " + icon->second.colour, inLevel->second.art + " " + inLevel->second.colour)
        << sprite << " does not look like " << prefab->second;
    ++matched;
  }
  EXPECT_EQ(matched, 5);
}

// The marks the mode's windows lay over their rewards and entrances (a lock, an unlimited sign, a received
// tick, the week's item and buff, the streak's heads and clock) are drawn pictures, not plain shapes.
TEST(TMatchSpriteAtlasTest, TheMarksOverRewardsAndEntrancesArePictures) {
  ui_testing::ExpectDrawnPictures({
      {"Prefabs/UI/TMatch/UITMatchMain/UITMatchRoot", "Root/WeekChallengeGroup/Lock/Icon"},
      {"Prefabs/UI/TMatch/UITMatchMain/UITMatchRoot", "Root/WeekChallengeGroup/Play/Icon"},
      {"Prefabs/UI/TMatch/UITMatchMain/UITMatchRoot", "Root/WeekChallengeGroup/Play/TaskSlider/RewardGroup/Countless/Image"},
      {"Prefabs/UI/TMatch/UIWeekChallenge/UIWeekChallengeLock", "Root/MiddleGruop/Icon"},
      {"Prefabs/UI/TMatch/UIWeekChallenge/UIWeekChallenge", "Root/MiddleGruop/TaskSlider/RewardGroup/InfiniteTag"},
      {"Activity/TMBattlePass/Prefabs/UIBattlePassMain", "Root/DescribeButton"},
      {"Activity/TMBattlePass/Prefabs/UIBattlePassItem", "Root/Gold/UncheckImage/Image"},
      {"Activity/TMBattlePass/Prefabs/UIBattlePassItem", "Root/Gold/RewardGroup/Countless"},
      {"Activity/TMBattlePass/Prefabs/UIBattlePassItem", "Root/Free/Received"},
      {"Activity/TMatchWinStreak/Prefabs/UIWinStreakMain", "Root/TopGroup/TimeGroup/Icon"},
      {"Activity/TMatchWinStreak/Prefabs/UIWinStreakMain", "Root/PlatformGroup/NameGroup/NameItemOne/Root/Mask/NameItemOne"},
      {"Activity/TMatchWinStreak/Prefabs/UIWinStreakMain", "Root/PlatformGroup/NameGroup/RobotGroup/1/Root/Mask/Image"},
  });
}
