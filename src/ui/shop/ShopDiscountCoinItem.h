// The discounted bundle row of the shop window: its discount, its time left, and its own granting once bought.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "monetisation/BundleDiscountJson.h"
#include "ui/shop/ShopWindowHosts.h"

class ShopDiscountCoinItem {
 public:
  ~ShopDiscountCoinItem();
  void Init(engine::GameObject* go, const BundleDiscountJson& data, IShopWindowHost* parent);
  void UpdateTime();
  void OnBuyClicked();
  void Release();

 private:
  void OnBought(const std::string& productId);

  engine::Ref<engine::GameObject> _go;
  BundleDiscountJson _data;
  IShopWindowHost* _parent = nullptr;
  engine::Ref<engine::Text> _time_text;
  bool _buying = false;
  // Answers that arrive after the row is gone find this expired.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
