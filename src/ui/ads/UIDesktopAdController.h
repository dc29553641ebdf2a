// The desktop's placeholder for a rewarded video or interstitial: full screen, with its countdown and a close
// button; closing it (or the back key) before the end is a skip, which earns no reward.
#pragma once
#include <cstdint>

#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UIDesktopAdController : public UIPopWindowController {
 public:
  static inline const char* kRewardIn = "UI_desktop_ad_reward_in";
  static inline const char* kClosesIn = "UI_desktop_ad_closes_in";
  // Opens the window over everything for the show that has just started.
  static void Present();
  bool OnBack() override;
  void Update() override;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;

 private:
  void Refresh();
  void Skip();

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtCountdown;
  int32_t shownSeconds_ = -1;
  bool rewarded_ = false;
  bool closing_ = false;
};
