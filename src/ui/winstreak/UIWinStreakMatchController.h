// The win streak's matchmaking: 35 robot heads gather around the player's in seven rows while the counter runs
// from 0 to 100 players; only then can it be closed, which opens the main window.
#pragma once
#include <cstdint>

#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"
#include "ui/winstreak/UIHead.h"

class UIWinStreakMatchController : public UIWindowController {
 public:
  static void Open();
  void OnCloseClicked();
  bool OnBack() override;
  // The heads shown: the player, the template and its copies.
  int32_t ShownHeads() const;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Routine PlayHeadMatchAnimation();
  void PlayNumAni();
  float GetHeadX(int32_t hang, int32_t lie, int32_t count) const;
  float GetHeadY(int32_t hang) const;
  void AddOneRobot(float x, float y, int32_t index);

  engine::Ref<engine::GameObject> closeButton, tipText, vfx;
  engine::Ref<Activity::TMWinStreak::UIMe> myHead;
  engine::Ref<Activity::TMWinStreak::UIRobot> otherHead;
  engine::Ref<engine::Text> numberText, prizeText;
  bool done = false;
};
