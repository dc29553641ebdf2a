// An endless-shop step.
#include "ui/shop/EndlessShopUIItem.h"

#include "economy/RewardItem.h"

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Prefab.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Selectable.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/shop/ShopRewardCell.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UITextHintController.h"

namespace {

// An unknown bonus id gives an empty result, which lets the caller skip filling the cell.
std::optional<ResData> BonusAsReward(int32_t bonusId) {
  const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(bonusId);
  if (!bonus) return std::nullopt;
  ResData rd = bonus->ToResData();
  return rd;
}


// Waits for the bubble's state to finish (at once without a clip), then marks the bubble shown.
engine::Routine BubbleShown(IEndlessShopWindowHost* host, engine::Ref<engine::Animator> ani, std::string state) {
  // The state starts at the animator's next update; one that never starts does not hold the bubble back.
  for (int notStarted = 0; ani;) {
    // Waiting comes first in each round, so the state is never read in the frame that asked for
    // it. The animator can vanish during the wait, hence the second test.
    co_await engine::NextFrame{};
    if (!ani) break;
    auto info = ani->GetCurrentAnimatorStateInfo(0);
    if (info.IsName(state)) {
      // A normalized time of 1 means one full play. The length test ends the wait for a state with
      // no clip.
      if (info.length <= 0 || info.normalizedTime >= 1) break;
    } else if (++notStarted > 3) {
      // The count is not reset: three frames outside the state are tolerated, the fourth makes it
      // 4 and ends the wait.
      break;
    }
  }
  host->IsBubbleShowing = true;
}

}  // namespace

EndlessShopUIItem::~EndlessShopUIItem() = default;

// The button sits on the "Root" child, not on the node passed in. The listener holds a bare
// `this`, so Release() must detach it before the item is destroyed.
void EndlessShopUIItem::Bind(engine::GameObject* button, void (EndlessShopUIItem::*handler)()) {
  if (auto b = NodeViews::ComponentAt<engine::Button>(button, "Root"))
    b->onClick.AddListener([this, handler] { (this->*handler)(); });
}

// shopListIndex picks the row in the config list, while index is the step's position in the order
// of taking. The order inside matters: the row and the button nodes must be set before
// UpdateState() reads them, and the bubble's reward nodes are collected for later taps on the bag.
void EndlessShopUIItem::Init(engine::GameObject* go, int32_t shopListIndex, int32_t index,
                             IEndlessShopWindowHost* parent, const EndlessShopListJson& data) {
  _go = engine::Ref<engine::GameObject>(go);
  shopID = shopListIndex;
  _index = index;
  _parent = parent;
  shopListData = data;
  m_IsItemRewarded = false;
  const auto at = static_cast<size_t>(shopListIndex);
  // An index outside the list leaves the row empty. UpdateState() then sees type -1 and
  // ShowRewards() sees no rewards.
  discountData.reset();
  if (shopListIndex >= 0 && at < data.list.size())
    discountData = Quenlow::StrategyDataConfigManager::Instance()->GetEndlessShopDiscountData(data.list[at]);
  // The colour list may be shorter than the offer list; a step without an entry gets UIBg1.
  const bool purple = shopListIndex >= 0 && at < data.colorlist.size() && data.colorlist[at] == 1;
  NodeViews::Show(go, "UIBg1", !purple);
  NodeViews::Show(go, "UIBg2", purple);
  if (auto b = NodeViews::ComponentAt<engine::Button>(go, "RewardBag/Box"))
    b->onClick.AddListener([this] { OnRewardBagClicked(); });
  objBtnFree = engine::Ref<engine::GameObject>(NodeViews::Node(go, "ButtonBagFree"));
  objBtnBuyMoney = engine::Ref<engine::GameObject>(NodeViews::Node(go, "ButtonBagBuy"));
  objBtnBuyGold = engine::Ref<engine::GameObject>(NodeViews::Node(go, "ButtonBagBuy_Coin"));
  objFinished = engine::Ref<engine::GameObject>(NodeViews::Node(go, "UIFinish"));
  txtCoinCost = NodeViews::ComponentAt<engine::Text>(objBtnBuyGold.get(), "Root/Text");
  txtMoneyCost = NodeViews::ComponentAt<engine::Text>(objBtnBuyMoney.get(), "Root/Text");
  Bind(objBtnFree.get(), &EndlessShopUIItem::OnBtnFreeClicked);
  Bind(objBtnBuyMoney.get(), &EndlessShopUIItem::OnBtnBuyWithMoneyClicked);
  Bind(objBtnBuyGold.get(), &EndlessShopUIItem::OnBtnBuyWithGoldClicked);
  UpdateState();
  objBubbleBox = engine::Ref<engine::GameObject>(NodeViews::Node(go, "BubbleBoxGroup"));
  if (parent) parent->aniBubble = NodeViews::ComponentAt<engine::Animator>(objBubbleBox.get(), "");
  objRewards.clear();
  objRewards.emplace_back(NodeViews::Node(objBubbleBox.get(), "Content/Reward1"));
  objRewards.emplace_back(NodeViews::Node(objBubbleBox.get(), "Content/Reward2"));
  ShowRewards();
  if (parent && parent->RoutineHost()) {
    // The delayed work holds a weak copy of the _alive token, so Release() or destruction cancels
    // it without touching the item. The delay staggers the steps: index 0 starts at once, index 3
    // after 0.3.
    std::weak_ptr<int> alive = _alive;
    engine::Ref<engine::GameObject> step = _go;
    parent->RoutineHost()->StartCoroutine(CommonUtils::DelayWork(_index * 0.1f, [alive, step] {
      if (!alive.expired() && step) ShopRewardCell::PlayIfAnimated(step.get(), "Appear");
    }));
  }
}

void EndlessShopUIItem::ShowRewards() {
  engine::GameObject* go = _go.get();
  // The conditional yields a temporary vector, which the const reference keeps alive to the end of
  // the function.
  const auto& ids = discountData ? discountData->rewards : std::vector<int32_t>();
  // Up to three rewards are laid out as cells; a fourth switches to the bag, whose contents
  // OnRewardBagClicked() shows in the bubble.
  if (ids.size() > 3) {
    NodeViews::Show(go, "RewardGroup", false);
    NodeViews::Show(go, "RewardBag", true);
    return;
  }
  NodeViews::Show(go, "RewardGroup", true);
  NodeViews::Show(go, "RewardBag", false);
  auto* group = NodeViews::Node(go, "RewardGroup");
  if (!group) return;
  // Everything is hidden first, so that cells beyond the reward count do not stay visible.
  for (auto* child : group->transform()->children()) child->gameObject()->SetActive(false);
  for (size_t i = 0; i < ids.size(); ++i) {
    auto* cell = ShopRewardCell::NthItem(group, i);
    if (!cell) continue;
    cell->SetActive(true);
    if (auto rd = BonusAsReward(ids[i])) ShopRewardCell::Fill(cell, *rd);
  }
}

// Derives the whole look from the current step number c. With c = 2, steps 0 and 1 are finished,
// step 2 can be taken, and steps 3 and up show their button with a lock.
void EndlessShopUIItem::UpdateState() {
  const int32_t c = PurchaseShopSubSystem::Instance()->CurShopDiscountID();
  CommonUtils::Log(TextFormat::Format(" curShopDiscountID = {0}, index = {1}", c, _index));
  // Type 0 is free, 1 real money, 2 coins. The -1 of a missing row matches none, so no button is
  // shown.
  const int32_t type = discountData ? discountData->type : -1;
  m_IsItemRewarded = _index < c;
  const bool taken = m_IsItemRewarded;
  if (objBtnBuyMoney) objBtnBuyMoney->SetActive(_index >= c && type == 1);
  if (objBtnFree) objBtnFree->SetActive(!taken && type == 0);
  if (objBtnBuyGold) objBtnBuyGold->SetActive(!taken && type == 2);
  if (objFinished) objFinished->SetActive(taken);
  _lock = c < _index;
  // A finished step has no visible button, so its price and lock need no update.
  if (taken) return;
  engine::GameObject* shown = nullptr;
  if (type == 2) {
    // The cost field depends on the type: here it is the price itself, for type 1 it is the id of
    // a purchase item whose localized price is shown.
    if (txtCoinCost) txtCoinCost->SetText(std::to_string(discountData->cost));
    shown = objBtnBuyGold.get();
  } else if (type == 1) {
    if (auto item = IapDataConfigManager::Instance()->GetPurchaseItem(discountData->cost))
      if (txtMoneyCost) txtMoneyCost->SetText(PurchaseSubSystem::Instance()->GetLocalizedPriceString(item->product_id, 0));
    shown = objBtnBuyMoney.get();
  } else if (type == 0) {
    shown = objBtnFree.get();
  } else {
    return;
  }
  NodeViews::Show(shown, "Root/UILock", _lock);
}

// Gives the finished look at once, without asking for the current step number. A repeated call
// does nothing.
void EndlessShopUIItem::OnRewarded() {
  if (m_IsItemRewarded) return;
  m_IsItemRewarded = true;
  for (auto* b : {objBtnFree.get(), objBtnBuyMoney.get(), objBtnBuyGold.get()})
    if (b) b->SetActive(false);
  if (objFinished) objFinished->SetActive(true);
}

// Reads the live step number, whereas IsItemRewarded() returns what the last UpdateState() or
// OnRewarded() stored.
bool EndlessShopUIItem::IsReward() const { return _index < PurchaseShopSubSystem::Instance()->CurShopDiscountID(); }

void EndlessShopUIItem::FlyOut() {
  if (_go) ShopRewardCell::PlayIfAnimated(_go.get(), "Close");
}

void EndlessShopUIItem::OnRewardBagClicked() {
  if (!discountData || !objBubbleBox) return;
  const auto& ids = discountData->rewards;
  // The first two cells come from the prefab and the rest are clones of the second. With four
  // rewards, i = 2 and i = 3 each append a clone; the next tap finds four cells and clones none.
  for (size_t i = 0; i < ids.size(); ++i) {
    engine::GameObject* cell = nullptr;
    if (i < objRewards.size() && objRewards[i]) {
      cell = objRewards[i].get();
    } else if (objRewards.size() > 1 && objRewards[1]) {
      auto copy = engine::Instantiate(objRewards[1].get(), objRewards[1]->transform()->parent(), false);
      cell = copy.get();
      // A slot whose node has gone is refilled in place, which keeps cell i matched to reward i.
      if (i < objRewards.size())
        objRewards[i] = copy;
      else
        objRewards.push_back(copy);
    }
    if (!cell) continue;
    cell->SetActive(true);
    RewardItem(cell, ids[i]);
  }
  // The second cell doubles as the clone template, so it is hidden rather than removed when there
  // are fewer than two rewards.
  if (objRewards.size() > 1 && objRewards[1]) objRewards[1]->SetActive(ids.size() > 1);
  objBubbleBox->SetActive(true);
  if (!_parent || !_parent->aniBubble) return;
  engine::Ref<engine::Animator> ani = _parent->aniBubble;
  ani->Play("Normal");
  // The same name goes to BubbleShown(), which waits for exactly the state started here.
  const std::string state = _index == 0 ? "AppearDown" : "AppearUp";
  ani->Play(state);
  if (auto* host = _parent->RoutineHost())
    host->StartCoroutine(BubbleShown(_parent, ani, state));
  else
    _parent->IsBubbleShowing = true;
}

void EndlessShopUIItem::ShowTipOnLocked() {
  UITextHintController::ShowTip(LocalizationManager::Instance()->GetLocalizedString("UI_RV_shop_lock_hint"));
}

void EndlessShopUIItem::OnBtnFreeClicked() {
  if (_lock) {
    ShowTipOnLocked();
    return;
  }
  if (_parent) _parent->OnReward(GiftBuyType::Free);
}

void EndlessShopUIItem::OnBtnBuyWithMoneyClicked() {
  if (_lock) {
    ShowTipOnLocked();
    return;
  }
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  // One purchase at a time: m_Buying stays set until the purchase answers.
  if (!discountData || m_Buying) return;
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(discountData->cost);
  // Leaves before m_Buying is set, since no callback would come to clear it.
  if (!item) return;
  m_Buying = true;
  std::weak_ptr<int> alive = _alive;
  IEndlessShopWindowHost* parent = _parent;
  // The purchase grants the step whatever this row does; the window only follows once it is shown.
  PurchaseShopSubSystem::Instance()->ExpectPaidStep([alive, parent](bool finished) {
    if (!alive.expired() && parent) parent->OnTaken(finished);
  });
  // Started only after the step's handler is registered, so the handler is in place however soon
  // the purchase ends.
  PurchaseSubSystem::Instance()->PurchaseItem(
      item->product_id,
      [this, alive](bool, const std::string&) {
        // The result is ignored: success and failure both free the button. The token is tested
        // before `this` is used.
        if (!alive.expired()) m_Buying = false;
      },
      true);
}

void EndlessShopUIItem::OnBtnBuyWithGoldClicked() {
  if (_lock) {
    ShowTipOnLocked();
    return;
  }
  // The row only passes the cost on; its own look changes when UpdateState() or OnRewarded() is
  // called.
  if (_parent && discountData) _parent->OnBuyWithGold(discountData->cost);
}

// Dropping the token turns pending delays and purchase callbacks into no-ops. The fresh one lets
// work started by a later Init() run again.
void EndlessShopUIItem::Release() {
  _alive.reset();
  _alive = std::make_shared<int>(0);
  for (auto* b : {objBtnFree.get(), objBtnBuyMoney.get(), objBtnBuyGold.get()})
    if (auto button = NodeViews::ComponentAt<engine::Button>(b, "Root")) button->onClick.RemoveAllListeners();
}
