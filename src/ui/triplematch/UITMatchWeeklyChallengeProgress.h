// The weekly challenge's bar of the current reward level: the collect item's icon (with the buff badge and
// its time while the buff runs), the count towards the level's target and the level's reward.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/triplematch/UITMatchWeeklyChallengeItem.h"

class UITMatchWeeklyChallengeProgress : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;

  void Refresh();
  void RefreshHasBuff();
  void SetLevelProgress();
  // The cell data of the current level's reward; none outside a running level.
  std::optional<UITMatchWeeklyChallengeItemData> CreateViewParam() const;
  void ShowItemBuffStyle(int32_t buffItemId);
  void UpdateTime();
  void SetColor(bool gray);

  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Image> background, fill, targetIcon;
  engine::Ref<engine::Text> planText, targetIconBuffTime;
  engine::Ref<engine::GameObject> targetIconGroup, rewardGroup;
  engine::Ref<UITMatchWeeklyChallengeItem> rewardView;
  engine::Color grayColor{0.5f, 0.5f, 0.5f, 1.0f};
  bool hasBuff = false;
  float _tick = 0.0f;

 private:
  void Bind();
  bool bound_ = false;
};
