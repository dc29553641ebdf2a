// The lobby offer: a diamond count and further rewards with the time left, sold for real money.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "ui/UIBundleBase.h"

class UINewPlayerBundleController : public UIBundleBase {
 public:
  static inline const std::string Path = "Home/UINewPlayerBundle";

  void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) override;
  void OnCloseClicked();
  void OnBuyClicked();
  const std::shared_ptr<BundleDiscountJson>& Bundle() const { return m_Bundle; }

 protected:
  void PrivateAwake() override;

 private:
  void ShowLeftTime();
  engine::Routine Countdown();

  std::shared_ptr<BundleDiscountJson> m_Bundle;
  std::vector<engine::Ref<engine::GameObject>> m_Items;
  bool m_Counting = false;
};
