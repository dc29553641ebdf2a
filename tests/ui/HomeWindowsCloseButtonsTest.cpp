// The windows home opens as the game goes on: their close buttons are the drawn round cross, with no letter
// laid over them, and the shops' panels and buy buttons drawn cards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "AtlasPictureTesting.h"

namespace {

struct CloseButton {
  const char* prefab;
  const char* node;
};

constexpr CloseButton kCloseButtons[] = {
    {"Prefabs/UI/Home/UIRoomDecor", "Root/BgPopupCommonBig/ButtonClose"},
    {"Prefabs/UI/Shop/UIEndlessPurchaseShop", "Root/ButtonClose"},
    {"Prefabs/UI/Shop/UIShop", "Root/ButtonClose"},
    {"Prefabs/UI/Home/UINewArea", "Root/BgPopupCommonMedium/ButtonClose"},
    {"Prefabs/UI/Home/UINewEvent", "Root/ButtonClose"},
    {"Prefabs/UI/Home/UIEarnStars", "Root/BgPopupCommonMedium/ButtonClose"},
};

TEST(HomeWindowsCloseButtonsTest, EachIsTheDrawnCrossWithNoLetterOverIt) {
  using json = nlohmann::json;
  for (const CloseButton& b : kCloseButtons) {
    ui_testing::ExpectDrawnPictures({{b.prefab, b.node}});
    std::ifstream in(std::filesystem::path(HALVORY_ASSETS_DIR) / (std::string(b.prefab) + ".prefab.json"));
    json node = json::parse(in, nullptr, false);
    ASSERT_FALSE(node.is_discarded()) << b.prefab;
    const std::string path = b.node;
    for (size_t start = 0; start <= path.size();) {
      const size_t end = std::min(path.find('/', start), path.size());
      json next;
      for (const auto& child : node.value("children", json::array()))
        if (child.value("name", "") == path.substr(start, end - start)) next = child;
      node = next;
      start = end + 1;
    }
    ASSERT_TRUE(node.is_object()) << b.prefab << ": no " << b.node;
    for (const auto& child : node.value("children", json::array())) {
      if (!child.value("active", true)) continue;
      for (const auto& c : child.value("components", json::array()))
        EXPECT_FALSE(c.value("type", "") == "Text" && !c.value("text", "").empty())
            << b.prefab << ": \"" << c.value("text", "") << "\" is written over the cross";
    }
  }
}

TEST(HomeWindowsCloseButtonsTest, TheShopsPanelAndBuyButtonsAreDrawnCards) {
  const std::string item = "Root/NextRewardMiddleGroup/Viewport/Content/Item1/";
  ui_testing::ExpectDrawnPictures({
      {"Prefabs/UI/Shop/UIRVShop", "Root/Bg"},
      {"Prefabs/UI/Shop/UIEndlessPurchaseShop", (item + "ButtonBagFree/Root").c_str()},
      {"Prefabs/UI/Shop/UIEndlessPurchaseShop", (item + "ButtonBagBuy/Root").c_str()},
      {"Prefabs/UI/Shop/UIEndlessPurchaseShop", (item + "ButtonBagBuy_Coin/Root").c_str()},
  });
}

}  // namespace
