// The revive gift pack view.
#include "ui/triplematch/TMatchReviveGiftPack.h"

#include <algorithm>
#include <string>

#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "framework/core/EventEnum.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "triplematch/level/TMatchEvents.h"
#include "framework/utils/TextFormat.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Presents one revive pack and carries it from display to purchase. Init must succeed before
// anything is shown or counted; it copies the model's current pack, whose first item is the coins
// and whose later items become copies of a hidden template. A tap hands the pack to
// TMatchReviveModel, whose callback starts the reward flights, and the landing coins hide the view
// and announce the purchase. Disabling or destroying the view ends in Hidden, which closes the
// showing with the model once.
engine::Ref<engine::GameObject> Find(engine::GameObject* root, const char* path) {
  return engine::Ref<engine::GameObject>(NodeViews::Node(root, path));
}
void Write(const engine::Ref<engine::GameObject>& node, const std::string& text) {
  NodeViews::SetText(node.get(), "", text);
}
}  // namespace

void TMatchReviveGiftPack::Awake() {
  auto* root = gameObject();
  m_descText = Find(root, "Root/DesText");
  m_tagText = Find(root, "Root/Tag/TagText1");
  _discountTag = Find(root, "Root/Tag");
  m_reviveTypeImage = Find(root, "Root/BG/Adorn");
  m_coinText = Find(root, "Root/Icon/NumberText");
  m_itemsGroup = Find(root, "Root/ItemsGroup");
  m_item1 = Find(root, "Root/ItemsGroup/Icon1");
  m_buyText = Find(root, "Root/BuyButton/Text");
  // The button is optional: without its node or component the view still shows the pack but takes
  // no taps.
  if (auto* buy = NodeViews::Node(root, "Root/BuyButton")) {
    m_buyButton = buy->GetComponent<engine::Button>();
    if (m_buyButton) m_buyButton->onClick.AddListener([this] { OnBuyClick(); });
  }
}

bool TMatchReviveGiftPack::Init(int32_t showReason) {
  m_showReason = showReason;
  auto* model = TMatchReviveModel::Instance();
  model->SetShowTime();
  const auto* pack = model->GetCurrentShowPack();
  // Both lists need a first entry, since InitViewData reads the coin amount with front().
  // Returning here leaves `shown_` false, so Hidden will not count this as a pack the player
  // passed up.
  if (!pack || pack->ItemIds.empty() || pack->ItemNums.empty()) {
    QuenlowSDK::DebugUtil::LogWarning("TMatchReviveGiftPack: no revive pack to show");
    return false;
  }
  // The view keeps its own copy, so the display, the purchase and the flights all work from the
  // same pack even if the model's current one changes.
  m_reviveGiftpack = *pack;
  shown_ = true;
  InitViewData();
  return true;
}

void TMatchReviveGiftPack::InitViewData() {
  const auto& pack = *m_reviveGiftpack;
  // The row's discount is the share of the price paid (100: none); the tag names the saving, as the shop's do.
  const bool discounted = pack.Discount > 0 && pack.Discount < 100;
  if (_discountTag) _discountTag->SetActive(discounted);
  // A Discount of 80 means 80% of the price is paid, so the tag reads "-20%". Values of 0 or below
  // and 100 or above hide the tag.
  if (discounted) Write(m_tagText, TextFormat::Format("-{0}%", 100 - pack.Discount));
  Write(m_coinText, std::to_string(pack.ItemNums.front()));
  if (m_item1) m_item1->SetActive(false);
  UpdateDes();
  UpdateGift();
  Write(m_buyText, TMatchReviveModel::Instance()->GetPrice(pack.ShopId));
}

// Reason 1 offers time and swaps in the clock icon; any other reason gets the broom text and keeps
// the image already in the layout.
void TMatchReviveGiftPack::UpdateDes() {
  if (m_showReason == 1) {
    Write(m_descText, "&key.UI_special_offer_freetime");
    NodeViews::SetSprite(m_reviveTypeImage.get(), "", QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("TMatchBoost", "ui_common_icon_time"));
  } else {
    Write(m_descText, "&key.UI_special_offer_freebroom");
  }
}

void TMatchReviveGiftPack::UpdateGift() {
  const auto& pack = *m_reviveGiftpack;
  if (!m_item1 || !m_itemsGroup) return;
  auto* items = ItemModel::Instance();
  // Starts at 1 because item 0 is the coins, already shown large.
  for (size_t i = 1; i < pack.ItemIds.size(); ++i) {
    auto copy = engine::Instantiate(m_item1.get(), m_itemsGroup->transform(), false);
    if (!copy) continue;
    copy->SetActive(true);
    _itemList.push_back(copy);
    int32_t id = pack.ItemIds[i];
    NodeViews::SetSprite(copy.get(), "Icon", items->GetItemSprite(id, true));
    const auto* row = items->GetConfigById(id);
    bool timed = row && row->Type == static_cast<int32_t>(ItemType::AddDuration);
    std::string count = i < pack.ItemNums.size() ? std::to_string(pack.ItemNums[i]) : std::string();
    // A timed item shows its duration from Param[1] in place of a count. Widening before the
    // multiplication matters: 3,000,000 * 1000 does not fit in 32 bits.
    if (timed && row->Param.size() > 1) count = CommonUtils::FormatPropItemTime(int64_t{row->Param[1]} * 1000, true);
    NodeViews::SetText(copy.get(), "NumberText", count);
    NodeViews::Show(copy.get(), "InfiniteTag", timed);
  }
}

void TMatchReviveGiftPack::OnBuyClick() {
  if (!m_reviveGiftpack || _buySuccess) return;
  auto* model = TMatchReviveModel::Instance();
  // Raised before the purchase starts and lowered in Hidden, so it stays set until the view goes
  // away.
  model->isInPurchase = true;
  engine::Ref<TMatchReviveGiftPack> self(this);
  model->Purchase(m_reviveGiftpack->ShopId, *m_reviveGiftpack, [self] {
    if (self) self->OnBuySuccess();
  });
}

// The model granted and saved the pack before this runs: the coins fly from their number and free the popup's
// continue when they land; each booster flies from its copy and tells the level's booster bar when it lands.
void TMatchReviveGiftPack::OnBuySuccess() {
  // Set before the flights start: it blocks another tap on the buy button and keeps Hidden from
  // counting a missed purchase when BuySuccess deactivates the view.
  _buySuccess = true;
  const auto& pack = *m_reviveGiftpack;
  engine::Ref<TMatchReviveGiftPack> self(this);
  auto* flights = ItemFlyModel::Instance();
  if (!pack.ItemIds.empty() && !pack.ItemNums.empty())
    flights->PlayItemAdd(pack.ItemIds.front(), pack.ItemNums.front(), m_coinText ? m_coinText->transform() : nullptr,
                         [self] {
                           if (self) self->BuySuccess();
                         });
  else
    BuySuccess();
  const size_t n = std::min(pack.ItemIds.size(), pack.ItemNums.size());
  // The coins have no copy in `_itemList`, so item i starts from entry i - 1: item 1 from copy 0.
  // The bound `n` skips ids without an amount.
  for (size_t i = 1; i < n && i - 1 < _itemList.size(); ++i) {
    const int32_t id = pack.ItemIds[i];
    auto* from = _itemList[i - 1].get();
    // The callback captures the id alone, so the booster bar is told even if the coins landed
    // first and this view is already gone.
    flights->PlayItemAdd(id, pack.ItemNums[i], from ? from->transform() : nullptr,
                         [id] { TMatch::Dispatch(std::make_shared<TMatch::GameItemChangeEvent>(id)); });
  }
}

// Deactivating comes first, so Hidden can settle the model through OnDisable before listeners hear
// of the success.
void TMatchReviveGiftPack::BuySuccess() {
  gameObject()->SetActive(false);
  TMatch::Dispatch(EventEnum::BuyReviveGiftPackSuccess);
}

void TMatchReviveGiftPack::Hidden() {
  // OnDisable and OnDestroy both lead here, and `hidden_` lets the first one count, so a single
  // showing adds at most one missed purchase.
  if (!shown_ || hidden_) return;
  hidden_ = true;
  // A view torn down with the whole game has no save to count into.
  if (!Framework::Manager<QuenlowSDK::Storage::StorageManager>::HasInstance()) return;
  auto* model = TMatchReviveModel::Instance();
  if (!_buySuccess) model->AddNotBuyTimes();
  model->isInPurchase = false;
  model->ClearOnBuySuccess();
}

ENGINE_REGISTER_COMPONENT(TMatchReviveGiftPack);
