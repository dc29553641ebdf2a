// The window of the currency bar at the top of the home screen ("Home/UICurrencyGroup"): it binds the bar's
// children and buttons, opens and closes the bar with the window, and follows the wallet's change events.
#pragma once
#include <optional>

#include "economy/CurrencyUtils.h"
#include "engine/core/Event.h"
#include "framework/core/EventDispatcher.h"
#include "ui/UIWindow.h"

class UICurrencyGroupWindow : public UIWindow {
 public:
  static constexpr const char* kPath = "Home/UICurrencyGroup";
  // Lets CurrencyUtils open the bar on demand through the window manager.
  static void RegisterOpener();

  UICurrencyGroupController* Bar() const { return bar_.get(); }

  // The energy counter: the more-lives window while energy is not full, a notice when it is.
  void AddEnergy();
  // The shop panel.
  void AddDiamond();
  // The earn-stars window.
  void AddCoin();
  void OnClickLikeUS();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnCloseWindow(bool destroy) override;
  void OnEnable() override;
  void OnDestroy() override;
  // The bar stays up under every screen; the press goes to the window beneath.
  bool OnBack() override { return false; }

 private:
  void Listen(bool on);
  void OnDiamondUpdate(Framework::BaseEvent& e);
  void OnCoinUpdate(Framework::BaseEvent& e);

  engine::Ref<UICurrencyGroupController> bar_;
  bool listening_ = false;
  Framework::EventListener diamondListener_, coinListener_, commonListener_;
};
