// The difficulty look of a triple-match window: its difficulty images and its title's material.
#pragma once
#include <string>

#include "config/CommonUtilsReward.h"

class UIWindow;

namespace TMatchDifficultyLook {

// Every "_ReplaceDiff" image of the window, then the localised title at `titlePath` (nothing without one).
void Show(UIWindow& window, TMatchDifficulty difficulty, const std::string& titlePath = "Root/BGGroup/Title");

}  // namespace TMatchDifficultyLook
