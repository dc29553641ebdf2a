// A diamond pack row.
#include "ui/shop/ShopCoinItem.h"

#include "engine/ui/Selectable.h"
#include "framework/core/SfxNameConst.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/widgets/helpers/NodeViews.h"

// Fills a diamond pack row with its icon, count and localized price, and starts the purchase on a
// tap. Init stores the row data first, because OnBuyClicked looks the product up again from it.
// Without a purchase item the icon is still set, but the count, price and click listener are not.
// A pack with several rewards shows the first one's count.
void ShopCoinItem::Init(engine::GameObject* go, const ShopDataJson& data, IShopWindowHost* parent) {
  _go = engine::Ref<engine::GameObject>(go);
  _data = data;
  _parent = parent;
  NodeViews::SetSprite(go, "Icon", QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("UICommonAtlas", data.icon));
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(data.shopItemId);
  if (!item) return;
  auto rewards = item->rewards();
  if (!rewards.empty()) NodeViews::SetText(go, "Text", rewards.front().NumString("x"));
  NodeViews::SetText(go, "ButtonBuy/Text", PurchaseSubSystem::Instance()->GetLocalizedPriceString(item->product_id, 0));
  if (auto button = NodeViews::ComponentAt<engine::Button>(go, "ButtonBuy"))
    button->onClick.AddListener([this] { OnBuyClicked(); });
}

// The haptic and the sound come before the lookup, so a tap is answered even when no purchase item
// is found.
void ShopCoinItem::OnBuyClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(_data.shopItemId);
  if (!item) return;
  // The purchase grants the pack's rewards itself.
  PurchaseSubSystem::Instance()->PurchaseItem(item->product_id, [](bool, const std::string&) {}, false);
}
