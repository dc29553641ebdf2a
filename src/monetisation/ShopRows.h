// Design rows of the shops that the shop rows show: diamond-shop packs, endless-shop lists and steps,
// rewarded-video shop steps, and how an endless-shop step is paid.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/TableColumns.h"

enum class GiftBuyType : int32_t { Free = 0, Money = 1, Coin = 2 };

// A pack of the diamond shop ("shopmain" of the purchase catalogue).
struct ShopDataJson {
  int32_t bundleId = 0;
  std::string name;
  int32_t shopItemId = 0;  // catalogue id of the product sold
  int32_t best_deal = 0;
  std::string icon;  // sprite of "UICommonAtlas"
  TABLE_COLUMNS(ShopDataJson, bundleId, name, shopItemId, best_deal, icon);
};

// One list of the endless-shop chain.
struct EndlessShopListJson {
  int32_t id = 0;
  std::vector<int32_t> list;       // step ids, in order
  std::vector<int32_t> colorlist;  // 1 = the second background
  TABLE_COLUMNS(EndlessShopListJson, id, list, colorlist);
};

// One endless-shop step: `type` is a GiftBuyType; `cost` the catalogue id (money) or the diamond price.
struct EndlessShopDiscountJson {
  int32_t id = 0;
  int32_t type = 0;
  int32_t cost = 0;
  std::string desc;
  std::vector<int32_t> rewards;  // bonus ids of the home main table
  TABLE_COLUMNS(EndlessShopDiscountJson, id, type, cost, desc, rewards);
};

// One step of the rewarded-video shop.
struct RVShopItem {
  std::vector<int32_t> bonus;  // bonus ids of the ad table
  bool is_purple = false;
  TABLE_COLUMNS(RVShopItem, bonus, is_purple);
};
