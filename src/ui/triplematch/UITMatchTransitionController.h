// The cover of the triple-match mode's scene switches: it appears, runs the caller's switch once the screen is
// covered, waits for the entered state to ask it to hide, disappears and closes; touches are off meanwhile.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/UIWindow.h"

enum class TMatchTransitionStatus : int32_t { Showing = 0, Loading = 1, Hiding = 2 };

struct UITMatchLoadingTransitionData : UIWindowData {
  std::function<void()> OnFinishCallback;  // run when the screen is covered
};

class UITMatchTransitionController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UITMatchTransition/TMatchLoadingTransition";
  static constexpr const char* kAppear = "LoadingTransition_Appear";
  static constexpr const char* kDisappear = "LoadingTransition_Disappear";
  static constexpr float kMaxHoldSeconds = 10.0f;

  // Without a window to show (no window root or asset), the switch runs at once so the flow goes on.
  static UITMatchTransitionController* Open(std::function<void()> OnFinishCallback);
  // Asks the open cover to hide once the switch has started; nothing when none is open.
  static void Hide(std::function<void()> onAnimationFinished);
  static UITMatchTransitionController* Get();

  // The cover stays until it hides: the back key does nothing under it.
  bool OnBack() override { return true; }
  void Update() override;

  TMatchTransitionStatus m_status = TMatchTransitionStatus::Showing;
  bool m_readyToHide = false;
  std::function<void()> m_finishCallback;
  std::shared_ptr<UITMatchLoadingTransitionData> m_data;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Routine Covered(float seconds);
  engine::Routine Hidden(float seconds);
  bool touchOff_ = false;
  float loadingSince_ = 0.0f;
};
