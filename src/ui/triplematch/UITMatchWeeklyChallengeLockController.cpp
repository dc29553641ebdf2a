// The weekly challenge's lock popup.
#include "ui/triplematch/UITMatchWeeklyChallengeLockController.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/UINameConst.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchWeeklyChallengeModel.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UITMatchWeeklyChallengeItem.h"
#include "ui/widgets/helpers/NodeViews.h"

// Shows the lock popup for one week of the challenge. Open hands the data to the window manager,
// OnOpenWindow unpacks it, and InitData fills the texts bound in PrivateAwake. InitData also hides
// the item bar, and OnDestroy puts that right when the window goes. Both buttons and the back key
// close it the same way.
UITMatchWeeklyChallengeLockController* UITMatchWeeklyChallengeLockController::Open(
    std::shared_ptr<UITMatchWeeklyChallengeData> data) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchWeeklyChallengeLockController>(
      UINameConst::UITMWeekChallengeLock, std::move(data), UIWindowType::PopupTip, UIWindowLayer::Tips);
}

void UITMatchWeeklyChallengeLockController::PrivateAwake() {
  unlockText = NodeViews::ComponentAt<engine::Text>(gameObject(), "Root/MiddleGruop/TipsText");
  numberText = NodeViews::ComponentAt<engine::Text>(gameObject(), "Root/MiddleGruop/TagGroup/CoinGroup/NumberText");
  BindEvent("Root/CloseButton", [this] { CloseOnClick(); });
  BindEvent("Root/ContinueButton", [this] { CloseOnClick(); });
}

void UITMatchWeeklyChallengeLockController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  auto lock = std::dynamic_pointer_cast<UITMatchWeeklyChallengeData>(data);
  // Data that is missing or of another type falls back to defaults: week id 0, with the unlock
  // text shown.
  InitData(lock ? *lock : UITMatchWeeklyChallengeData{});
}

void UITMatchWeeklyChallengeLockController::InitData(const UITMatchWeeklyChallengeData& data) {
  auto rewards = TMatchWeeklyChallengeModel::GetWeeklyChallengeRewards(data.expectWeekId);
  // GrandPrize gives a pointer, so the list it was given stays a named local until the count is
  // written.
  const auto* grand = TMatchWeeklyChallengeModel::GrandPrize(rewards);
  if (unlockText) {
    unlockText->SetText(LocalizationManager::Instance()->GetLocalizedStringWithFormat(
        "UI_weekchallenge_2", std::to_string(TMatchWeeklyChallengeModel::WeeklyChallengeUnlcok())));
    unlockText->gameObject()->SetActive(!data.disableUnlockText);
  }
  // A week without a grand prize leaves the number blank.
  if (numberText) numberText->SetText(grand ? std::to_string(grand->RewardCnt) : std::string());
  HideItemBar();
}

void UITMatchWeeklyChallengeLockController::OnDestroy() { WeeklyChallengeViews::RestoreItemBar(this); }

ENGINE_REGISTER_COMPONENT(UITMatchWeeklyChallengeLockController, UIWindowController);
