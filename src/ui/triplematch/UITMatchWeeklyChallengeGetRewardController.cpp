// The weekly challenge's reward popup.
#include "ui/triplematch/UITMatchWeeklyChallengeGetRewardController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "framework/core/UINameConst.h"
#include "ui/UIManager.h"
#include "ui/effects/FlyEffectManager.h"

namespace {
// Shows one reward and then hands control back through the finish callback. OnOpenWindow fills the
// cell and flies it in from src; the button and the back key both lead to CliamOnClick, which
// starts the Cliam coroutine once. Cliam plays the swap to the next reward if there is one, closes
// the window and calls finish last. The caller's data travels in derivedParam, shared by opening
// and closing.
constexpr float kBig = 1.81f;
}

UITMatchWeeklyChallengeGetRewardController* UITMatchWeeklyChallengeGetRewardController::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchWeeklyChallengeGetRewardController>(
      UINameConst::UITMComWeeklyChallegeReward, std::move(data), UIWindowType::PopupTip, UIWindowLayer::Tips);
}

void UITMatchWeeklyChallengeGetRewardController::PrivateAwake() {
  animator = gameObject()->GetComponent<engine::Animator>();
  root = engine::Ref<engine::GameObject>(FindObj("Root/RewardGroup/Root"));
  rewardItem = engine::Ref<engine::GameObject>(FindObj("Root/RewardGroup/Root/RewardItem"));
  if (auto* go = FindObj("Root/ContinueButton")) continueButton = go->GetComponent<engine::Button>();
  BindEvent(continueButton.get(), [this] { CliamOnClick(); });
}

void UITMatchWeeklyChallengeGetRewardController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  derivedParam = std::dynamic_pointer_cast<UITMatchWeeklyChallengeGetRewardControllerData>(data);
  // Missing data, or data of another type, becomes an empty parameter, so the code below needs no
  // null checks. Its claim and finish are empty and Cliam tests both before calling.
  if (!derivedParam) derivedParam = std::make_shared<UITMatchWeeklyChallengeGetRewardControllerData>();
  claiming_ = false;
  if (rewardItem) {
    rewardView = rewardItem->GetComponent<UITMatchWeeklyChallengeItem>();
    if (!rewardView) rewardView = rewardItem->AddComponent<UITMatchWeeklyChallengeItem>();
    rewardView->Refresh(derivedParam->curItem);
    // Flies from the caller's spot to the popup's centre, ending with 1 and kBig; the return
    // flight in Cliam passes them swapped.
    FlyEffectManager::Instance()->Fly(derivedParam->src.get(), root ? root->transform() : nullptr,
                                      rewardView->gameObject(), nullptr, nullptr, nullptr, 1, 0.5f, 0, false, 1.0f, kBig);
    // Follows Refresh, which resets the cell's parts, and also turns on countLess, which the
    // cell's own buff display leaves alone.
    if (derivedParam->curItem.buffData) WeeklyChallengeViews::ShowItemBuffStyle(*rewardView, derivedParam->curItem.buffData->id);
  }
  FadeBackground(172.0f / 255.0f);
  if (animator) animator->Play("appear");
  if (continueButton) continueButton->SetInteractable(true);
  HideItemBar();
}

void UITMatchWeeklyChallengeGetRewardController::FadeBackground(float alpha) {
  auto bg = gameObject()->GetComponent<engine::Image>();
  if (bg) engine::tween::DOColor(bg.get(), engine::Color(0, 0, 0, alpha), 0.1f);
}

void UITMatchWeeklyChallengeGetRewardController::CliamOnClick() {
  // A second click or back key during the animation is ignored; otherwise finish would run twice
  // and advance the caller's sequence twice.
  if (claiming_) return;
  claiming_ = true;
  StartCoroutine(Cliam());
}

bool UITMatchWeeklyChallengeGetRewardController::OnBack() {
  CliamOnClick();
  return true;
}

engine::Routine UITMatchWeeklyChallengeGetRewardController::Cliam() {
  if (continueButton) continueButton->SetInteractable(false);
  // The coroutine keeps its own reference, because param is still needed for finish after the
  // window has been closed.
  auto param = derivedParam;
  if (param->claim) param->claim();
  // The swap takes 0.2 + 0.5 + 0.5 = 1.2 seconds. Without a next reward the popup closes straight
  // away.
  if (param->nextItem && rewardView && rewardItem) {
    engine::tween::DOScale(rewardItem->transform(), 0.0f, 0.2f);
    co_await engine::WaitForSeconds{0.2f};
    // Changed while the cell is scaled to zero, so the switch of content is not seen.
    rewardView->Refresh(*param->nextItem);
    if (param->nextItem->buffData) WeeklyChallengeViews::ShowItemBuffStyle(*rewardView, param->nextItem->buffData->id);
    engine::tween::DOScale(rewardItem->transform(), kBig, 0.2f);
    if (animator) animator->Play("switch");
    // Covers the 0.2 s growth and leaves the new reward standing for a moment before it flies off.
    co_await engine::WaitForSeconds{0.5f};
    FadeBackground(0.0f);
    FlyEffectManager::Instance()->Fly(root ? root->transform() : nullptr, param->src.get(), rewardView->gameObject(),
                                      nullptr, nullptr, nullptr, 1, 0.5f, 0, false, kBig, 1.0f);
    co_await engine::WaitForSeconds{0.5f};
  }
  // Closed before the hand-over, so a next reward popup opens as a window of its own.
  CloseWindowWithinUIMgr(true);
  if (param->finish) param->finish();
}

ENGINE_REGISTER_COMPONENT(UITMatchWeeklyChallengeGetRewardController, UIWindow);
