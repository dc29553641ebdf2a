// What a player looks at on the level screen and its windows is drawn: the bar's slots and badges, the top
// bar's counters, the settings group with its signs and "off" strikes, the booster-in-use banners and cancels,
// the win, continue, defeat and quit windows' buttons, marks and booster slots, and the board's effect
// particles, not plain filled boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../AtlasPictureTesting.h"
#include "app/BoardPixels.h"

namespace {

constexpr const char* kLevel = "Prefabs/UI/Match/UIMatchGameMain";
constexpr const char* kTop = "Prefabs/Match/TopUI";

TEST(LevelScreenPicturesTest, TheBarsSlotsBadgesSettingsAndCountersAreDrawn) {
  std::vector<ui_testing::PictureNode> cases = {
      {kTop, "TopGroup/MovesGroup"},
      {kTop, "TopGroup/TargetGroup/reward"},
      {kTop, "TopGroup/TargetGroup/reward/Effect"},
      {kLevel, "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet"},
      {kLevel, "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconGift"},
  };
  static std::vector<std::string> paths;  // the cases point into these
  if (paths.empty()) {
    for (const char* b : {"Hammer", "Plane", "Rocket", "Shuffle"}) {
      for (const char* part : {"", "/CountGroup", "/ButtonAdd"})
        paths.push_back(std::string("Root/BottomGroup/ButtonGroup/Button") + b + part);
      paths.push_back(std::string("Root/UsePropsGroup/ButtonGroup/Button") + b);
      paths.push_back(std::string("Root/UsePropsGroup/TopGroup/") + b + "Group");
    }
    for (const char* s : {"Quit", "Gift", "Music", "Sound", "Vibrate"})
      paths.push_back(std::string("Root/BottomGroup/ButtonGroup/SetGroup/Button") + s);
    // The settings' signs, and the strike laid over a switch that is off.
    for (const char* s : {"Quit", "Music", "Sound", "Vibrate"})
      for (const char* part : {"/Icon", "/UIClose"})
        paths.push_back(std::string("Root/BottomGroup/ButtonGroup/SetGroup/Button") + s + part);
  }
  for (const std::string& p : paths) cases.push_back({kLevel, p.c_str()});
  ui_testing::ExpectDrawnPictures(cases);
}

TEST(LevelScreenPicturesTest, TheEndWindowsButtonsMarksAndBoosterSlotsAreDrawn) {
  const char* defeat = "Prefabs/UI/Match/UIMatchDefeat";
  const char* proceed = "Prefabs/UI/Match/UIMatchContinue";
  std::vector<ui_testing::PictureNode> cases = {
      {"Prefabs/UI/Match/UIMatchVictory", "Root/MiddleGroup/ButtonContinue"},
      {proceed, "Root/UIBgNormal/ButtonClose"},
      {proceed, "Root/UIBgHard/ButtonClose"},
      {proceed, "Root/UIBgSuperHard/ButtonClose"},
      {proceed, "Root/MiddleGroup/ButtonBuy"},
      {"Prefabs/UI/Match/UIMatchQuit", "Root/BgPopupCommonMedium/ButtonClose"},
      {"Prefabs/UI/Match/UIMatchQuit", "Root/MiddleGroup/ButtonQuit"},
      {defeat, "Root/BgPopupCommonDifficulty/ButtonClose"},
      {defeat, "Root/MiddleGroup/ButtonTryAgain"},
      {defeat, "Root/MiddleGroup/LevelFailedGroup/TaskGroup/Item1/ImgRight"},
      {defeat, "Root/MiddleGroup/LevelFailedGroup/TaskGroup/Item1/ImgWrong"},
  };
  static std::vector<std::string> paths;  // the cases point into these
  if (paths.empty())
    for (const char* b : {"ButtonRocker", "ButtonBomb", "ButtonCube"})
      for (const char* part : {"", "/Icon", "/AddGroup", "/CountGroup", "/UseGroup", "/LockGroup"})
        paths.push_back(std::string("Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/") + b + part);
  for (const std::string& p : paths) cases.push_back({defeat, p.c_str()});
  ui_testing::ExpectDrawnPictures(cases);
}

// The boosters' names under their buttons stand out from the bar behind them in each difficulty's colour.
TEST(LevelScreenPicturesTest, TheBoostersNamesReadOnTheBarOfEveryDifficulty) {
  const nlohmann::json level = ui_testing::ReadAssetJson(std::string(kLevel) + ".prefab.json");
  ASSERT_FALSE(level.is_discarded());
  auto find = [](nlohmann::json node, const std::string& path) {
    for (size_t start = 0; start <= path.size() && node.is_object();) {
      const size_t end = std::min(path.find('/', start), path.size());
      nlohmann::json next;
      for (const auto& child : node.value("children", nlohmann::json::array()))
        if (child.value("name", "") == path.substr(start, end - start)) next = child;
      node = next;
      start = end + 1;
    }
    return node;
  };
  auto colour = [](const nlohmann::json& node, const char* type) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
      if (c.value("type", "") == type) {
        const std::string hex = c.value("color", "#FFFFFF");
        const auto byte = [&](int at) { return static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)); };
        return engine::Color32(byte(1), byte(3), byte(5), 255);
      }
    ADD_FAILURE() << node.value("name", "?") << " has no " << type;
    return engine::Color32();
  };
  const nlohmann::json root = level.value("root", level);
  for (const char* bg : {"UIBgNormal", "UIBgHard", "UIBgSuperHard"}) {
    const nlohmann::json bar = find(root, std::string("Root/BottomGroup/") + bg);
    ASSERT_TRUE(bar.is_object()) << bg;
    for (const char* b : {"Hammer", "Plane", "Rocket", "Shuffle"}) {
      const nlohmann::json label = find(root, std::string("Root/BottomGroup/ButtonGroup/Button") + b + "/Label");
      ASSERT_TRUE(label.is_object()) << b;
      EXPECT_GE(halvory::testing::Contrast(colour(label, "Text"), colour(bar, "Image")), 4.5) << b << "'s name on " << bg;
    }
  }
}

// The bits a cleared piece, crate or pot throws, the light ball's sparks and the bomb's blast are drawn shapes
// (chips, sparks, glows), not plain squares.
TEST(LevelScreenPicturesTest, TheBoardsEffectParticlesAreDrawnShapes) {
  EXPECT_GT(ui_testing::ExpectDrawnParticles("Prefabs/MatchEffect"), 70);
}

}  // namespace
