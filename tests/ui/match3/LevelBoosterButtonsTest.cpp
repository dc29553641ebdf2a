// The level's booster buttons, the buttons shown while one is in use, the settings button and the defeat
// window's boosters and goal marks show drawn pictures of what they are, not filled squares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../AtlasPictureTesting.h"

TEST(LevelBoosterButtonsTest, EachButtonsIconIsADrawnPicture) {
  const char* const level = "Prefabs/UI/Match/UIMatchGameMain";
  ui_testing::ExpectDrawnPictures({
      {level, "Root/BottomGroup/ButtonGroup/ButtonHammer/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonPlane/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonRocket/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonShuffle/Iocn"},
      {level, "Root/UsePropsGroup/ButtonGroup/ButtonHammer/Iocn"},
      {level, "Root/UsePropsGroup/ButtonGroup/ButtonPlane/Iocn"},
      {level, "Root/UsePropsGroup/ButtonGroup/ButtonRocket/Iocn"},
      {level, "Root/UsePropsGroup/ButtonGroup/ButtonShuffle/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconNormal"},
      {level, "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconHard"},
      {level, "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconSuperHard"},
  });
}

// The defeat window offers the same boosters as the level start, and marks each goal reached or missed.
TEST(LevelBoosterButtonsTest, TheDefeatWindowsBoostersAndGoalMarksAreDrawnPictures) {
  const char* const defeat = "Prefabs/UI/Match/UIMatchDefeat";
  const std::string buttons = "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/";
  const std::string goals = "Root/MiddleGroup/LevelFailedGroup/TaskGroup/Item";
  std::vector<std::string> paths;
  for (const char* button : {"ButtonRocker", "ButtonBomb", "ButtonCube"})
    for (const char* part : {"/Icon", "/LockGroup"}) paths.push_back(buttons + button + part);
  for (int item = 1; item <= 4; ++item)
    for (const char* mark : {"/ImgRight", "/ImgWrong"}) paths.push_back(goals + std::to_string(item) + mark);
  std::vector<ui_testing::PictureNode> cases;
  for (const auto& path : paths) cases.push_back({defeat, path.c_str()});
  ui_testing::ExpectDrawnPictures(cases);
}
