// The weekly challenge's help popup.
#include "ui/triplematch/UITMatchWeeklyChallengeHelpController.h"

#include "config/CommonUtilsReward.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "framework/core/UINameConst.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UITMatchWeeklyChallengeItem.h"
#include "ui/triplematch/UITMatchWeeklyChallengeProgress.h"
#include "ui/widgets/helpers/NodeViews.h"

// Shows the current week's figures once on opening and then keeps just the countdown moving.
// PrivateAwake finds the nodes, OnOpenWindow fills them from the model, and Update rewrites the
// time. The item bar hidden on opening is given back in OnDestroy, so the two belong together. The
// data passed to Open is not used.
UITMatchWeeklyChallengeHelpController* UITMatchWeeklyChallengeHelpController::Open(std::shared_ptr<UIWindowData>) {
  return UIManager::Instance()->OpenWindowWithType<UITMatchWeeklyChallengeHelpController>(
      UINameConst::UITMWeekChallengeHelp, nullptr, UIWindowType::PopupTip, UIWindowLayer::Tips);
}

void UITMatchWeeklyChallengeHelpController::PrivateAwake() {
  auto* go = gameObject();
  taskSlider = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Root/MiddleGruop/TaskSlider"));
  timeText = NodeViews::ComponentAt<engine::Text>(go, "Root/MiddleGruop/TimeGruop/TimeText");
  grandText = NodeViews::ComponentAt<engine::Text>(go, "Root/TagGroup/CoinGroup/NumberText");
  icon = NodeViews::ComponentAt<engine::Image>(go, "Root/MiddleGruop/Icon");
  // Both buttons do the same as the back key: they close the popup.
  BindEvent("Root/CloseButton", [this] { CloseOnClick(); });
  BindEvent("Root/ContinueButton", [this] { CloseOnClick(); });
}

void UITMatchWeeklyChallengeHelpController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  showReward();
  UpdateTime();
  HideItemBar();
}

void UITMatchWeeklyChallengeHelpController::showReward() {
  auto& model = WeeklyChallengeSystem::Instance()->Model();
  auto rewards = model.GetCurWeekRewards();
  const auto* grand = TMatchWeeklyChallengeModel::GrandPrize(rewards);
  // A week without a grand prize clears the text, so no number from the prefab stays visible.
  if (grandText) grandText->SetText(grand ? std::to_string(grand->RewardCnt) : std::string());
  if (taskSlider) {
    // Reuses the bar component if the node has one, so reopening does not stack a second one on
    // it.
    if (auto bar = taskSlider->GetComponent<UITMatchWeeklyChallengeProgress>()) bar->Refresh();
    else taskSlider->AddComponent<UITMatchWeeklyChallengeProgress>();
  }
  // With no current week the icon keeps the sprite it has.
  if (const auto* week = model.GetCurWeeklyChallengeCfg(); week && icon)
    icon->SetSprite(CommonUtils::GetItemSprite(week->CollectItemId));
}

void UITMatchWeeklyChallengeHelpController::UpdateTime() {
  if (timeText) timeText->SetText(WeeklyChallengeSystem::Instance()->Model().GetCurWeekLeftTimeString());
}

void UITMatchWeeklyChallengeHelpController::Update() {
  _tick += engine::Time::deltaTime();
  if (_tick <= 1.0f) return;
  // Restarts from zero, which makes the refresh come slightly more than a second apart.
  _tick = 0.0f;
  UpdateTime();
}

void UITMatchWeeklyChallengeHelpController::OnDestroy() { WeeklyChallengeViews::RestoreItemBar(this); }

ENGINE_REGISTER_COMPONENT(UITMatchWeeklyChallengeHelpController, UIWindowController);
