// The win streak's help window.
#include "ui/winstreak/UIWinStreakHelpController.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/TMWinStreak.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/triplematch/TMatchPopupBGClickHandler.h"

// Through the activity folder, where the window's asset is: the plain window opening would not find it and
// would open nothing.
void UIWinStreakHelpController::Open() { UIManager::Instance()->OpenActivityWindow(UINameConst::UIWinStreakHelp); }

void UIWinStreakHelpController::PrivateAwake() {
  rewardTipText = engine::Ref<engine::Text>(GetItem<engine::Text>("Root/MiddleGroup/RGroup/Text"));
  // The prize is read once, as the window wakes; a window without this text node skips it and
  // still gets its close handling.
  if (rewardTipText)
    rewardTipText->SetText(LocalizationManager::Instance()->GetLocalizedStringWithFormat(
        "&key.UI_lava_rules3",
        TextFormat::Format("{0:N0}", Activity::TMWinStreak::Model::Instance()->RewardCnt())));
  button_ = engine::Ref<engine::Button>(GetItem<engine::Button>("Root/ButtonClose"));
  BindEvent("Root/ButtonClose", [this] { OnClick(); });
  // Sends a tap on the background through the same OnClick as the button, so both ways of closing
  // behave alike.
  if (IsTouchBgClose) gameObject()->AddComponent<TMatchPopupBGClickHandler>()->handle = [this] { OnClick(); };
}

void UIWinStreakHelpController::OnOpenWindow(const WindowArgs& args) {
  // The base class handles the opening first, and the item bar is hidden after it.
  UIWindowController::OnOpenWindow(args);
  HideItemBar();
}

void UIWinStreakHelpController::OnClick() {
  // The animation is started before the close is requested.
  PlayAni("disappear");
  CloseWindowWithinUIMgr(true);
}

// Back closes the window just as the button does, and the result is true in every case.
bool UIWinStreakHelpController::OnBack() {
  OnClick();
  return true;
}

ENGINE_REGISTER_COMPONENT(UIWinStreakHelpController, UIWindowController);
