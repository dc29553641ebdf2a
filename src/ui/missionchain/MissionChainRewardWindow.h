// What the mission chain's reward windows share: the widget copy over the home widget, the root lifts and the
// delayed close.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIWindow.h"

class CommonMessageReceiver;

class MissionChainRewardWindow : public UIWindow {
 public:
  static inline const std::string kWidget = "Root/TopGroup/MainUIMissionChainItem";
  static inline const std::string kWidgetSlider = kWidget + "/Slider";

  // ((height / width) / r − 1) × 960, r being 4:3 on screens at most 1.7 long and 16:9 otherwise.
  static float TallScreenLift();
  // Moves "Root" up by `total` over `duration`, never past it.
  engine::Routine _DoCover(float total, float duration);
  // The tall-screen lift, over 0.5 s.
  void OnUp();
  // Takes back the notch alignment over m_TotalRTime when the notch is more than 1 unit.
  void OnRecoverNotch();
  engine::RectTransform* RootRT() const { return m_RootRT.get(); }
  bool Clicked() const { return m_Clicked; }

 protected:
  void KeepRoot();
  void AlignRoot();
  CommonMessageReceiver* Receiver();
  // Closes and destroys the window after `seconds`, on the app-wide runner.
  void WaitClose(float seconds);
  engine::GameObject* WidgetSlider();
  // Binds "Root/TapButton" straight to `onTap`: a tap while locked gives no click sound or pulse either.
  void BindTap(std::function<void()> onTap);
  // What a taken tap gives: the buttons' click sound and one pulse.
  void TapFeedback();
  // The tap unlocks once the opening clip has played.
  void OnAppearAnimFinished() override { m_Clicked = false; }

  engine::Ref<engine::RectTransform> m_RootRT;
  float m_TotalRTime = 0.2f;
  bool m_Clicked = true;
};
