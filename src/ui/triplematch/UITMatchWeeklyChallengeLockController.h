// The weekly challenge's lock popup: the unlock level and the grand prize of a given week (next week's, from
// the finished button, with the unlock text hidden).
#pragma once
#include <memory>

#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

struct UITMatchWeeklyChallengeData : UIWindowData {
  int32_t expectWeekId = 0;
  bool disableUnlockText = false;
};

class UITMatchWeeklyChallengeLockController : public UIWindowController {
 public:
  static UITMatchWeeklyChallengeLockController* Open(std::shared_ptr<UITMatchWeeklyChallengeData> data);
  void CloseOnClick() { CloseWindowWithinUIMgr(true); }
  bool OnBack() override {
    CloseOnClick();
    return true;
  }
  void InitData(const UITMatchWeeklyChallengeData& data);

  engine::Ref<engine::Text> unlockText, numberText;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;
};
