// The level's booster buttons, the buttons shown while one is in use and the settings button show drawn
// pictures of what they are, not filled squares.
#include <gtest/gtest.h>

#include "../AtlasPictureTesting.h"

TEST(LevelBoosterButtonsTest, EachButtonsIconIsADrawnPicture) {
  const char* const level = "Prefabs/UI/Match/UIMatchGameMain";
  ui_testing::ExpectDrawnPictures({
      {level, "Root/BottomGroup/ButtonGroup/ButtonHammer/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonPlane/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonRocket/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonShuffle/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonHammer/LockIcon/Lock"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonPlane/LockIcon/Lock"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonRocket/LockIcon/Lock"},
      {level, "Root/BottomGroup/ButtonGroup/ButtonShuffle/LockIcon/Lock"},
      {level, "Root/UsePropsGroup/ButtonGroup/ButtonHammer/Iocn"},
      {level, "Root/UsePropsGroup/ButtonGroup/ButtonPlane/Iocn"},
      {level, "Root/UsePropsGroup/ButtonGroup/ButtonRocket/Iocn"},
      {level, "Root/UsePropsGroup/ButtonGroup/ButtonShuffle/Iocn"},
      {level, "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconNormal"},
      {level, "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconHard"},
      {level, "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconSuperHard"},
  });
}
