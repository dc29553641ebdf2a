// The difficulty skin of a triple-match window's localised text: the material named for the difficulty.
#pragma once
#include "config/CommonUtilsReward.h"

class LocalizeTextMeshProUGUI;

namespace CommonUtils {

// Nothing without a text; otherwise its material name becomes the difficulty's entry of
// TMatchTextEndNameByDifficulty and its font and material are applied again.
void TMatchRefreshTextByDifficulty(LocalizeTextMeshProUGUI* text, TMatchDifficulty difficulty);

}  // namespace CommonUtils
