// The windows home opens as the game goes on: their close buttons are the drawn round cross, with no letter
// laid over them, and the shops' panels and buy buttons drawn cards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "AtlasPictureTesting.h"

namespace {

// Checks close buttons and shop cards against the prefab JSON under the assets folder. A short
// table names the buttons that must exist, and each is handed to the drawn-picture check, then
// looked up by path in the parsed file and searched for text on it. A second test needs no table:
// it walks the prefabs under three folders and reports an "X" text on a button or a tinted cross.
// The shop cards go through the drawn-picture check alone.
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
    // With exceptions turned off, parsing a missing or malformed file yields a discarded value, so
    // it fails here by name. The assertion ends the whole test, leaving later table rows
    // unchecked.
    ASSERT_FALSE(node.is_discarded()) << b.prefab;
    const std::string path = b.node;
    // Descends one path segment per turn. For "Root/ButtonClose" (16 characters) the first end is
    // 4, giving "Root"; the next search finds no slash, so end becomes 16, giving "ButtonClose",
    // and start 17 stops the loop.
    for (size_t start = 0; start <= path.size();) {
      const size_t end = std::min(path.find('/', start), path.size());
      json next;
      for (const auto& child : node.value("children", json::array()))
        if (child.value("name", "") == path.substr(start, end - start)) next = child;
      node = next;
      start = end + 1;
    }
    // A last segment that matched no child leaves the node null, which is caught here before its
    // children are read.
    ASSERT_TRUE(node.is_object()) << b.prefab << ": no " << b.node;
    // Only direct children of the button are searched. A child without an "active" key counts as
    // shown, and an empty text passes.
    for (const auto& child : node.value("children", json::array())) {
      if (!child.value("active", true)) continue;
      for (const auto& c : child.value("components", json::array()))
        EXPECT_FALSE(c.value("type", "") == "Text" && !c.value("text", "").empty())
            << b.prefab << ": \"" << c.value("text", "") << "\" is written over the cross";
    }
  }
}

// No window a player meets draws its close button as a plain box with a letter on it: every button holding a
// shown "X" anywhere in the shipped windows (the debug and test layouts aside) is the drawn cross instead. The
// drawn cross is never tinted: a tint multiplies the white cross into the disc's own colour.
TEST(HomeWindowsCloseButtonsTest, NoShippedWindowWritesAnXOnAPlainBoxOrTintsTheCross) {
  using json = nlohmann::json;
  namespace fs = std::filesystem;
  // Counts drawn crosses and written "X" texts alike, so the total shows that the walk really
  // reached the buttons.
  int closes = 0;
  for (const char* folder : {"Prefabs", "Loading", "Activity"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(HALVORY_ASSETS_DIR) / folder)) {
      const std::string file = entry.path().generic_string();
      // The suffix is 12 characters long; testing the size first keeps the subtraction from
      // wrapping round on shorter paths.
      if (file.size() < 12 || file.substr(file.size() - 12) != ".prefab.json" || file.find("Debug") != std::string::npos ||
          file.find("/UIGM/") != std::string::npos)
        continue;
      std::ifstream in(entry.path());
      const json prefab = json::parse(in, nullptr, false);
      ASSERT_FALSE(prefab.is_discarded()) << file;
      // An explicit stack replaces recursion. A file without a "root" key is itself taken as the
      // top node, whose path stays empty, so reported paths begin below it.
      std::vector<std::pair<json, std::string>> nodes{{prefab.value("root", prefab), ""}};
      while (!nodes.empty()) {
        // The pair is copied out because popping it, and pushing children later, would invalidate
        // a reference into the vector.
        const auto [node, path] = nodes.back();
        nodes.pop_back();
        bool button = false;
        std::string sprite;
        bool tinted = false;
        for (const auto& c : node.value("components", json::array())) {
          button = button || c.value("type", "") == "Button";
          if (c.value("type", "") == "Image") {
            sprite = c.value("sprite", "");
            const json colour = c.value("color", json("#FFFFFF"));
            // A colour given as an array is tinted when one of its first three channels differs
            // from 1; a fourth is ignored, so [1, 1, 1, 0.5] passes. A missing colour was already
            // read as white.
            tinted = colour.is_string() ? colour != "#FFFFFF" && colour != "#FFFFFFFF"
                                        : colour.is_array() && colour.size() >= 3 &&
                                              (colour[0] != 1 || colour[1] != 1 || colour[2] != 1);
          }
        }
        if (sprite.find("/btn_close") != std::string::npos) {
          EXPECT_FALSE(tinted) << file << path << ": the cross is tinted";
        }
        for (const auto& child : node.value("children", json::array())) {
          // Children are pushed before the filter below, so the walk also goes into hidden nodes
          // and those under plain nodes.
          nodes.emplace_back(child, path + "/" + child.value("name", ""));
          if (!button || !child.value("active", true)) continue;
          for (const auto& c : child.value("components", json::array()))
            if (c.value("type", "") == "Text" && c.value("text", "") == "X") {
              ++closes;
              ADD_FAILURE() << file << path << ": a plain box with \"X\" written on it";
            }
        }
        if (button && sprite.find("/btn_close") != std::string::npos) ++closes;
      }
    }
  // Without a lower bound, a moved folder layout or renamed sprite could leave nothing to check
  // and still pass.
  EXPECT_GT(closes, 20) << "the close buttons were found";
}

TEST(HomeWindowsCloseButtonsTest, TheShopsPanelAndBuyButtonsAreDrawnCards) {
  const std::string item = "Root/NextRewardMiddleGroup/Viewport/Content/Item1/";
  // The joined strings are temporaries that live until the end of this statement, so their
  // character pointers must not be kept in a variable declared before the call.
  ui_testing::ExpectDrawnPictures({
      {"Prefabs/UI/Shop/UIRVShop", "Root/Bg"},
      {"Prefabs/UI/Shop/UIEndlessPurchaseShop", (item + "ButtonBagFree/Root").c_str()},
      {"Prefabs/UI/Shop/UIEndlessPurchaseShop", (item + "ButtonBagBuy/Root").c_str()},
      {"Prefabs/UI/Shop/UIEndlessPurchaseShop", (item + "ButtonBagBuy_Coin/Root").c_str()},
  });
}

}  // namespace
