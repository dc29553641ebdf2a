// The diamond counter a window attaches to one of its nodes: the diamonds held, counting over one second to a
// new amount when it changes, and a tap that opens the shop.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"

class UIDiamondCornerCommon : public engine::Behaviour {
 public:
  static constexpr float DefaultDiamondChangeTime = 1.0f;

  // The counter of node `t` (added when missing), with its plus sign and tap by `show_add`.
  static UIDiamondCornerCommon* AddOn(engine::Transform* t, bool show_add);
  // Shows or hides "ButtonAdd" and lets the node's button take taps or not.
  void ShowAddBtn(bool show);
  // Without `ani` shows the diamonds held now; with it counts from the amount shown to them over
  // `change_time` seconds (one second for 0.001 or less).
  void UpdateDiamond(bool ani, float change_time);
  void OnDiamondChanged(Framework::BaseEvent& e);
  void OnBuyCoin();
  // The amount on the counter now.
  int32_t Shown() const { return m_Shown; }

  bool AutoUpdate = true;
  // Run after a tap has opened the shop.
  std::function<void()> ClickCB;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(int32_t amount);

  engine::Ref<engine::Text> m_DiamondText;
  int32_t m_DiamondCount = 0;
  bool m_DoAni = false;
  float m_TimeCount = 0;
  int32_t m_NextDiamondCount = 0;
  float m_DiamondChangeTime = DefaultDiamondChangeTime;
  int32_t m_Shown = -1;
  Framework::EventListener onDiamond_;
};
