// The weekly challenge's help popup: the week's countdown, the grand prize, the collect item and the bar of
// the current reward level.
#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UITMatchWeeklyChallengeHelpController : public UIWindowController {
 public:
  static UITMatchWeeklyChallengeHelpController* Open(std::shared_ptr<UIWindowData> data);
  void CloseOnClick() { CloseWindowWithinUIMgr(true); }
  bool OnBack() override {
    CloseOnClick();
    return true;
  }
  void showReward();
  void UpdateTime();
  void Update() override;

  engine::Ref<engine::GameObject> taskSlider;
  engine::Ref<engine::Text> timeText, grandText;
  engine::Ref<engine::Image> icon;
  float _tick = 0.0f;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;
};
