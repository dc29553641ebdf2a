// The weekly challenge's main popup: the week's countdown, the grand prize, the collect item, the bar of the
// current reward level and the ladder of all reward levels (the highest on top), scrolled to the current one.
#pragma once
#include <memory>

#include "engine/routines/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "triplematch/TMatchWeeklyChallengeModel.h"
#include "ui/UIWindow.h"

class UITMatchWeeklyChallengeController : public UIWindowController {
 public:
  static constexpr float kMaxScroll = 7025.9f;
  static UITMatchWeeklyChallengeController* Open(std::shared_ptr<UIWindowData> data);

  void CloseOnClick() { CloseWindowWithinUIMgr(true); }
  void HelpOnClick();
  bool OnBack() override {
    CloseOnClick();
    return true;
  }
  void Update() override;

  void InitReward();
  engine::GameObject* SelectRewardItems(int32_t i, int32_t curLevel) const;
  void InitWeeklyChallengeRewardItems(engine::GameObject* row, int32_t i, int32_t curLevel,
                                      const TMatchWeeklyChallengeModel::WeeklyChallengeReward& reward, int32_t collectItemId);
  engine::Routine MoveTo(int32_t index);
  // The ladder's offset that shows row `index` (from the top): (h + s) * index - 0.5 * (h + s), kept in 0..kMaxScroll.
  static float ScrollOffset(int32_t index, float rowHeight, float spacing);
  void UpdateTime();

  engine::Ref<engine::Text> grandText, timeText;
  engine::Ref<engine::GameObject> taskSlider, content, rewardItems1, rewardItems2;
  engine::Ref<engine::Image> icon;
  float _tick = 0.0f;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;
};
