// The reward popups of the triple-match mode: up to three won items in fixed slots, a box to open, and on
// continue the items granted and flown to the counters. The star-chest and level-chest rewards are its two
// variants with a box.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/QLBI.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "ui/UIWindow.h"

class UITMatchItemView;

struct TMatchGetRewardParam : UIWindowData {
  std::vector<TMatchItemData> itemDatas;
  bool fly = true;
  std::function<void()> closeAction;
  QLBI::ItemChangeReasonArgs itemChangeReasonArgs;
};

class UITMatchGetRewardView : public UIWindowController {
 public:
  static constexpr size_t kMaxShown = 3;
  virtual bool hasBox() const { return false; }
  // The slots "UICommonItem{n}" the first items of a list of `count` show in, in order.
  virtual std::vector<int> ShownSlots(size_t count) const;

  void ClaimOnClick();
  // Grants every item of the list, the ones beyond the three slots too, in one save commit.
  void ContinueOnClick();
  // The back key continues, so nothing won is left behind.
  bool OnBack() override;

  engine::Ref<engine::Animator> animatorRef;
  engine::Ref<engine::Button> claimButton, continueButton;
  engine::Ref<engine::GameObject> rewardRoot;
  std::shared_ptr<TMatchGetRewardParam> paramData;
  std::vector<engine::Ref<UITMatchItemView>> itemViews;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnCloseWindow(bool destroy) override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Routine RevealContinue(float seconds);
  void ReleaseHeld();
  bool continued_ = false;
  // The granted items the counters hold back until they fly.
  std::vector<TMatchItemData> held_;
};

// A reward list without a box: every item of the list in two rows of four.
class UITMatchGetCommonRewardView : public UITMatchGetRewardView {
 public:
  static constexpr size_t kSlots = 8;
  static UITMatchGetCommonRewardView* Open(std::shared_ptr<UIWindowData> data);
  std::vector<int> ShownSlots(size_t count) const override;

 protected:
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  using UITMatchGetRewardView::OnOpenWindow;
};

class UITMatchGetStarsRewardView : public UITMatchGetRewardView {
 public:
  static inline const std::string Path = "TMatch/UITMatchCommon/TMatchStarsReward";
  static UITMatchGetStarsRewardView* Open(std::shared_ptr<UIWindowData> data);
  bool hasBox() const override { return true; }
};

class UITMatchGetGradeRewardView : public UITMatchGetRewardView {
 public:
  static inline const std::string Path = "TMatch/UITMatchCommon/TMatchGradeReward";
  static UITMatchGetGradeRewardView* Open(std::shared_ptr<UIWindowData> data);
  bool hasBox() const override { return true; }
};
