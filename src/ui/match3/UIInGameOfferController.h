// The in-level offer: a pack of four or five rewards sold for real money or for diamonds.
#pragma once
#include <memory>
#include <vector>

#include "ui/UIBundleBase.h"
#include "framework/utils/ResData.h"

class UIInGameOfferController : public UIBundleBase {
 public:
  // Where the in-level window is, so that a bought offer can clear its gift button.
  static inline const std::string kInGameWindow = "Match/UIMatchGameMain";

  void SetBundleData(std::shared_ptr<BundleDiscountJson> bundle) override;
  void OnCloseClicked();
  void OnBuyClicked();
  void OnCoinBuyClicked();
  // A purchase is under way: further buy taps are ignored until it has answered.
  bool Buying() const { return m_Buying; }
  const std::shared_ptr<BundleDiscountJson>& Bundle() const { return m_Bundle; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;

 private:
  std::vector<ResData> Rewards() const;
  // Shows the rewards (granted as the reward window opens), then removes the offer and closes.
  void Grant(int32_t reason, const std::string& data1);
  void Pulse();

  std::shared_ptr<BundleDiscountJson> m_Bundle;
  bool m_Buying = false;
};
