// The out-of-lives window: a full refill for diamonds and, when an energy video can play, a free refill by
// video; it shows the lives held and the time to the next one.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "ui/UIWindow.h"

class UIMoreLivesController : public UIWindow {
 public:
  static inline const std::string Path = UINameConst::UIBuyEnergy;
  // Opens the window; `cb` runs once when it has closed.
  static UIMoreLivesController* Show(std::function<void()> cb);
  static int32_t GetCurAdEnergyCount();

  void OnBuyClicked();
  void OnWatchClicked();
  void OnCloseClicked();
  // 1 with the free video, 2 without.
  int32_t Layout() const { return m_Layout; }

  engine::Ref<engine::Text> m_CurEnergyLable;
  engine::Ref<engine::Text> m_TimeCountDownLable;
  std::function<void()> CloseCB;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  using UIWindow::OnOpenWindow;

 private:
  void Refresh();
  engine::Routine RefreshEverySecond();
  std::string Root() const { return m_Layout == 1 ? "Root1" : "Root2"; }

  int32_t m_Layout = 2;
  bool m_Busy = false;
  bool m_Refreshing = false;
};
