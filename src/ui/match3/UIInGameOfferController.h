// The in-level offer: a pack of four or five rewards sold for real money or for diamonds.
#pragma once
#include <memory>

#include "ui/UIBundleBase.h"

class UIInGameOfferController : public UIBundleBase {
 public:
  void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) override;
  void OnCloseClicked();
  void OnBuyClicked();
  void OnCoinBuyClicked();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;

 private:
  void Pulse();
};
