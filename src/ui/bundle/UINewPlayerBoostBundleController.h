// The booster offer: a titled grid of boosters and timed items, sold for real money.
#pragma once
#include <memory>
#include <string>

#include "ui/UIBundleBase.h"

class UINewPlayerBoostBundleController : public UIBundleBase {
 public:
  static inline const std::string Path = "Home/UINewPlayerBoostBundle";

  void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) override;
  void OnCloseClicked();
  void OnBuyClicked();

 protected:
  void PrivateAwake() override;
};
