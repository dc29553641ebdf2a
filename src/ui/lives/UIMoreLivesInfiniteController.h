// One video step of the energy-fill chain: watching it moves the chain on and runs the success action; closing
// or a video that did not play runs the failure action. Each action runs at most once, after the window is gone.
#pragma once
#include <functional>
#include <string>

#include "framework/core/UINameConst.h"
#include "monetisation/StrategySubSystem.h"
#include "ui/UIWindow.h"

class UIMoreLivesInfiniteController : public UIWindow {
 public:
  static inline const std::string Path = UINameConst::UIEnergyGift;
  static UIMoreLivesInfiniteController* Show(const EnergyFillStrategyJson& data, std::function<void()> suc_cb,
                                             std::function<void()> fail_cb);
  void SetData(const EnergyFillStrategyJson& data);

  void OnCloseClicked();
  void OnWatchClicked();

  std::function<void()> SucCB;
  std::function<void()> FailCB;
  EnergyFillStrategyJson m_Data;

 protected:
  void PrivateAwake() override;
  bool OnBack() override;

 private:
  void CloseThen(std::function<void()>& action);
  bool m_Busy = false;
};
