// The booster offer: a titled grid of boosters and timed items, sold for real money.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/UIBundleBase.h"

class UINewPlayerBoostBundleController : public UIBundleBase {
 public:
  static inline const std::string Path = "Home/UINewPlayerBoostBundle";

  void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) override;
  void OnCloseClicked();
  void OnBuyClicked();
  const std::shared_ptr<BundleDiscountJson>& Bundle() const { return m_Bundle; }

 protected:
  void PrivateAwake() override;

 private:
  std::shared_ptr<BundleDiscountJson> m_Bundle;
  std::vector<engine::Ref<engine::GameObject>> m_Items;
};
