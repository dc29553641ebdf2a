// The diamond shop: the packs of diamonds sold for money, under the timed bundle active for the shop place.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/core/UINameConst.h"
#include "ui/UIWindow.h"
#include "ui/shop/ShopCoinItem.h"
#include "ui/shop/ShopDiscountCoinItem.h"
#include "ui/shop/ShopWindowHosts.h"

// Holds the shop window's cells in two lists, packs and bundles, and serves as their host. Cells
// are built when the window opens; a bundle cell can be removed alone, a pack cell goes only when
// the whole list is cleared.
class UIShopController : public UIWindow, public IShopWindowHost {
 public:
  static inline const std::string Path = UINameConst::GameShopPanel;
  // Parent of the cells. Clear destroys all its children, so nothing permanent may sit below it.
  static constexpr const char* kContent = "Root/MiddleGroup/Scroll View/Viewport/Content";

  void OnCloseClicked();
  void RemoveDiscountItem(ShopDiscountCoinItem* item) override;
  size_t CoinItemCount() const { return m_CoinItems.size(); }
  size_t DiscountItemCount() const { return m_DiscountItems.size(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  using UIWindow::OnOpenWindow;

 private:
  void Clear();

  std::vector<std::unique_ptr<ShopCoinItem>> m_CoinItems;
  std::vector<std::unique_ptr<ShopDiscountCoinItem>> m_DiscountItems;
};
