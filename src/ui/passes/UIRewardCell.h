// One row of a points pass's reward track: the title row, a level with its free and golden reward, or the
// cyclic box after the last level; it shows their claim state and runs a claim when tapped. The template holds
// what the two passes share; each pass's cell draws, grants and boxes its own kind of reward.
#pragma once
#include <array>
#include <functional>
#include <utility>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "ui/passes/PassViews.h"
#include "ui/widgets/table/TableViewCell.h"

template <class Pass>
class UIPassMainWindow;

template <class Pass>
class UIPassRewardCell : public TableViewCell {
 public:
  using Model = typename Pass::Model;
  using Rewards = BattlePass::Rewards;
  using CyclicRewards = BattlePass::CyclicRewards;

  // No row and index 0: the title row; no row otherwise: the cyclic box; else a level row.
  void SetData(const Rewards* configData, int32_t idx, GoldenPassScrollStatus scrollStatus, int32_t curShowIndex);
  void SetParentView(UIPassMainWindow<Pass>* ui);
  void PlaySelectAni() { WaitToPlayAni(rootAnimator.get(), "appear"); }
  void PlayUnselectAni() { WaitToPlayAni(rootAnimator.get(), "disappear"); }
  virtual void RegisterGuide() {}

  void OnClaimedButtonClicked(int32_t claimedType);
  void OnMidClicked();
  void OnCyclicGroupClicked();
  void OnCyclicClaimButtonClicked();
  void OnTitleGoldButtonClicked();
  bool IsBubbleShowDown() const;
  // The delay of a row's reached look while the window scrolls through `showIndex`..`curShowIndex`.
  static float TransitionDelay(int32_t index, int32_t showIndex, int32_t curShowIndex);
  // Shows the reward list of a box in the bubble, cloning "BG/Item" for each entry it lacks.
  void FillRewardsBubble(engine::GameObject* bubble, const std::vector<int32_t>& ids,
                         const std::vector<int32_t>& counts);

  std::array<GoldenPassRewardStatus, 2> rewardStatusList{GoldenPassRewardStatus::Lock, GoldenPassRewardStatus::Lock};
  std::optional<Rewards> config;
  int32_t index = 0, showIndex = 0;
  bool canClaimCyclic = false, isTitle = false, isLast = false;

  engine::Ref<engine::Animator> rootAnimator, freeAnimator, payAnimator;
  engine::Ref<engine::Slider> sliderPro;
  engine::Ref<engine::GameObject> starIcon, levelReachGroup, levelUnReachGroup, freeIcon, payIcon, payLock;
  engine::Ref<engine::Text> levelText, levelText2;
  engine::Ref<engine::GameObject> levelTextBubbleUp, levelTextBubbleDown, freeTextBubbleUp, freeTextBubbleDown,
      freeRewardBubbleUp, freeRewardBubbleDown, payTextBubbleUp, payTextBubbleDown, payRewardBubbleUp,
      payRewardBubbleDown;
  engine::Ref<engine::Button> freeClaimButton, payClaimButton, levelMiddleButton, titleGoldButton;
  engine::Ref<engine::GameObject> cyclicLock, cyclicGroup, cyclicTextBubble, cyclicClaimButton;

 protected:
  void Awake() override;
  void OnDestroy() override;

  // ---- what each pass does its own way ----
  // The free and golden slots' pictures and counts.
  virtual void DrawRewards(const Rewards& row) = 0;
  // One entry of a box's bubble list.
  virtual void DrawBubbleItem(engine::GameObject* item, int32_t id, int32_t cnt) = 0;
  // The reward id and count of a single reward or of a box's entry i.
  virtual std::pair<int32_t, int32_t> Reward(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
                                             size_t i) const = 0;
  // Opens the box reward window with the entries; `close` records the claim when the box is settled.
  virtual void OpenBox(const std::vector<std::pair<int32_t, int32_t>>& items, int32_t boxType, bool loop,
                       const std::string& data1, const std::string& data2, const std::string& data3,
                       std::function<void()> close) = 0;
  // The icon node of a slot, from where the claimed reward flies.
  virtual engine::GameObject* FlyFrom(int32_t claimedType) const = 0;
  // Where the fly item is built, and the size its icon takes: the slot's icon by default.
  virtual engine::Transform* FlyParent(int32_t claimedType) const;
  virtual void OnGuideTap(int32_t /*claimedType*/) {}

 private:
  void RefreshCyclicBoxShow();
  void ShowState(bool animateSlider);
  void ShowSlot(int32_t slot);
  void ShowMarks(engine::GameObject* slot, GoldenPassRewardStatus status);
  void ShowBubble(engine::GameObject* target, const std::string& term);
  void ShowRewardsBubble(int32_t claimedType);
  void ClaimSingle(int32_t claimedType);
  void ShowOpenBox(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts, int32_t claimedType,
                   int32_t boxType);
  void Shake(engine::GameObject* lock);
  void WaitToPlayAni(engine::Animator* animator, std::string aniName);
  engine::Routine PlayLater(engine::Ref<engine::Animator> animator, std::string aniName);
  void OnBuySuccess();

  engine::TweenPtr transitionTween, sliderTween;
  engine::Ref<UIPassMainWindow<Pass>> parentView;
  Framework::EventListener buyListener;
};

namespace TMBattlePass {

class UIRewardCell : public UIPassRewardCell<TMPassView> {
 public:
  void RegisterGuide() override;

 protected:
  void DrawRewards(const Rewards& row) override;
  void DrawBubbleItem(engine::GameObject* item, int32_t id, int32_t cnt) override;
  std::pair<int32_t, int32_t> Reward(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
                                     size_t i) const override;
  void OpenBox(const std::vector<std::pair<int32_t, int32_t>>& items, int32_t boxType, bool loop,
               const std::string& data1, const std::string& data2, const std::string& data3,
               std::function<void()> close) override;
  engine::GameObject* FlyFrom(int32_t claimedType) const override { return (claimedType == 0 ? freeIcon : payIcon).get(); }
  void OnGuideTap(int32_t claimedType) override;

 private:
  void RefreshItemShow(engine::GameObject* slotNode, const std::string& chest, int32_t itemId, int32_t cnt);
};

}  // namespace TMBattlePass
