// The win streak help window.
#include "ui/match3/UIWinChallengeController.h"

#include <string>

#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"

// Marks the streak steps when the window opens and, on either button, closes it and opens the
// level start from the close callback.
void UIWinChallengeController::PrivateAwake() {
  BindEvent("Root/BgPopupCommonBig/ButtonClose", [this] { OnCloseClicked(); }, false);
  BindEvent("Root/MiddleGroup/ButtonPlay", [this] { OnCloseClicked(); }, false);
}

void UIWinChallengeController::OnOpenWindow(const WindowArgs&) {
  const int32_t level = InGameLevelSubSystem::Instance()->GetCurWinChallengeLevel();
  // Item i is marked from streak level i upwards: level 2 marks items 1 and 2, level 0 marks none.
  // An item missing from the prefab is skipped.
  for (int32_t i = 1; i <= 3; ++i)
    if (auto* mark = FindObj("Root/MiddleGroup/HatGroup/Item" + std::to_string(i) + "/FinishGroup"))
      mark->SetActive(level > i - 1);
}

void UIWinChallengeController::OnCloseClicked() {
  CloseWindowWithinUIMgr(true, [] {
    if (!UIManager::Instance()->OpenWindow(UINameConst::GameBegin))
      QuenlowSDK::DebugUtil::LogWarning("UIWinChallenge: the level start window could not open");
  });
}

ENGINE_REGISTER_COMPONENT(UIWinChallengeController, UIWindow);
