// The difficulty material of a localised text.
#include "services/CommonUtilsDifficultyText.h"

#include <algorithm>

#include "services/LocalizeTextMeshProUGUI.h"

namespace CommonUtils {

void TMatchRefreshTextByDifficulty(LocalizeTextMeshProUGUI* text, TMatchDifficulty difficulty) {
  if (!text) return;
  const int index = std::clamp(static_cast<int>(difficulty), 1, 3) - 1;
  text->m_Matrial = TMatchTextEndNameByDifficulty[static_cast<size_t>(index)];
  text->SetFont();
}

}  // namespace CommonUtils
