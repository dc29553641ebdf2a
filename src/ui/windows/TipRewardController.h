// The reward tip: a bubble beside a tapped element listing up to five rewards; any touch outside closes it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "ui/UIWindow.h"

class TipRewardController : public UIWindow, public engine::IPointerDownHandler {
 public:
  static inline const std::string AssetPath = "TimeLimitPass/TipReward";
  static constexpr size_t kMaxShown = 5;

  // Item id -> count in the order given.
  void ShowTipMsg(const std::vector<std::pair<int32_t, int32_t>>& map, engine::Transform* anchor, float offsetX,
                  float offsetY);
  // "id,count#id,count"; a malformed text is refused with one line and shows nothing.
  void ShowTipMsg(const std::string& rewardString, engine::Transform* anchor);
  void AddReward(const std::string&, const std::string&, const std::string&) {}
  void OnPointerDown(engine::PointerEventData& eventData) override;
  // Without an event (the engine's missing pointer) the tip closes as for a touch outside.
  void OnPointerDown(engine::PointerEventData* eventData);

  engine::Ref<engine::Transform> TextBack;
  engine::Ref<engine::Transform> Back;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
};
