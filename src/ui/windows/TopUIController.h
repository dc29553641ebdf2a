// The top currency strip: coin and diamond counts that follow the wallet's change events.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"

// Declares the strip's parts, its two event handlers and a shared reference through which other
// code can reach the live strip.
class TopUIController : public engine::Behaviour {
 public:
  // Set in Awake and emptied in OnDestroy, so it must be checked before use.
  static inline engine::Ref<TopUIController> InsUi;

  void SetCoinUIActive(bool active);
  void OnDiamondButtonClick();
  void OnClickHelp() {}
  void RefreshDiamondNumChanged(Framework::BaseEvent& evt);
  void RefreshCoinNumChanged(Framework::BaseEvent& evt);

  engine::Ref<engine::Image> CoinImage;
  engine::Ref<engine::Text> CoinText;
  engine::Ref<engine::Button> _coinButton;
  engine::Ref<engine::Text> DiamondText;
  engine::Ref<engine::Button> DiamondButton;
  engine::Ref<engine::Animator> AnimatorCoin;
  engine::Ref<engine::Animator> AnimatorDiamond;
  engine::Ref<engine::Image> DiamondIcon;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Both listeners are members because the very ones that were added must be passed again for
  // removal.
  Framework::EventListener onDiamond_;
  Framework::EventListener onCoin_;
};
