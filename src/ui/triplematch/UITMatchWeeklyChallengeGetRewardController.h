// The weekly challenge's reward popup: the reward of a completed level flies in from the bar; "continue"
// swaps in the next level's reward and flies it back to the bar, then hands over to the entrance. The reward
// is granted before the popup opens; the popup only shows it.
#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "ui/UIWindow.h"
#include "ui/triplematch/UITMatchWeeklyChallengeItem.h"

struct UITMatchWeeklyChallengeGetRewardControllerData : UIWindowData {
  UITMatchWeeklyChallengeItemData curItem;
  std::optional<UITMatchWeeklyChallengeItemData> nextItem;
  engine::Ref<engine::Transform> src;  // where the reward flies from and back to
  std::function<void()> claim;
  std::function<void()> finish;
};

class UITMatchWeeklyChallengeGetRewardController : public UIWindow {
 public:
  static UITMatchWeeklyChallengeGetRewardController* Open(std::shared_ptr<UIWindowData> data);

  void CliamOnClick();
  // The back key continues, so the sequence behind the popup goes on.
  bool OnBack() override;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> root, rewardItem;
  engine::Ref<engine::Button> continueButton;
  std::shared_ptr<UITMatchWeeklyChallengeGetRewardControllerData> derivedParam;
  engine::Ref<UITMatchWeeklyChallengeItem> rewardView;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  using UIWindow::OnOpenWindow;

 private:
  engine::Routine Cliam();
  void FadeBackground(float alpha);
  bool claiming_ = false;
};
