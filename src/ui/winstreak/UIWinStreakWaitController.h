// The door to a win-streak challenge: the prize pool with either the start button and the turn's time left,
// or, while no start is possible, the time until the next start (or the finished term).
#pragma once
#include <memory>

#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UIWinStreakWaitController : public UIWindowController {
 public:
  static void Open();
  // The lobby's pop-up queue waits on the window its win-streak task opened; the last window of that visit
  // to close lets it go on.
  static void HoldLobbyTask();
  static void ReleaseLobbyTask();

  void RefreshUI();
  void UpdateTime();
  void OnClickedContinueButton();
  void OnCloseClicked();
  bool OnBack() override;
  void Update() override;
  bool canStart = false;
  bool isStart = false;
  bool canStartInCurrentTurn = false;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Ref<engine::GameObject> beginGroup, failedGroup;
  engine::Ref<engine::Text> beginTimerText, failedTimerText, beginPrizeText, failedPrizeText, failDescText;
  float tick = 0.0f;
  bool startedNow = false;
};
