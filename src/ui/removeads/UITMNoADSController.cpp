// The remove-ads window.
#include "ui/removeads/UITMNoADSController.h"

#include "economy/ItemFlyModel.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/UINameConst.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/NoticeController.h"

// Opens the offer window, fills it for one entry of the offer list and takes it through a
// purchase. Open checks that the offer exists, OnOpenWindow copies its index, shop id and texts
// into the window, and OnBuyClick hands the index to the model. A success runs OnBought, which
// refreshes the entrances and closes the window, directly or after the item has flown. The two
// flags buying_ and bought_ decide which taps and close requests still count.
UITMNoADSController* UITMNoADSController::Open(std::shared_ptr<UITmRemoveAdsData> data) {
  if (!data) data = std::make_shared<UITmRemoveAdsData>();
  // Callers must expect a null result: with no shop id for this index nothing is opened.
  if (!RemoveAds::Model::Instance()->ShopIdOf(data->type)) {
    QuenlowSDK::DebugUtil::LogError("UITMNoADS: the offer list has no offer {0}; the window stays closed", data->type);
    return nullptr;
  }
  return UIManager::Instance()->OpenWindow<UITMNoADSController>(UINameConst::UITmRemoveAds, data,
                                                                UIWindowType::PopupTip);
}

// The close and continue buttons, like the back handler, go through Close(), so its bought_ check
// covers all three.
void UITMNoADSController::PrivateAwake() {
  BindEvent("Root/CloseButton", [this] { Close(); });
  BindEvent("Root/ContiuneButton", [this] { Close(); });
  BindEvent("Root/BuyButton", [this] { OnBuyClick(); });
}

void UITMNoADSController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  // Data of another type, or none, falls back to the plain offer, index 0.
  auto given = std::dynamic_pointer_cast<UITmRemoveAdsData>(data);
  type_ = given ? given->type : 0;
  // Both flags are cleared on opening, since a bought_ left set would block the buy button and
  // Close().
  buying_ = bought_ = false;
  auto* model = RemoveAds::Model::Instance();
  auto list = model->GetTmShopInfoList();
  NodeViews::Show(gameObject(), "Root/MiddleGruop/Item1", type_ == 0);
  NodeViews::Show(gameObject(), "Root/MiddleGruop/Item2", type_ == 1);
  // Guards the index into the list: with two offers, -1 and 2 both return here and no price is
  // written.
  if (type_ < 0 || static_cast<size_t>(type_) >= list.size()) return;
  const auto& offer = list[static_cast<size_t>(type_)];
  shopId_ = offer.ShopId;
  // Only the discounted offer shows a count, and it is the first one: counts {500, 3} write "500"
  // and put 500 into the description.
  if (type_ == 1 && !offer.ItemCnt.empty()) {
    const int32_t count = offer.ItemCnt.front();
    NodeViews::SetText(gameObject(), "Root/MiddleGruop/Item2/Coin/NumberText", std::to_string(count));
    NodeViews::SetText(gameObject(), "Root/MiddleGruop/Item2/DescribeText",
                       LocalizationManager::Instance()->GetLocalizedStringWithFormat("&key.UI_NoAds_9", count));
  }
  // The text stays empty when the shop id has no purchase item, so the button then shows no price.
  std::string price;
  if (auto item = IapDataConfigManager::Instance()->GetPurchaseItem(shopId_))
    price = PurchaseSubSystem::Instance()->GetLocalizePrice(item->product_id);
  NodeViews::SetText(gameObject(), "Root/BuyButton/BuyText", price);
  model->BINoAdShow("2", std::to_string(shopId_));
}

void UITMNoADSController::OnBuyClick() {
  // A second tap during a pending purchase is dropped. A failure clears buying_ and allows another
  // try; a success leaves bought_ set, so the button stays dead.
  if (buying_ || bought_) return;
  buying_ = true;
  engine::Ref<UITMNoADSController> self(this);
  RemoveAds::Model::Instance()->Buy(type_, [self](bool success) {
    // The answer may come after the window is gone, so the Ref is tested before any member is
    // touched.
    if (!self) return;
    self->buying_ = false;
    if (success) self->OnBought();
  });
}

void UITMNoADSController::OnBought() {
  // Set before anything else, so that neither a button nor the back handler can close the window
  // while the confirmation and the flight are still to come.
  bought_ = true;
  auto row = RemoveAds::Model::Instance()->FindBase(shopId_);
  engine::Ref<UITMNoADSController> self(this);
  // Tests that the window still exists and is open, because this may run long after the purchase.
  auto close = [self] {
    if (self && self->IsWindowOpened()) self->CloseWindowWithinUIMgr(true);
  };
  if (ControlCenterModel::Instance()->IsInit()) ControlCenterModel::Instance()->UpdateEntrances();
  // Without a base row, an item id or a count there is nothing to fly, so the window closes at
  // once.
  if (!row || row->ItemId.empty() || row->ItemCnt.empty()) {
    close();
    return;
  }
  // The coins fly once the confirmation is answered, so that the player sees them land.
  RemoveAds::Model::Instance()->AfterConfirmation([self, close, id = row->ItemId.front(), count = row->ItemCnt.front()] {
    // If the window is gone, the node is null and the fallback close() finds the same empty Ref
    // and does nothing.
    auto* from = self ? NodeViews::Node(self->gameObject(), "Root/MiddleGruop/Item2/Coin") : nullptr;
    if (from)
      ItemFlyModel::Instance()->PlayItemAdd(id, count, from->transform(), close);
    else
      close();
  });
}

void UITMNoADSController::Close() {
  // A bought offer closes by itself once its item has flown.
  if (bought_) return;
  CloseWindowWithinUIMgr(true);
}

// Returns true in either case, also when Close() refuses because the offer is bought.
bool UITMNoADSController::OnBack() {
  Close();
  return true;
}

ENGINE_REGISTER_COMPONENT(UITMNoADSController, UIWindowController);
