// The out-of-lives popup of the triple-match mode: the lives held, the time to the next life (or what is left
// of an unlimited period), and a refill up to the maximum for coins.
#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "framework/core/EventDispatcher.h"
#include "ui/UIWindow.h"

class UIOutLivesController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UIOutLives";
  static constexpr int32_t kLife = 50002;
  static UIOutLivesController* Open();

  void RefreshView();
  void RefreshCountDown();
  void OnRefillClick();
  void Update() override;

  engine::Ref<engine::GameObject> m_coinText, m_numberText, m_timeGroup, m_countDownText;
  engine::Ref<engine::Button> m_refillButton;
  bool m_isTMEnergy = true;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  void StopListening();
  Framework::EventListener onItemUpdate_;
  bool listening_ = false;
  bool refilling_ = false;
  // The countdown as last shown: whole seconds to the next life, or below 0 for the unlimited time left.
  int64_t CountdownShown();
  int64_t shownCountdown_ = 0;
};
