// The triple-match shop windows: the full shop, the small pop-up (only the rows marked for it) and the more
// pop-up (the full list in the pop-up's frame). They share one list builder over the shop model's offers;
// a touch on an offer starts a store purchase, and a success replaces offers that reached their limit.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "triplematch/store/TMatchStoreModel.h"
#include "ui/UIWindow.h"

struct UITMatchStoreBaseData : UIWindowData {
  bool onlyPopUp = false;
};

struct UITMatchStoreItemData {
  TMatchIAPItemData ItemData;
  std::function<void(const TMatchIAPItemData&, engine::GameObject*, std::function<void(const ::PurchaseItem&)>)>
      buyOnClick;
};

// One offer view on a node made from its asset: a coin offer or a pack offer.
class UITMatchShopOfferView {
 public:
  virtual ~UITMatchShopOfferView() = default;
  void Init(engine::GameObject* node, const UITMatchStoreItemData& param);
  virtual void Refresh(const UITMatchStoreItemData& param) = 0;
  void BuyOnClick();
  virtual void OnIAPSuccessEvent(const ::PurchaseItem& product) = 0;
  const UITMatchStoreItemData& Param() const { return drivedParam; }
  engine::GameObject* Node() const { return node_.get(); }

 protected:
  UITMatchStoreItemData drivedParam;
  engine::Ref<engine::GameObject> node_;
};

class UITMatchShopCoinItem : public UITMatchShopOfferView {
 public:
  static inline const std::string Path = "Prefabs/UI/TMatch/UITMatchShop/Prefabs/UIShopCoinItem2";
  void Refresh(const UITMatchStoreItemData& param) override;
  void OnIAPSuccessEvent(const ::PurchaseItem& product) override;
};

class UITMatchShopPackItem : public UITMatchShopOfferView {
 public:
  static inline const std::string Path1 = "Prefabs/UI/TMatch/UITMatchShop/Prefabs/UIShopPropItem1";
  static inline const std::string Path2 = "Prefabs/UI/TMatch/UITMatchShop/Prefabs/UIShopPropItem2";
  static constexpr int32_t kSlots = 7;
  void Refresh(const UITMatchStoreItemData& param) override;
  void RefreshMarket();
  void CloseTag();
  void RefreshChildItems();
  void OnIAPSuccessEvent(const ::PurchaseItem& product) override;
  std::vector<engine::Ref<engine::GameObject>> itemList;
};

// The triple-match pass's golden ticket, first in the full lists while the pass sells it.
class UITMatchShopGoldenTicketItem {
 public:
  static inline const std::string Path = "Activity/TMBattlePass/Prefabs/UIShopGoldPass";
  ~UITMatchShopGoldenTicketItem();
  void Init(engine::GameObject* node);
  // Hides the offer once the pass is no longer open.
  void Tick();
  engine::GameObject* Node() const { return node_.get(); }

 private:
  engine::Ref<engine::GameObject> node_;
  Framework::EventListener bought_;
  bool listening_ = false;
};

// The two remove-ads offers, last in the full lists: the plain one and the one with a bonus.
class UITMatchShopRemoveAdsItem {
 public:
  static inline const std::string Path = "Prefabs/UI/TMatch/RemoveADS/Prefabs/UITMShopADItem";
  using Buy = std::function<void(int32_t storeId, std::function<void(const ::PurchaseItem&)>)>;
  // False when the remove-ads table offers fewer than two: the view stays hidden.
  bool Init(engine::GameObject* node, Buy buy);
  void BuyOnClick(size_t index);
  void OnIAPSuccessEvent(const ::PurchaseItem& product);
  engine::GameObject* Node() const { return node_.get(); }
  std::vector<RemoveAds::ShopInfo> removeAdsCfg;

 private:
  engine::Ref<engine::GameObject> node_;
  Buy buy_;
};

class UITMatchStoreBase : public UIWindowController {
 public:
  static constexpr int32_t TMCash = 50001, TMTicket = 50002;

  void Init();
  void TryAddGoldenPassGiftView();
  void TryAddRemoveAdsView();
  void BuyOnClick(const TMatchIAPItemData& itemData, std::function<void(const ::PurchaseItem&)> cb);
  // Starts the store purchase of a catalogue item; on success `cb` (the offer flies what was bought), then the
  // window replaces offers at their limit.
  void Purchase(int32_t storeId, std::function<void(const ::PurchaseItem&)> cb);
  void Update() override;
  void OnIAPSuccessEvent(const ::PurchaseItem& product);
  // The back key closes the shop, as its close button does.
  bool OnBack() override {
    CloseWindowWithinUIMgr(true);
    return true;
  }

  engine::Ref<engine::GameObject> content, noAdPackItem, statusText;
  bool init = false;
  std::vector<std::unique_ptr<UITMatchShopOfferView>> shopCoinItemViews, shopPackItemViews;
  std::unique_ptr<UITMatchShopGoldenTicketItem> goldenTicketItem;
  std::unique_ptr<UITMatchShopRemoveAdsItem> removeAdsItem;
  std::shared_ptr<UITMatchStoreBaseData> drivedParam;

 protected:
  virtual std::string ContentPath() const = 0;
  // The full shop shows the mode's tickets and coins over itself; a pop-up hides the bar and is itself where
  // the mode's money flies.
  virtual bool InPopupFrame() const { return true; }
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  using UIWindowController::OnOpenWindow;
  void OnDestroy() override;

 private:
  void ShowBar();
  void AddView(const TMatchIAPItemData& shown);
  engine::Ref<engine::GameObject> MakeNode(const std::string& path);
  void ShowStatus(const std::string& key);
  bool buying_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  engine::Ref<engine::Transform> flyPoint_;
  std::vector<int32_t> flyIds_;
};

class UITMatchStoreController : public UITMatchStoreBase {
 public:
  static inline const std::string Path = "TMatch/UITMatchShop/Prefabs/UIShopMain";
  static UITMatchStoreController* Open(std::shared_ptr<UITMatchStoreBaseData> data = nullptr);

 protected:
  std::string ContentPath() const override { return "Root/ShopScrollView/Viewport/Content"; }
  bool InPopupFrame() const override { return false; }
  void PrivateAwake() override;
};

class UITMatchShopPopupController : public UITMatchStoreBase {
 public:
  static inline const std::string Path = "TMatch/UITMatchShop/Prefabs/UIShopPopup";
  // Callers pass nothing: the pop-up always shows only its own rows.
  static UITMatchShopPopupController* Open();

 protected:
  std::string ContentPath() const override { return "Root/InsideGroup/ShopScrollView/Viewport/Content"; }
  void PrivateAwake() override;
};

class UITMatchShopMorePopupController : public UITMatchStoreBase {
 public:
  static UITMatchShopMorePopupController* Open();

 protected:
  std::string ContentPath() const override { return "Root/InsideGroup/ShopScrollView/Viewport/Content"; }
  void PrivateAwake() override;
};
