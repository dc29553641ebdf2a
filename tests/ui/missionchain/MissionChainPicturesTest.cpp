// The pictures of the mission chain's windows, the offer windows and the top bars' add buttons are drawn
// pictures of what they are, and the coin is never named or drawn as a diamond there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "../AtlasPictureTesting.h"

namespace {

// Checks the prefab data without opening a window. Both tests pass pairs of prefab and node path
// to the shared picture check, and the second then parses six prefab files itself and walks their
// node trees for sprite names and tints. The paths repeat the node names inside the prefabs, so
// renaming a node there means changing it here as well.
TEST(MissionChainPicturesTest, TheChainsSignsLocksStepsAndBadgesAreDrawnPictures) {
  const char* const chain = "Prefabs/UI/Home/UIMissionChain";
  const char* const help = "Prefabs/UI/Home/UIMissionChainHelp";
  // The joined paths below are temporaries whose c_str() pointers last until the end of the whole
  // call statement. That is enough for a check that reads them during the call, but not for a list
  // kept in a variable.
  const std::string row = "Root/MiddleGroup/Scroll View/Viewport/Content/RewardItem/";
  const std::string chest = "Root/TopGroup/MainUIMissionChainItem/Slider/RewardChest/";
  ui_testing::ExpectDrawnPictures({
      {chain, "Root/MiddleGroup/ButtonHelp"},
      {chain, "Root/MiddleGroup/TimeGroup/Clock"},
      {chain, (row + "NumGroup/FinishGroup").c_str()},
      {chain, (row + "NumGroup/NormalGroup").c_str()},
      {chain, (row + "NumGroup/NormalGroup/ep_UI_Available").c_str()},
      {chain, (row + "NormalGroup/ImageLock").c_str()},
      {chain, (row + "NormalGroup/RewardIcon/InfiniteGroup/Badge").c_str()},
      {help, "Root/MiddleGroup/TimeGroup/Clock"},
      {"Prefabs/UI/Home/MainUIMissionChainItem", "Slider/RewardIcon/InfiniteGroup/Badge"},
      {"Prefabs/UI/Home/UIMissionChainPostPositionChestReward", (chest + "Box1").c_str()},
      {"Prefabs/UI/Home/UIMissionChainPostPositionChestReward", (chest + "Box2").c_str()},
      {"Prefabs/UI/Home/UIMissionChainPostPositionChestReward", (chest + "Box3").c_str()},
  });
}

TEST(MissionChainPicturesTest, TheOffersAndTopBarsDrawTheCoinAndTheirAddButtonsAsSuch) {
  ui_testing::ExpectDrawnPictures({
      {"Prefabs/UI/Home/UICurrencyGroup", "Root/EnergyButton/Root/ButtonAdd"},
      {"Prefabs/UI/Home/UICurrencyGroup", "Root/DiamondButton/Root/ButtonAdd"},
      {"Prefabs/UI/Common/TopUI", "TopUILayout/TopDiamondsUI/TopDiamondsBT"},
      {"Prefabs/UI/TMatch/UIItem/ItemBar", "BgImage/btnAdd"},
      {"Prefabs/UI/Match/UIInGameOffer", "CurrencyBarDiamondGroup/ButtonAdd"},
      {"Prefabs/UI/Match/UIInGameOffer", "Root/MiddleGroup/ButtonBuyCoin/Icon"},
      {"Prefabs/UI/Home/UINewPlayerBundle", "Root/MiddleGroup/TimeGroup/Icon"},
      {"Prefabs/UI/Home/UINewPlayerBundle", "Root/MiddleGroup/MiddleGroup/RewardGroup/RewardItem/InfiniteGroup/IconInfinite"},
  });
  // Their images name no diamond, and those that show an icon the code puts there are not tinted, so the coin
  // keeps its gold.
  using json = nlohmann::json;
  for (const char* prefab : {"Prefabs/UI/Match/UIInGameOffer", "Prefabs/UI/Home/UINewPlayerBundle",
                             "Prefabs/UI/Home/UINewPlayerBoostBundle", "Prefabs/UI/Home/UICurrencyGroup",
                             "Prefabs/UI/Common/TopUI", "Prefabs/UI/TMatch/UIItem/ItemBar"}) {
    std::ifstream in(std::filesystem::path(HALVORY_ASSETS_DIR) / (std::string(prefab) + ".prefab.json"));
    // Parsing with exceptions off turns a missing or malformed file into a discarded value, so the
    // ASSERT below can name the prefab instead of the test ending in an exception.
    const json doc = json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << prefab;
    // The lambda calls itself for the child nodes, so it needs a named std::function to capture.
    // It takes prefab and itself by reference and is used only within this round of the loop.
    std::function<void(const json&, const std::string&)> walk = [&](const json& node, const std::string& path) {
      // Builds paths such as "/Root/MiddleGroup/ButtonBuyCoin/Icon", used for the failure messages
      // and for the icon test below.
      const std::string here = path + "/" + node.value("name", "");
      for (const auto& c : node.value("components", json::array())) {
        if (c.value("type", "") != "Image") continue;
        // Only the sprite's name counts, so a node called DiamondButton passes. An image without a
        // sprite gives an empty string and passes too.
        EXPECT_EQ(c.value("sprite", "").find("diamond"), std::string::npos) << prefab << here;
        // The slash in the suffix limits the match to nodes named exactly "Icon"; "RewardIcon" and
        // "IconInfinite" do not count. The length test comes first because size() - 5 would wrap
        // around on a shorter path.
        const bool icon = here.size() >= 5 && here.compare(here.size() - 5, 5, "/Icon") == 0;
        // An image with no color entry counts as white. The comparison is by text, so white
        // written in another form, such as lower case, would fail.
        if (icon) { EXPECT_EQ(c.value("color", "#FFFFFF"), "#FFFFFF") << prefab << here << " tints its icon"; }
      }
      for (const auto& child : node.value("children", json::array())) walk(child, here);
    };
    // The node tree may sit under "root" or be the document itself; the fallback covers both
    // layouts.
    walk(doc.value("root", doc), "");
  }
}

}  // namespace
