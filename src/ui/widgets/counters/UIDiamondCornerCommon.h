// The diamond counter a window attaches to one of its nodes: the diamonds held, kept current, and a tap that
// opens the shop.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "framework/core/EventDispatcher.h"

class UIDiamondCornerCommon : public engine::Behaviour {
 public:
  // The counter of node `t` (added when missing); "ButtonAdd" below it shows only with `show_add`.
  static UIDiamondCornerCommon* AddOn(engine::Transform* t, bool show_add);
  // Run after the shop has opened from a tap.
  std::function<void()> ClickCB;
  void OnClicked();
  void Refresh();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Framework::EventListener onDiamond_;
  bool iconSet_ = false;
};
