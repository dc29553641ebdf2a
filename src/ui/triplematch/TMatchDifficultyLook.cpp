// The difficulty images and title of a triple-match window.
#include "ui/triplematch/TMatchDifficultyLook.h"

#include "services/CommonUtilsDifficultyText.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "ui/UIWindow.h"

namespace TMatchDifficultyLook {

// Hands the difficulty to two shared refreshers, first the window's object for its images, then
// the title's localised text component, and keeps no state, so a later call applies both again.
void Show(UIWindow& window, TMatchDifficulty difficulty, const std::string& titlePath) {
  CommonUtils::TMatchRefreshImageByDifficulty(window.gameObject(), difficulty);
  if (engine::GameObject* title = window.FindObj(titlePath))
    CommonUtils::TMatchRefreshTextByDifficulty(title->GetComponent<LocalizeTextMeshProUGUI>().get(), difficulty);
}

}  // namespace TMatchDifficultyLook
