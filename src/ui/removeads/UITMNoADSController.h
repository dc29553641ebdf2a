// The remove-ads window: the plain or the discounted offer, its price and buy button; a purchase flies the
// offer's first item, closes the window and takes the offer's entrances away.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ui/UIWindow.h"

struct UITmRemoveAdsData : UIWindowData {
  // 0 the plain offer, 1 the discounted one: the offer's index in the offer list.
  int32_t type = 0;
};

class UITMNoADSController : public UIWindowController {
 public:
  static UITMNoADSController* Open(std::shared_ptr<UITmRemoveAdsData> data);
  void OnBuyClick();
  void Close();
  bool OnBack() override;

  int32_t Type() const { return type_; }
  int32_t ShopId() const { return shopId_; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  using UIWindowController::OnOpenWindow;

 private:
  void OnBought();
  int32_t type_ = 0;
  int32_t shopId_ = 0;
  bool buying_ = false;
  // Set once the offer is bought: the window is on its way out.
  bool bought_ = false;
};
