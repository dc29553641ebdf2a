// The popup of a level whose collector is full: continue for coins (the revive row's boosters make room) or
// give up.
#pragma once
#include <functional>
#include <string>

#include "ui/triplematch/UISettlementReviveWindow.h"

struct UitMatchSpaceOutViewParam : UIWindowData {
  std::function<void(bool)> handleClick;  // true: continued; false: gave up
};

class UISettlementInsufficientSpaceController : public UISettlementReviveWindow {
 public:
  static inline const std::string Path = "TMatch/UITMatchMain/UISettlementInsufficientSpace";
  UISettlementInsufficientSpaceController();
  // Null, doing nothing, while one is open.
  static UISettlementInsufficientSpaceController* Open(std::shared_ptr<UitMatchSpaceOutViewParam> data);

 protected:
  std::function<void(bool)> HandleClickOf(const std::shared_ptr<UIWindowData>& data) const override;
};
