// The win streak's success window: the player's share of the prize (granted by the model at the win), the
// robots that won too, and the collect button that flies the coins to the counter and closes the main window.
#pragma once
#include <cstdint>

#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"
#include "ui/winstreak/UIHead.h"

class UIWinStreakSuccessController : public UIWindowController {
 public:
  static void Open();
  void OnCloseClicked();
  bool OnBack() override;
  int32_t winPrize = 0;
  int32_t robotCount = 0;
  bool Collectable() const { return buttonClose && buttonClose->interactable(); }
  int32_t ShownRobotHeads() const;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Routine InitCloseBtn();
  engine::Routine Collect();
  void AddOneRobot(int32_t index);

  engine::Ref<engine::Button> buttonClose;
  engine::Ref<engine::GameObject> coinImage, robotHeadGroup;
  engine::Ref<Activity::TMWinStreak::UIRobot> robotHead;
  engine::Ref<engine::Text> coinText, prizeText, tipText;
  bool collecting = false;
};
