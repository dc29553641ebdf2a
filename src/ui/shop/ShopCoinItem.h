// A diamond pack row of the shop window, sold for real money.
#pragma once
#include "engine/core/GameObject.h"
#include "monetisation/ShopRows.h"
#include "ui/shop/ShopWindowHosts.h"

class ShopCoinItem {
 public:
  void Init(engine::GameObject* go, const ShopDataJson& data, IShopWindowHost* parent);
  void OnBuyClicked();

 private:
  engine::Ref<engine::GameObject> _go;
  ShopDataJson _data;
  IShopWindowHost* _parent = nullptr;
};
