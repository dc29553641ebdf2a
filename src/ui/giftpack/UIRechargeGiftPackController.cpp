// The recharge gift pack's window and its pack cells.
#include "ui/giftpack/UIRechargeGiftPackController.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "economy/ResourceId.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "ui/UIManager.h"
#include "ui/effects/FlyEffectManager.h"
#include "ui/triplematch/UIItemBoxController.h"
#include "ui/widgets/helpers/NodeViews.h"

using Activity::TMRechargeGiftPack::Base;
using Activity::TMRechargeGiftPack::Model;
using Activity::TMRechargeGiftPack::UIBundleCell;

namespace {

// Builds the gift pack window from its prefab and runs the sequence after a purchase. Init asks
// the model for the unlock index and the user's packs, makes a UIBundleCell per usable pack and
// gives it state 0, 1 or 2. A tap on a buy button finds its cell by shop id and reaches
// Model::Purchase through OnBuyClick. OnBuySuccess starts the item flights, and the end of the
// first one starts SuccessSequence, which turns the cell, grows the bar and unlocks the next pack
// or shows the final reward. Meanwhile isPlayingAnimation blocks buying and closing, so the paths
// that finish the sequence must clear it.
engine::Ref<engine::GameObject> Find(engine::GameObject* root, const std::string& path) {
  return engine::Ref<engine::GameObject>(NodeViews::Node(root, path));
}
void Write(const engine::Ref<engine::GameObject>& node, const std::string& text) {
  NodeViews::SetText(node.get(), "", text);
}
// A missing node is ignored, and a node already in the wanted state is left alone.
void SetShown(const engine::Ref<engine::GameObject>& node, bool shown) {
  if (node && node->activeSelf() != shown) node->SetActive(shown);
}
// Replaces a button's listeners with `action`.
void Bind(const engine::Ref<engine::GameObject>& node, std::function<void()> action) {
  if (!node) return;
  if (auto button = node->GetComponent<engine::Button>()) {
    // Clearing first means that binding twice still leaves one action per click.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
  }
}

}  // namespace

namespace Activity::TMRechargeGiftPack {

UIBundleCell::UIBundleCell(engine::GameObject* root, Base rechargeBaseConfig, std::function<void(int32_t)> onBuyClick)
    : _root(root), _rechargeBaseConfig(std::move(rechargeBaseConfig)), _onBuyClick(std::move(onBuyClick)) {
  _buyButton = Find(root, "NotBuy/BuyButton");
  _buyPriceText = Find(root, "NotBuy/BuyButton/Text");
  _buyPriceText2 = Find(root, "NotBuy/LockButton/Text");
  _lockButton = Find(root, "NotBuy/LockButton");
  _coinText = Find(root, "NotBuy/CoinGroup/NumberText");
  _tagGroup = Find(root, "NotBuy/TagGroup");
  _tagNumberText = Find(root, "NotBuy/TagGroup/NumberText");
  _rewardGroup = Find(root, "NotBuy/ItemGroup");
  _rewardItem_prefab = Find(root, "NotBuy/ItemGroup/UIRechargeGiftPackItem");
  _bought = Find(root, "Bought");
  // The template stays hidden in the prefab; Refresh clones it and activates the clones.
  SetShown(_rewardItem_prefab, false);
  _animator = root->GetComponent<engine::Animator>();
  if (_coinText) _coinTr = engine::Ref<engine::Transform>(_coinText->transform());
  // The cell is copied into the window's list; the button finds it there by its pack.
  const int32_t shopId = _rechargeBaseConfig.ShopId;
  // The action holds the shop id and not `this`: the cell is a local of Init and is moved into
  // `_cells`, so a pointer to it would dangle.
  Bind(_buyButton, [shopId] {
    if (auto* window = UIRechargeGiftPackController::Get())
      for (auto& cell : window->Cells())
        if (cell.BaseConfig().ShopId == shopId) cell.OnBuyButtonClicked();
  });
}

// Redraws the whole cell for a state and may be called again at will, as the item copies are
// rebuilt from scratch.
void UIBundleCell::Refresh(int32_t state) {
  _state = state;
  const std::string price = Model::GetPrice(_rechargeBaseConfig.ShopId);
  Write(_buyPriceText, price);
  Write(_buyPriceText2, price);
  // Entry 0 of the pack is the coin amount with its own label; the loop below starts at entry 1
  // for that reason.
  if (!_rechargeBaseConfig.ItemNums.empty()) Write(_coinText, std::to_string(_rechargeBaseConfig.ItemNums.front()));
  // A Discount of 80 shows the tag with "80%"; 100 or more hides it.
  SetShown(_tagGroup, _rechargeBaseConfig.Discount < 100);
  Write(_tagNumberText, TextFormat::Format("{0}%", _rechargeBaseConfig.Discount) + "\n");
  // The old copies are destroyed before the list forgets them, otherwise a second Refresh would
  // add a second row of items.
  for (auto& item : _itemList)
    if (item) engine::Destroy(item.get());
  _itemList.clear();
  auto* items = ItemModel::Instance();
  // The shorter list sets the limit: four ids with three amounts give n = 3, so entries 1 and 2
  // are drawn.
  const size_t n = std::min(_rechargeBaseConfig.ItemIds.size(), _rechargeBaseConfig.ItemNums.size());
  for (size_t e = 1; e < n && _rewardItem_prefab && _rewardGroup; ++e) {
    const int32_t id = _rechargeBaseConfig.ItemIds[e];
    const auto* row = items->GetConfigById(id);
    if (!row) continue;
    auto copy = engine::Instantiate(_rewardItem_prefab.get(), _rewardGroup->transform(), false);
    if (!copy) continue;
    _itemList.push_back(copy);
    copy->SetActive(true);
    NodeViews::SetSprite(copy.get(), "Icon", items->GetItemSprite(id, true));
    // Timed items show a duration taken from their own config row; the others show the amount from
    // the pack.
    const bool timed = row->Type == static_cast<int32_t>(ItemType::AddDuration);
    const bool ticket = timed && !row->Param.empty() && row->Param[0] == static_cast<int32_t>(ResourceId::TMTicket);
    NodeViews::Show(copy.get(), "Icon/Icon1", ticket);
    NodeViews::Show(copy.get(), "Tagbg", timed);
    NodeViews::Show(copy.get(), "NumberText", !timed);
    if (timed) {
      // Widened to 64 bits before the multiplication, as a 32-bit product would overflow from
      // 2,147,484 upwards. A row without a second parameter gives 0.
      const int64_t unit = row->Param.size() > 1 ? int64_t{row->Param[1]} * 1000 : 0;
      NodeViews::SetText(copy.get(), "Tagbg/NumberText", CommonUtils::FormatPropItemTime(unit, true));
      if (ticket) NodeViews::Show(copy.get(), "Tagbg/Unlimited", false);
    } else {
      NodeViews::SetText(copy.get(), "NumberText", std::to_string(_rechargeBaseConfig.ItemNums[e]));
    }
  }
  // The bought look, which the pack's clips do not draw.
  SetShown(_bought, state == 2);
  // Returns before ShowButtons, which would bring the lock button up whenever the pack is not on
  // sale.
  if (state == 2) {
    SetShown(_buyButton, false);
    SetShown(_lockButton, false);
    Play("puzzle");
    return;
  }
  Play(state == 1 ? "unlock" : "lock");
  ShowButtons(state == 1);
}

// The listener stays bound in every state, so the state check is what keeps a locked or bought
// pack from starting a purchase.
void UIBundleCell::OnBuyButtonClicked() {
  if (_state == 1 && _onBuyClick) _onBuyClick(_rechargeBaseConfig.ShopId);
}

// Index 0 is the first item copy, not the coin; an index past the copies gives null.
engine::Transform* UIBundleCell::GetItemTr(size_t index) const {
  return index < _itemList.size() && _itemList[index] ? _itemList[index]->transform() : nullptr;
}

float UIBundleCell::PlayBuySuccessAni() {
  // The last sibling is drawn over the others, so neighbouring packs do not cover the turning
  // cell.
  if (_root) _root->transform()->SetAsLastSibling();
  Play("turnPuzzle");
  return _animator ? std::max(0.0f, _animator->GetCurrentAnimatorStateInfo(0).length) : 0.0f;
}

// Changes the state and the buttons without a Refresh, so the item copies stay. `_state` has to
// become 1 here or OnBuyButtonClicked would keep ignoring taps.
void UIBundleCell::PlayUnlockAni() {
  if (_animator) _animator->Play("unlocking", 0, 0.0f);
  _state = 1;
  ShowButtons(true);
}

void UIBundleCell::Play(const char* state) {
  if (_animator) _animator->Play(state);
}

void UIBundleCell::ShowButtons(bool onSale) {
  SetShown(_buyButton, onSale);
  SetShown(_lockButton, !onSale);
}

}  // namespace Activity::TMRechargeGiftPack

// ---- the window ----

UIRechargeGiftPackController* UIRechargeGiftPackController::Open() {
  if (!UIManager::HasInstance()) return nullptr;
  return dynamic_cast<UIRechargeGiftPackController*>(UIManager::Instance()->OpenActivityWindow(Path));
}

// Null unless the window exists and reports itself opened, so callers must test the result.
UIRechargeGiftPackController* UIRechargeGiftPackController::Get() {
  if (!UIManager::HasInstance()) return nullptr;
  auto* window = UIManager::Instance()->GetOpenedWindow<UIRechargeGiftPackController>();
  return window && window->IsWindowOpened() ? window : nullptr;
}

void UIRechargeGiftPackController::Close() {
  if (auto* window = Get()) window->CloseWindowWithinUIMgr(true);
}

void UIRechargeGiftPackController::PrivateAwake() {
  BindEvent("Root/CloseButton", [this] { OnCloseClick(); });
  _timerText = NodeViews::ComponentAt<engine::Text>(gameObject(), "Root/TimeGroup/TimeText");
  _tipsText = Find(gameObject(), "Root/TipsText");
  _progressSlider = NodeViews::ComponentAt<engine::Slider>(gameObject(), "Root/Slider");
  _finalRewardText = Find(gameObject(), "Root/Slider/Icon4/NumberText");
  _flyTips = Find(gameObject(), "Root/FlyNum");
  _giftGroup = Find(gameObject(), "Root/GiftGroup");
  // Runs after the lookups because it uses the slider, the gift group, the reward label and the
  // timer text.
  Init();
  QLBI::SendGameEvent(GameEventType::GameEventTmRechargeShow, "", "", "", "");
}

void UIRechargeGiftPackController::Init() {
  auto* model = Model::Instance();
  // The index counts the bought packs and is also the position of the pack on sale; 4 means that
  // the whole chain is bought.
  unlockIndex = model->GetUnLockIndex();
  // One bought pack of four puts the bar at 1 / 4 = 0.25.
  if (_progressSlider) _progressSlider->SetValue(static_cast<float>(unlockIndex) / GroupCount);
  _cells.clear();
  _rechargeConfig = model->GetUserGroupRecharge();
  for (int32_t i = 0; i < Model::GiftPackNum; ++i) {
    const std::string name = TextFormat::Format("GiftPack_{0}", i + 1);
    auto node = _giftGroup ? Find(_giftGroup.get(), name) : engine::Ref<engine::GameObject>();
    if (!node) continue;
    std::optional<Base> pack;
    if (_rechargeConfig && i < static_cast<int32_t>(_rechargeConfig->Gifts.size()))
      pack = Model::GetRechargeBaseConfigWithID(_rechargeConfig->Gifts[static_cast<size_t>(i)]);
    // A position without a configured pack hides its node and gets no cell.
    if (!pack) {
      node->SetActive(false);
      continue;
    }
    engine::Ref<UIRechargeGiftPackController> self(this);
    UIBundleCell cell(node.get(), *pack, [self](int32_t shopId) {
      if (self) self->OnBuyClick(shopId);
    });
    // With unlockIndex 2, packs 0 and 1 are bought (2), pack 2 is on sale (1) and pack 3 is locked
    // (0).
    cell.Refresh(i == unlockIndex ? 1 : (i < unlockIndex ? 2 : 0));
    _cells.push_back(std::move(cell));
    if (auto lock = Find(node.get(), "NotBuy/LockButton")) Bind(lock, [self] {
        if (self) self->ShowFlyTips();
      });
    // Milestone icons already passed are hidden: with unlockIndex 2, Icon1 and Icon2 go and Icon3
    // and Icon4 stay.
    NodeViews::Show(gameObject(), TextFormat::Format("Root/Slider/Icon{0}", i + 1), i >= unlockIndex);
  }
  if (_rechargeConfig && !_rechargeConfig->FinalRewardCnt.empty())
    Write(_finalRewardText, TextFormat::Format("x{0}", _rechargeConfig->FinalRewardCnt.front()));
  RefreshTimer();
}

void UIRechargeGiftPackController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  auto ticket = std::make_shared<ItemBarSlot>(static_cast<int32_t>(ResourceId::TMTicket), false, true);
  auto cash = std::make_shared<ItemBarSlot>(static_cast<int32_t>(ResourceId::TMCash), false, true);
  ShowItemBar(ticket, cash, nullptr, ItemBarModel::ItemBarStyle::TMatchRoot);
}

// Gathers frame time and redraws the count-down about once a second: frames of 0.4 s reach 1.2 on
// the third, which refreshes and starts again from 0.
void UIRechargeGiftPackController::Update() {
  _tick += engine::Time::deltaTime();
  if (_tick < 1.0f) return;
  _tick = 0.0f;
  RefreshTimer();
}

void UIRechargeGiftPackController::RefreshTimer() {
  auto* model = Model::Instance();
  if (_timerText && model->HasEntity())
    _timerText->SetText(CommonUtils::FormatLongToTimeStr(static_cast<int64_t>(model->CountDown()), false));
}

// Taps during the purchase sequence are dropped, so a second purchase cannot start from here while
// cells are changing.
void UIRechargeGiftPackController::OnBuyClick(int32_t shopId) {
  if (isPlayingAnimation) return;
  Model::Purchase(shopId);
}

void UIRechargeGiftPackController::OnCloseClick() {
  if (isPlayingAnimation) return;
  CloseWindowWithinUIMgr(true);
}

// Reports the back key as handled even when OnCloseClick refuses to close during an animation.
bool UIRechargeGiftPackController::OnBack() {
  OnCloseClick();
  return true;
}

void UIRechargeGiftPackController::ShowFlyTips() {
  if (!_flyTips) return;
  // Switching off and on again re-enables the node even if the tip is still showing.
  _flyTips->SetActive(false);
  _flyTips->SetActive(true);
  engine::Ref<engine::GameObject> tips = _flyTips;
  // The node is passed as a parameter because a coroutine keeps its parameters in its frame; a
  // capture would die with the temporary lambda at the first wait.
  StartCoroutine([](engine::Ref<engine::GameObject> t) -> engine::Routine {
    co_await engine::WaitForSeconds{1.5f};
    if (t) t->SetActive(false);
  }(tips));
}

// Expects a pack with at least one item and a cell with the same Id; otherwise it returns before
// the animation flag is set, and the window stays usable.
void UIRechargeGiftPackController::OnBuySuccess(const Base& baseConfig) {
  if (baseConfig.ItemIds.empty() || baseConfig.ItemNums.empty()) return;
  auto it = std::find_if(_cells.begin(), _cells.end(),
                         [&](const UIBundleCell& c) { return c.BaseConfig().Id == baseConfig.Id; });
  if (it == _cells.end()) return;
  // The sequence takes an index, as it runs later and a plain number does not depend on an
  // iterator staying valid.
  const size_t cell = static_cast<size_t>(it - _cells.begin());
  // The grant is in the wallet already; the flights only show it.
  isPlayingAnimation = true;
  engine::Ref<UIRechargeGiftPackController> self(this);
  // The flight of entry 0 carries the callback that starts SuccessSequence.
  ItemFlyModel::Instance()->PlayItemAdd(baseConfig.ItemIds.front(), baseConfig.ItemNums.front(), it->CoinTr(),
                                        [self, cell] {
                                          if (self) self->StartCoroutine(self->SuccessSequence(cell));
                                        });
  const size_t n = std::min(baseConfig.ItemIds.size(), baseConfig.ItemNums.size());
  // The remaining flights have no callback; entry 1 starts from item copy 0, hence e - 1.
  for (size_t e = 1; e < n; ++e)
    ItemFlyModel::Instance()->PlayItemAdd(baseConfig.ItemIds[e], baseConfig.ItemNums[e], it->GetItemTr(e - 1));
}

engine::Routine UIRechargeGiftPackController::SuccessSequence(size_t cell) {
  isPlayingAnimation = true;
  if (cell < _cells.size()) {
    const float turn = _cells[cell].PlayBuySuccessAni();
    if (turn > 0) co_await engine::WaitForSeconds{turn};
    // Redrawn as bought after the wait, so the turn plays on the old look.
    _cells[cell].Refresh(2);
  }
  // Read from the model again, while `unlockIndex` still holds the value from Init. Without
  // progress there is nothing to unlock, so the flag is cleared and the sequence ends.
  const int32_t newIndex = Model::Instance()->GetUnLockIndex();
  if (newIndex <= unlockIndex || newIndex > static_cast<int32_t>(_cells.size())) {
    isPlayingAnimation = false;
    co_return;
  }
  // The bar grows to the new quarter over a second.
  const float from = _progressSlider ? _progressSlider->value() : 0.0f;
  const float to = static_cast<float>(newIndex) * 0.25f;
  // Linear over time: from 0.25 to 0.5, after half a second the bar is at 0.375. The clamp of t to
  // 1 keeps the last step from passing the target.
  for (float t = 0.0f; t < 1.0f && _progressSlider;) {
    co_await engine::NextFrame{};
    t = std::min(1.0f, t + engine::Time::deltaTime());
    _progressSlider->SetValue(from + (to - from) * t);
  }
  co_await engine::WaitForSeconds{1.0f};
  engine::Ref<UIRechargeGiftPackController> self(this);
  // Node names count from 1 and cells from 0: for newIndex 1, Icon1 flies to GiftPack_2, which is
  // cell 1.
  if (newIndex < Model::GiftPackNum) {
    auto icon = Find(gameObject(), TextFormat::Format("Root/Slider/Icon{0}", newIndex));
    auto target = Find(gameObject(), TextFormat::Format("Root/GiftGroup/GiftPack_{0}/NotBuy/LockBG/BG (2)", newIndex + 1));
    // Input is released when the icon lands, and the cell then becomes purchasable.
    FlyIcon(icon.get(), target ? target->transform() : nullptr, [self, icon, newIndex] {
      if (!self) return;
      self->isPlayingAnimation = false;
      SetShown(icon, false);
      if (newIndex < static_cast<int32_t>(self->_cells.size())) self->_cells[static_cast<size_t>(newIndex)].PlayUnlockAni();
    });
    co_return;
  }
  // The chain is complete: its final reward, granted with the last pack, is shown.
  Write(_tipsText, LocalizationManager::Instance()->GetLocalizedString("&key.UI_common_completed"));
  auto icon = Find(gameObject(), "Root/Slider/Icon4");
  auto bg = Find(gameObject(), "Root/BG");
  // Copied so that the callback has the reward lists without reading them from the window.
  auto config = _rechargeConfig;
  FlyIcon(icon.get(), bg ? bg->transform() : nullptr, [self, icon, config] {
    if (!self) return;
    SetShown(icon, false);
    auto data = std::make_shared<UIItemBoxController::Data>();
    data->boxType = UIItemBoxController::BoxType::NoneNewLine;
    data->HasReceive = true;  // granted and saved with the last pack
    if (config) {
      data->ItemIds = config->FinalRewardId;
      data->ItemNums = config->FinalRewardCnt;
    }
    // The window stays blocked until the reward box finishes. If the box does not open, the line
    // after it releases the window at once.
    data->OnFinish = [self] {
      if (self) self->isPlayingAnimation = false;
    };
    if (!UIItemBoxController::Open(data)) self->isPlayingAnimation = false;
  });
}

// With either end missing the callback runs immediately, so the sequence still finishes and its
// flag is cleared.
void UIRechargeGiftPackController::FlyIcon(engine::GameObject* icon, engine::Transform* to, std::function<void()> arrived) {
  if (!icon || !to) {
    if (arrived) arrived();
    return;
  }
  FlyEffectManager::Instance()->Fly(icon->transform(), to, icon, nullptr, transform(), std::move(arrived), 1, 1.0f, 0,
                                    false, 1.0f, 1.0f);
}

void UIRechargeGiftPackController::OnDestroy() {
  // The lobby's pop-up queue goes on, whoever opened the window.
  if (TMatchLobbyTaskSystem::HasInstance()) TMatchLobbyTaskSystem::Instance()->FinishCurrentTask();
}

ENGINE_REGISTER_COMPONENT(UIRechargeGiftPackController, UIWindowController);
