// One row of the triple-match pass's reward track: the title row, a level with its free and golden reward, or
// the cyclic box after the last level; it shows their claim state and runs a claim when tapped.
#pragma once
#include <array>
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
#include "monetisation/passes/TMBattlePass.h"
#include "ui/widgets/table/TableViewCell.h"

class UIBattlePassMainController;

namespace TMBattlePass {

class UIRewardCell : public TableViewCell {
 public:
  // No row and index 0: the title row; no row otherwise: the cyclic box; else a level row.
  void SetData(const Rewards* configData, int32_t idx, GoldenPassScrollStatus scrollStatus, int32_t curShowIndex);
  void SetParentView(UIBattlePassMainController* ui);
  void PlaySelectAni() { WaitToPlayAni(rootAnimator.get(), "appear"); }
  void PlayUnselectAni() { WaitToPlayAni(rootAnimator.get(), "disappear"); }
  void RegisterGuide();

  void OnClaimedButtonClicked(int32_t claimedType);
  void OnMidClicked();
  void OnCyclicGroupClicked();
  void OnCyclicClaimButtonClicked();
  void OnTitleGoldButtonClicked();
  bool IsBubbleShowDown() const;
  // The delay of a row's reached look while the window scrolls through `showIndex`..`curShowIndex`.
  static float TransitionDelay(int32_t index, int32_t showIndex, int32_t curShowIndex);
  // Shows the reward list of a box in the bubble, cloning "BG/Item" for each entry it lacks.
  static void FillRewardsBubble(engine::GameObject* bubble, const std::vector<int32_t>& ids,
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

 private:
  void RefreshCyclicBoxShow();
  void ShowState(bool animateSlider);
  void ShowSlot(int32_t slot);
  void RefreshItemShow(engine::GameObject* slotNode, const std::string& chest, int32_t itemId, int32_t cnt);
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
  engine::Ref<UIBattlePassMainController> parentView;
  Framework::EventListener buyListener;
};

}  // namespace TMBattlePass
