// The triple-match shop windows and their coin and pack offer views.
#include "ui/triplematch/UITMatchStoreBase.h"

#include <algorithm>

#include "config/ResUtil.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/passes/TMBattlePass.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Builds the shop's offer cards and carries a purchase from a tap to the items flying to their
// counter. The base window creates the views once from the store model and hands each a callback
// leading to Purchase, the one place that talks to the purchase system. On success the view that
// was tapped flies its items first, then the window may swap that card for the next offer of its
// bundle list. The three concrete windows share this logic and differ in their `onlyPopUp` flag,
// prefab path and buttons. Views are owned by the window and call back into it, so they must not
// outlive it.
constexpr const char* kShopAtlas = "TMatchShopAtlas";

std::string PriceText(int32_t storeId) {
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(storeId);
  // An id that is not in the purchase table gives an empty price.
  return item ? PurchaseSubSystem::Instance()->GetLocalizedPriceString(item->product_id, 0) : std::string();
}

// The purchase flow has granted and saved the offer's items already: this only shows them landing on their counter.
void FlyBought(int32_t id, const std::vector<int32_t>& counts, size_t index, engine::GameObject* from) {
  // Items and counts are separate lists; an item without a matching count flies nothing.
  if (index >= counts.size()) return;
  ItemFlyModel::Instance()->PlayItemAdd(id, counts[index], from ? from->transform() : nullptr);
}

}  // namespace

// ---- offer views ----

void UITMatchShopOfferView::Init(engine::GameObject* node, const UITMatchStoreItemData& param) {
  // The node is stored before Refresh, which finds its children through it.
  node_ = engine::Ref<engine::GameObject>(node);
  // The handler captures the view's plain address, so the view must stay where it is. The window
  // keeps views in unique_ptr, and a growing vector moves only the pointers.
  if (auto* button = NodeViews::Node(node, "Root/BuyButton"))
    if (auto b = button->GetComponent<engine::Button>()) b->onClick.AddListener([this] { BuyOnClick(); });
  Refresh(param);
}

void UITMatchShopOfferView::BuyOnClick() {
  if (!drivedParam.buyOnClick) return;
  // The offer is read at the moment of the tap, so after a swap the same handler buys the new one.
  // The view passes its own success handler along and the window calls it back with the product.
  drivedParam.buyOnClick(drivedParam.ItemData, node_.get(),
                         [this](const ::PurchaseItem& product) { OnIAPSuccessEvent(product); });
}

void UITMatchShopCoinItem::Refresh(const UITMatchStoreItemData& param) {
  drivedParam = param;
  const auto& cfg = param.ItemData.shopCfg;
  auto* root = node_.get();
  NodeViews::SetSprite(root, "Root/Icon", QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(kShopAtlas, cfg.Icon));
  // Only the first count is shown, as "x100" for a count of 100; an empty list leaves the text
  // blank.
  NodeViews::SetText(root, "Root/TipsText",
                     cfg.ItemCnt.empty() ? std::string() : TextFormat::Format("x{0}", cfg.ItemCnt[0]));
  NodeViews::SetText(root, "Root/BuyButton/Text", PriceText(cfg.StoreId));
}

void UITMatchShopCoinItem::OnIAPSuccessEvent(const ::PurchaseItem& product) {
  const auto& cfg = drivedParam.ItemData.shopCfg;
  // Compares with the offer the card holds now, so a product that belongs to another offer makes
  // nothing fly.
  if (product.id != cfg.StoreId || cfg.ItemId.empty()) return;
  FlyBought(cfg.ItemId[0], cfg.ItemCnt, 0, NodeViews::Node(node_.get(), "Root/Icon"));
}

void UITMatchShopPackItem::Refresh(const UITMatchStoreItemData& param) {
  drivedParam = param;
  // A card can be refreshed again after a swap. Without clearing, the old slots would stay at the
  // front of the list and be used as the starting points of the flights.
  itemList.clear();
  const auto& cfg = param.ItemData.shopCfg;
  auto* root = node_.get();
  NodeViews::SetText(root, "Root/TitleText", LocalizationManager::Instance()->GetLocalizedString(cfg.Name));
  NodeViews::SetSprite(root, "Root/Icon", QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(kShopAtlas, cfg.Icon));
  if (auto icon = NodeViews::ComponentAt<engine::Image>(root, "Root/Icon")) icon->SetNativeSize();
  if (cfg.Market != 0 || cfg.ShowDiscount != 0)
    RefreshMarket();
  else
    CloseTag();
  // The icon shows the count of item 0; the item slots therefore start at item 1.
  NodeViews::SetText(root, "Root/Icon/NumberText", cfg.ItemCnt.empty() ? std::string() : std::to_string(cfg.ItemCnt[0]));
  RefreshChildItems();
  NodeViews::SetText(root, "Root/BuyButton/Text", PriceText(cfg.StoreId));
}

void UITMatchShopPackItem::RefreshMarket() {
  const auto& cfg = drivedParam.ItemData.shopCfg;
  NodeViews::Show(node_.get(), "Root/Tag", true);
  // A discount wins over the market label: ShowDiscount 20 with Market 2 shows "-20%". With no
  // discount, Market 2 reads the key "UI_iap_market_2".
  if (cfg.ShowDiscount >= 1) {
    NodeViews::SetText(node_.get(), "Root/Tag/TagText", TextFormat::Format("-{0}%", cfg.ShowDiscount));
  } else if (cfg.Market >= 1 && cfg.Market <= 3) {
    NodeViews::SetText(node_.get(), "Root/Tag/TagText",
                       LocalizationManager::Instance()->GetLocalizedString("UI_iap_market_" + std::to_string(cfg.Market)));
  }
}

void UITMatchShopPackItem::CloseTag() { NodeViews::Show(node_.get(), "Root/Tag", false); }

void UITMatchShopPackItem::RefreshChildItems() {
  const auto& cfg = drivedParam.ItemData.shopCfg;
  auto* items = ItemModel::Instance();
  for (int32_t number = 1; number <= kSlots; ++number) {
    auto* slot = NodeViews::Node(node_.get(), "Root/ItemsGroup/Items/Item" + std::to_string(number));
    if (!slot) continue;
    const auto index = static_cast<size_t>(number);
    // Slot number and item index are the same, since index 0 belongs to the pack icon. With three
    // items, slots 1 and 2 show items 1 and 2, and slot 3 is hidden because 3 is not below 3.
    if (index >= cfg.ItemId.size()) {
      slot->SetActive(false);
      continue;
    }
    const int32_t id = cfg.ItemId[index];
    // A missing count is shown as "x0" instead of reading past the end of the list.
    const int32_t cnt = index < cfg.ItemCnt.size() ? cfg.ItemCnt[index] : 0;
    slot->SetActive(true);
    // Only filled slots are kept, in item order, so the slot of item k is found at k - 1 when the
    // purchase succeeds.
    itemList.emplace_back(slot);
    NodeViews::SetSprite(slot, "Icon", ResUtil::GetIcon(id));
    const auto* row = items->GetConfigById(id);
    const bool timed = row && row->Type == static_cast<int32_t>(ItemType::AddDuration);
    // For a timed item the second parameter is a duration in seconds. The formatter is given
    // milliseconds, so 1800 is passed as 1800000. A row with a shorter parameter list counts as 0.
    const int64_t seconds = timed && row->Param.size() > 1 ? row->Param[1] : 0;
    if (auto number = NodeViews::ComponentAt<engine::Text>(slot, "NumberText")) {
      // A duration's clock is wider than a count: it shrinks to its slot rather than being cut.
      number->resizeTextForBestFit = timed;
      number->resizeTextMaxSize = number->fontSize();
      // The lower bound never exceeds the font's own size: a 30 point text may shrink to 16, while
      // a 12 point text keeps 12 for both bounds.
      number->resizeTextMinSize = std::min(16, number->fontSize());
      number->SetText(timed ? CommonUtils::FormatLongToTimeStr(seconds * 1000, false) : TextFormat::Format("x{0}", cnt));
    }
    // The tag marks timed tickets only; other timed items show just their clock.
    NodeViews::Show(slot, "InfiniteTag", timed && items->IsItemType(id, ItemType::TMTicket));
  }
}

void UITMatchShopPackItem::OnIAPSuccessEvent(const ::PurchaseItem& product) {
  const auto& cfg = drivedParam.ItemData.shopCfg;
  if (product.id != cfg.StoreId) return;
  // Item 0 from the pack's icon, each further one from its slot; an item past the slots has no place to leave.
  for (size_t k = 0; k < cfg.ItemId.size(); ++k) {
    if (k > 0 && k - 1 >= itemList.size()) break;
    engine::GameObject* from = k == 0 ? NodeViews::Node(node_.get(), "Root/Icon") : itemList[k - 1].get();
    FlyBought(cfg.ItemId[k], cfg.ItemCnt, k, from);
  }
}

// ---- golden ticket ----

UITMatchShopGoldenTicketItem::~UITMatchShopGoldenTicketItem() {
  // Mirrors Init: only a listener that was added is removed, and only while the dispatcher still
  // exists.
  if (listening_ && Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(TMBattlePass::Model::kBuyGoldenPassSuccess, bought_);
}

void UITMatchShopGoldenTicketItem::Init(engine::GameObject* node) {
  node_ = engine::Ref<engine::GameObject>(node);
  auto* pass = TMBattlePass::Model::Instance();
  const auto* base = pass->GetBaseConfig();
  // Without a pass configuration the amount reads 0 and the price is looked up for id 0.
  NodeViews::SetText(node, "Root/ItemsGroup/Item/NumberText", std::to_string(base ? base->EnergyMax : 0));
  NodeViews::SetText(node, "Root/Tag/PriceText", PriceText(base ? base->ShopId : 0));
  if (auto* button = NodeViews::Node(node, "Root/BuyButton"))
    if (auto b = button->GetComponent<engine::Button>())
      b->onClick.AddListener([] { TMBattlePass::Model::OpenBuyWindow(); });
  // The listener captures the node and not the view, and tests it first, because the node can be
  // destroyed before the view.
  engine::Ref<engine::GameObject> self = node_;
  bought_ = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->SetActive(false);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(TMBattlePass::Model::kBuyGoldenPassSuccess, bought_);
  listening_ = true;
}

void UITMatchShopGoldenTicketItem::Tick() {
  // Called each frame by the window. It only ever hides the card, so a pass that ends while the
  // shop is open takes its offer away.
  if (node_ && node_->activeSelf() && !TMBattlePass::Model::Instance()->IsActivityOpened(true)) node_->SetActive(false);
}

// ---- remove ads ----

bool UITMatchShopRemoveAdsItem::Init(engine::GameObject* node, Buy buy) {
  node_ = engine::Ref<engine::GameObject>(node);
  buy_ = std::move(buy);
  removeAdsCfg = RemoveAds::Model::Instance()->GetTmShopInfoList();
  // The prefab has two fixed halves, filled from rows 0 and 1. With fewer rows the node is hidden
  // and no button is connected.
  if (removeAdsCfg.size() < 2) {
    QuenlowSDK::DebugUtil::LogError("UITMatchShopRemoveAdsItem: {0} remove-ads offers, two are needed",
                                    removeAdsCfg.size());
    node->SetActive(false);
    return false;
  }
  NodeViews::SetText(node, "Root1/BuyButton/Text", PriceText(removeAdsCfg[0].ShopId));
  NodeViews::SetText(node, "Root2/BuyButton/Text", PriceText(removeAdsCfg[1].ShopId));
  NodeViews::SetText(node, "Root2/ADSGroup/Item2/NumberText",
                     removeAdsCfg[1].ItemCnt.empty() ? std::string() : std::to_string(removeAdsCfg[1].ItemCnt[0]));
  for (size_t i = 0; i < 2; ++i)
    if (auto* button = NodeViews::Node(node, i == 0 ? "Root1/BuyButton" : "Root2/BuyButton"))
      if (auto b = button->GetComponent<engine::Button>()) b->onClick.AddListener([this, i] { BuyOnClick(i); });
  return true;
}

void UITMatchShopRemoveAdsItem::BuyOnClick(size_t index) {
  if (index >= removeAdsCfg.size() || !buy_) return;
  const int32_t shopId = removeAdsCfg[index].ShopId;
  buy_(shopId, [this](const ::PurchaseItem& product) { OnIAPSuccessEvent(product); });
  RemoveAds::Model::Instance()->BINoAdBuy("4", std::to_string(shopId));
}

void UITMatchShopRemoveAdsItem::OnIAPSuccessEvent(const ::PurchaseItem& product) {
  if (removeAdsCfg.size() < 2) return;
  const auto& bonus = removeAdsCfg[1];
  if (product.id == bonus.ShopId && !bonus.ItemId.empty())
    RemoveAds::Model::Instance()->AfterConfirmation([node = node_, id = bonus.ItemId[0], counts = bonus.ItemCnt] {
      FlyBought(id, counts, 0, node ? NodeViews::Node(node.get(), "Root2/ADSGroup/Item2") : nullptr);
    });
  // Buying either offer removes the whole card, because both halves sell the removal of ads, and
  // then has the entrances updated.
  if (product.id == removeAdsCfg[0].ShopId || product.id == bonus.ShopId) {
    if (node_) node_->SetActive(false);
    ControlCenterModel::Instance()->UpdateEntrances();
  }
}

// ---- windows ----

void UITMatchStoreBase::PrivateAwake() {
  content = engine::Ref<engine::GameObject>(FindObj(ContentPath()));
  statusText = engine::Ref<engine::GameObject>(FindObj("Root/StatusText"));
  if (statusText) statusText->SetActive(false);
}

void UITMatchStoreBase::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  drivedParam = std::dynamic_pointer_cast<UITMatchStoreBaseData>(data);
  // Data that is missing or of another type is replaced by defaults, so Init and the methods after
  // it can read `drivedParam` without a null test.
  if (!drivedParam) drivedParam = std::make_shared<UITMatchStoreBaseData>();
  Init();
  ShowBar();
}

void UITMatchStoreBase::ShowBar() {
  // Outside the popup frame the window shows the item bar with tickets and cash. Inside it the bar
  // is hidden, and bought currency flies to a point in the window instead.
  if (!InPopupFrame()) {
    ShowItemBar(std::make_shared<ItemBarSlot>(TMTicket, false, true), std::make_shared<ItemBarSlot>(TMCash, false, true),
                nullptr, ItemBarModel::ItemBarStyle::TMatchRoot);
    return;
  }
  HideItemBar();
  // The fly point is set up once; a second opening of the same window must not register the same
  // targets again.
  if (flyPoint_) return;
  auto* point = FindObj("Root/TMItemFlyPoint");
  if (!point) return;
  flyPoint_ = engine::Ref<engine::Transform>(point->transform());
  auto* items = ItemModel::Instance();
  for (const auto& row : items->ItemConfigList()) {
    if (!items->IsTMatchMoney(row.Id)) continue;
    ItemFlyModel::Instance()->RegisterFlyTo(row.Id, flyPoint_.get(), this, nullptr, nullptr, nullptr);
    flyIds_.push_back(row.Id);
  }
}

void UITMatchStoreBase::OnDestroy() {
  // Unregisters with the same id, transform and owner as at registration. The ids are cleared
  // afterwards, so a repeated call does nothing.
  if (flyPoint_)
    for (int32_t id : flyIds_) ItemFlyModel::Instance()->UnregisterFlyTo(id, flyPoint_.get(), this);
  flyIds_.clear();
  flyPoint_ = nullptr;
}

void UITMatchStoreBase::Init() {
  // Cards are built on the first opening only, as building again would append a second set to the
  // same content node.
  if (init) return;
  init = true;
  auto* model = TMatchStoreModel::Instance();
  const auto records = model->GetTMatchIAPItemDatas();
  for (const auto& record : records) {
    // An offer that belongs to a bundle list gets no card of its own; it can appear in the place
    // of the offer that leads to it.
    if (model->IsInBundleList(record.shopCfg.Id)) continue;
    // The popup filter looks at the base record and not at the offer the bundle list puts in its
    // place.
    if (drivedParam->onlyPopUp && record.storeCfg.PopUp != 1) continue;
    auto shown = model->GetDrivedWithBundleList(record.shopCfg.Id);
    if (shown) AddView(*shown);
  }
  TryAddGoldenPassGiftView();
  TryAddRemoveAdsView();
}

engine::Ref<engine::GameObject> UITMatchStoreBase::MakeNode(const std::string& path) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
  // Callers must test the result: a prefab that fails to load or a window without its content node
  // gives an empty Ref, and the offer is left out.
  if (!prefab || !content) return {};
  return engine::Instantiate(prefab, content->transform(), false);
}

void UITMatchStoreBase::TryAddGoldenPassGiftView() {
  // The existing view is tested first, so at most one golden ticket card is made per window.
  // Popups limited to PopUp offers never get it.
  if (goldenTicketItem || drivedParam->onlyPopUp || !TMBattlePass::Model::Instance()->IsShopShow()) return;
  auto node = MakeNode(UITMatchShopGoldenTicketItem::Path);
  if (!node) return;
  goldenTicketItem = std::make_unique<UITMatchShopGoldenTicketItem>();
  goldenTicketItem->Init(node.get());
  // The offer cards are already in place at this point, so the new card has to be moved explicitly
  // to stand before them.
  node->transform()->SetAsFirstSibling();
}

void UITMatchStoreBase::TryAddRemoveAdsView() {
  if (removeAdsItem || drivedParam->onlyPopUp || !RemoveAds::Model::Instance()->CanShow()) return;
  auto node = MakeNode(UITMatchShopRemoveAdsItem::Path);
  if (!node) return;
  removeAdsItem = std::make_unique<UITMatchShopRemoveAdsItem>();
  // The card buys through the window's Purchase, so it shares the `buying_` guard and the status
  // line with the other offers.
  removeAdsItem->Init(node.get(), [this](int32_t storeId, std::function<void(const ::PurchaseItem&)> cb) {
    Purchase(storeId, std::move(cb));
  });
  node->transform()->SetAsLastSibling();
}

void UITMatchStoreBase::Update() {
  if (goldenTicketItem) goldenTicketItem->Tick();
}

void UITMatchStoreBase::AddView(const TMatchIAPItemData& shown) {
  const auto& cfg = shown.shopCfg;
  std::unique_ptr<UITMatchShopOfferView> view;
  std::string path;
  if (cfg.ShopType == static_cast<int32_t>(TMatchIAPShopType::Coin)) {
    view = std::make_unique<UITMatchShopCoinItem>();
    path = UITMatchShopCoinItem::Path;
  } else if (cfg.ShopType == static_cast<int32_t>(TMatchIAPShopType::Pack)) {
    view = std::make_unique<UITMatchShopPackItem>();
    // The background type only selects the prefab: 1 takes Path2 and any other value takes Path1.
    // The view class is the same.
    path = cfg.BgType == 1 ? UITMatchShopPackItem::Path2 : UITMatchShopPackItem::Path1;
  } else {
    // A shop type other than coin or pack gets no card here.
    return;
  }
  auto node = MakeNode(path);
  if (!node) return;
  UITMatchStoreItemData param;
  param.ItemData = shown;
  // The node argument is ignored; the window needs only the offer and the view's success callback.
  param.buyOnClick = [this](const TMatchIAPItemData& d, engine::GameObject*, std::function<void(const ::PurchaseItem&)> cb) {
    BuyOnClick(d, std::move(cb));
  };
  view->Init(node.get(), param);
  (cfg.ShopType == static_cast<int32_t>(TMatchIAPShopType::Coin) ? shopCoinItemViews : shopPackItemViews)
      .push_back(std::move(view));
}

void UITMatchStoreBase::ShowStatus(const std::string& key) {
  if (!statusText) return;
  statusText->SetActive(true);
  NodeViews::SetText(statusText.get(), "", LocalizationManager::Instance()->GetLocalizedString(key));
}

void UITMatchStoreBase::BuyOnClick(const TMatchIAPItemData& itemData, std::function<void(const ::PurchaseItem&)> cb) {
  Purchase(itemData.shopCfg.StoreId, std::move(cb));
}

void UITMatchStoreBase::Purchase(int32_t storeId, std::function<void(const ::PurchaseItem&)> cb) {
  // One purchase at a time: a second tap, on this or another card, is dropped until the first has
  // reported back.
  if (buying_) return;
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(storeId);
  if (!item) {
    ShowStatus("UI_tm_shop_store_unavailable");
    return;
  }
  buying_ = true;
  if (statusText) statusText->SetActive(false);
  // The purchase can finish after the window is gone. The callback holds only a weak reference to
  // `alive_` and tests it before it touches `this`, or `cb`, which points into a view the window
  // owns.
  std::weak_ptr<int> alive = alive_;
  auto product = *item;
  PurchaseSubSystem::Instance()->PurchaseItem(
      product.product_id,
      [this, alive, product, cb](bool success, const std::string&) {
        if (alive.expired()) return;
        // Released on failure as well as success, before either path goes on; otherwise one failed
        // purchase would block all later ones.
        buying_ = false;
        if (!success) {
          // A notice has told the player already; else the status line says what happened.
          auto* purchases = PurchaseSubSystem::Instance();
          if (purchases->LastFailureTold()) return;
          const auto reason = purchases->LastFailureReason();
          ShowStatus(reason == PurchaseFailureReason::UserCancelled     ? "UI_purchase_cancelled"
                     : reason == PurchaseFailureReason::PaymentDeclined ? "UI_purchase_declined"
                                                                         : "UI_tm_shop_store_unavailable");
          return;
        }
        // The offer flies what was bought before the shop may swap it for the next of its bundle list: swapped
        // first, an offer bought at its limit would fly nothing and leave its counters short of what was paid for.
        if (cb) cb(product);
        OnIAPSuccessEvent(product);
      },
      false);
}

void UITMatchStoreBase::OnIAPSuccessEvent(const ::PurchaseItem& product) {
  // Looks the offer up again by the product's id, because the success callback carries the product
  // and not the card. An unknown product changes nothing.
  const auto* row = TMatchStoreModel::GetShopCfgByShopId(product.id);
  if (!row) return;
  if (row->ShopType == static_cast<int32_t>(TMatchIAPShopType::NoAdPack)) {
    if (noAdPackItem) noAdPackItem->SetActive(false);
    return;
  }
  auto next = TMatchStoreModel::Instance()->GetDrivedWithBundleList(row->Id);
  // No next offer, or the same one again, means the card stays as it is. If offer 7 leads to offer
  // 8, the card showing 7 is refreshed with 8.
  if (!next || next->shopCfg.Id == row->Id) return;
  if (shopCoinItemViews.empty()) return;
  auto replace = [&](std::vector<std::unique_ptr<UITMatchShopOfferView>>& views) {
    for (auto& view : views) {
      if (view->Param().ItemData.shopCfg.Id != row->Id) continue;
      // Works on a copy of the card's parameters, so the buy callback set in AddView is kept and
      // only the offer data changes.
      UITMatchStoreItemData param = view->Param();
      param.ItemData = *next;
      view->Refresh(param);
      return;
    }
  };
  replace(shopCoinItemViews);
  replace(shopPackItemViews);
}

UITMatchStoreController* UITMatchStoreController::Open(std::shared_ptr<UITMatchStoreBaseData> data) {
  if (!data) data = std::make_shared<UITMatchStoreBaseData>();
  // Overrides the flag even in data supplied by the caller, so this window lists the full shop.
  // The caller's own object is changed, as the pointer is shared.
  data->onlyPopUp = false;
  return UIManager::Instance()->OpenWindowWithType<UITMatchStoreController>(Path, data);
}

void UITMatchStoreController::PrivateAwake() {
  UITMatchStoreBase::PrivateAwake();
  BindEvent("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
}

UITMatchShopPopupController* UITMatchShopPopupController::Open() {
  auto data = std::make_shared<UITMatchStoreBaseData>();
  // Limits the popup to records whose PopUp is 1 and keeps the golden ticket and remove-ads cards
  // out of it.
  data->onlyPopUp = true;
  return UIManager::Instance()->OpenWindowWithType<UITMatchShopPopupController>(Path, data);
}

void UITMatchShopPopupController::PrivateAwake() {
  UITMatchStoreBase::PrivateAwake();
  BindEvent("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  BindEvent("Root/MoreButton", [this] {
    // The full list is opened from the close callback, so it follows the popup instead of being
    // opened ahead of the close.
    CloseWindowWithinUIMgr(true, [] { UITMatchShopMorePopupController::Open(); }, true);
  });
}

UITMatchShopMorePopupController* UITMatchShopMorePopupController::Open() {
  auto data = std::make_shared<UITMatchStoreBaseData>();
  data->onlyPopUp = false;
  // Uses the popup's prefab with a different controller type; with `onlyPopUp` false the same
  // layout shows the full list.
  return UIManager::Instance()->OpenWindowWithType<UITMatchShopMorePopupController>(UITMatchShopPopupController::Path,
                                                                                  data);
}

void UITMatchShopMorePopupController::PrivateAwake() {
  UITMatchStoreBase::PrivateAwake();
  BindEvent("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  // This window is where the button leads, so it is hidden here; the shared prefab still contains
  // it.
  if (auto* more = FindObj("Root/MoreButton")) more->SetActive(false);
}

ENGINE_REGISTER_COMPONENT_BASE(UITMatchStoreBase, UIWindowController);
ENGINE_REGISTER_COMPONENT(UITMatchStoreController, UITMatchStoreBase);
ENGINE_REGISTER_COMPONENT(UITMatchShopPopupController, UITMatchStoreBase);
ENGINE_REGISTER_COMPONENT(UITMatchShopMorePopupController, UITMatchStoreBase);
