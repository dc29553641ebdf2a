// The home-mode pass's reward views: the item view of one bonus reward, the reward view that grants bonus rows
// as player resources, and the box reward window built on it with the pass's slot table.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "config/tables/MainDataRows.h"
#include "economy/BattlePassSubSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

struct HVBattlePassWindowData : UIWindowData {
  std::shared_ptr<HVBattlePass::HVBattlePassRewardViewParam> param;
};

class UIHVItemView : public engine::Behaviour {
 public:
  virtual void BindParts();
  virtual void Refresh(const HVBattlePass::HVItemViewParam& param);
  void Fly() {}

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> infiniteTag;
  HVBattlePass::HVItemData ItemData;
  const Quenlow::MainBonusDataJson* bonus = nullptr;
  HVBattlePassItemConfig hvItemConfig;

 protected:
  void Awake() override { BindParts(); }
};

class UIHVGetRewardView : public UIWindow {
 public:
  void ClaimOnClick();
  void ContinueOnClick();
  // Grants the rewards and runs the close action (the claim's record) in one save commit, once.
  void Settle();
  bool OnBack() override;

  engine::Ref<engine::Animator> animatorRef;
  engine::Ref<engine::Button> claimButton, continueButton;
  engine::Ref<engine::GameObject> rewardRoot;
  std::shared_ptr<HVBattlePass::HVGetRewardParam> paramData;
  std::vector<engine::Ref<UIHVItemView>> itemViews;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnCloseWindow(bool destroy) override;
  using UIWindow::OnOpenWindow;

 private:
  bool settled_ = false;
};

class UIHVBattlePassRewardController : public UIHVGetRewardView {
 public:
  static inline const std::string Path = "HVBattlePass/Prefabs/UIHVBattlePassReward";
  static UIHVBattlePassRewardController* Open(std::shared_ptr<HVBattlePass::HVBattlePassRewardViewParam> param);

  engine::Ref<engine::Image> gradeImage, gradeOnImage, gradeOffImage, gradeMaskImage;

 protected:
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  using UIHVGetRewardView::OnOpenWindow;
};
