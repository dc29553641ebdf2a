// The lobby offer: a diamond count and further rewards with the time left, sold for real money.
#pragma once
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "ui/UIBundleBase.h"

class UINewPlayerBundleController : public UIBundleBase {
 public:
  static inline const std::string Path = "Home/UINewPlayerBundle";

  void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) override;
  void OnCloseClicked();
  void OnBuyClicked();

 protected:
  void PrivateAwake() override;

 private:
  void ShowLeftTime();
  engine::Routine Countdown();

  bool m_Counting = false;
};
