// The win streak's main window: the path of eight platforms with the player's and up to 13 robot heads on the
// current one, the top bar's counters and timer, the bubble, and the playing of a pending level result (heads
// jump on or fall off, then the model applies the result), which opens the success window after platform 7.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progress/activity/TMWinStreak.h"
#include "ui/UIWindow.h"
#include "ui/winstreak/UIHead.h"
#include "ui/winstreak/UIPlat.h"
#include "ui/winstreak/UITips.h"

class UIMainData : public UIWindowData {
 public:
  int32_t failReason = 0;
};

class UIWinStreakMainController : public UIWindowController {
 public:
  static constexpr int32_t MaxShowRobotCount = 13;
  // Opens the window unless one is open.
  static void Open(int32_t failReason);

  void OnCloseBtnClicked();
  void OnHelpBtnClicked();
  void OnFinalRewardClicked();
  void OnPlatClicked(int32_t index);
  // No way out while a result plays: the back key is taken and does nothing.
  bool OnBack() override;
  void Update() override;
  bool IsPlaying() const { return playing; }
  int32_t ShownRobotCount() const { return showRobotCount; }
  int32_t VisibleRobotHeads() const;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  using Model = Activity::TMWinStreak::Model;
  void InitTipsText();
  void InitPlatUI();
  void InitHeadIcon();
  void InitUI();
  void NormalLoop(int32_t platIndex);
  void RefreshTimer();
  void FitBanner();
  void Close();
  engine::Vector3 GetPlatPos(int32_t level) const;
  // Where the heads stand once the challenge time is over: left of the final reward, at its foot.
  engine::Vector3 BesideFinalReward() const;
  std::vector<int32_t> GetFailRobotList(bool won) const;
  float WinRobotsHeadJump(const std::vector<int32_t>& failList, engine::Vector3 delta);
  void FailedRobotsHeadJump(const std::vector<int32_t>& failList, int32_t k);
  engine::Routine PlayJumpAni();
  engine::Routine PlayJumpAniEnd(bool won);
  void PlayPlayerCountTextAni(bool won);
  void SetLevelText(int32_t level);
  void ShowTipsTerm();

  std::shared_ptr<UIMainData> uiData;
  Model::Storage* data = nullptr;
  engine::Ref<engine::Button> closeBtn, helpBtn, closeButton, finalReward;
  engine::Ref<engine::GameObject> closeTipsGroup, headGroup, robotHeadGroup, levelVfx, playerVfx, finalRewardNode;
  engine::Ref<Activity::TMWinStreak::UIMe> myHead;
  engine::Ref<Activity::TMWinStreak::UITips> bubble;
  engine::Ref<engine::Text> levelText, playerCountText, timerText, prizeText, tipsText;
  std::vector<engine::Ref<Activity::TMWinStreak::UIPlat>> platList;
  std::vector<engine::Ref<Activity::TMWinStreak::UIRobot>> robotsHead;
  int32_t showRobotCount = 0;
  int32_t robotCount = 0;
  float tick = 0.0f;
  // The status text's term, the count it is formatted with (-1: none) and the locale it was written in.
  std::string tipsTerm, tipsLocale;
  int32_t tipsCount = -1;
  bool playing = false;
  bool platsWired = false, rewardWired = false;
};
