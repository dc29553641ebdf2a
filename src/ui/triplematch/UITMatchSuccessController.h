// The win popup of a triple-match level: the time left, the stars it earned with their thresholds, and the
// items the level brings; closing it goes back to the lobby.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "triplematch/TMatchSettlementModel.h"
#include "ui/UIWindow.h"

class UITMatchSuccessController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UISettlementSuccess";
  static constexpr float kTwoRowHeight = 1171.0f;
  static UITMatchSuccessController* Open();

  void OnCloseClick();
  // The back key goes back to the lobby, as the play button does.
  bool OnBack() override;

  std::vector<TMatchRewardItemData> rewardList;
  int32_t starCnt = 1;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  void PlayStarSound();
  void ShowTime(float lastTimes);
  void ShowStar(int32_t levelTimes);
  void RefreshGetRewardShow();
  std::vector<engine::Ref<engine::GameObject>> copies_;
  bool leaving_ = false;
};
