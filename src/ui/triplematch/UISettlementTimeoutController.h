// The popup of a level whose time ran out: continue for coins (the revive row's clock adds time) or give up.
#pragma once
#include <functional>
#include <string>

#include "ui/triplematch/UISettlementReviveWindow.h"

struct UitMatchTimeOutViewParam : UIWindowData {
  std::function<void(bool)> handleClick;  // true: continued; false: gave up
};

class UISettlementTimeoutController : public UISettlementReviveWindow {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UISettlementTimeout";
  UISettlementTimeoutController();
  // Null, doing nothing, while one is open.
  static UISettlementTimeoutController* Open(std::shared_ptr<UitMatchTimeOutViewParam> data);

 protected:
  std::function<void(bool)> HandleClickOf(const std::shared_ptr<UIWindowData>& data) const override;
};
