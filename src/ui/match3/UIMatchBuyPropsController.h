// The diamond buy window of one booster or pre-level item: a pack for the row's cost.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "config/tables/MainDataRows.h"
#include "ui/UIWindow.h"

// Both buy windows hold the board's input while open in the match-3 scene, and only there; one hold per window
// however often it is opened.
class BuyPropsInputHold {
 public:
  void Take();
  void Release();
  bool Held() const { return m_Held; }

 private:
  bool m_Held = false;
};

class UIMatchBuyPropsController : public UIWindow {
 public:
  static inline const std::string Path = "Match/UIMatchBuyProps";
  // Opens the window for the booster or item `id`; `close_cb` hears true exactly when the player got it.
  static UIMatchBuyPropsController* Show(int32_t id, std::function<void(bool)> close_cb);
  void SetData(int32_t id, std::function<void(bool)> close_cb);

  void OnCloseClicked();
  void OnBuyClicked();
  bool IsClickBuy = false;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  using UIWindow::OnOpenWindow;

 private:
  std::function<void(bool)> m_CloseCB;
  std::optional<Quenlow::BoostDataJson> m_Config;
  BuyPropsInputHold m_Hold;
};
