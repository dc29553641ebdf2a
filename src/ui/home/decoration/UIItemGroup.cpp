// The choice row and its slots: preview, confirm, cancel, and the node bought by videos or diamonds.
#include "ui/home/decoration/UIItemGroup.h"

#include "ui/UIRoot.h"

#include "analytics/QLBI.h"

#include <algorithm>

#include "engine/assets/SpriteAtlas.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/TimeScheduler.h"
#include "framework/scene/ResObject.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/RoomManager.h"
#include "home/decoration/DecorationPurchase.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "monetisation/AdPlacementMonitors.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "ui/windows/UITipBoxController.h"
#include "ui/windows/UITouchMaskController.h"

namespace {
// The room the row previews in. The paying methods below ask CurrentInRoom instead, so without a
// room the player is in, updateConfirmButton keeps the plain confirm button.
Room* TheRoom() { return RoomManager::Instance()->CurrentInOrMaxUnLockedRoom(); }
void Play(const char* sound) { Quenlow::AudioManager::PlaySound(sound); }
// A missing part is skipped, so a row or slot built without one of its badges or buttons still
// works.
void SetShown(const engine::Ref<engine::GameObject>& go, bool show) {
  if (go) go->SetActive(show);
}
template <typename B>
void SetShown(const engine::Ref<B>& c, bool show) {
  // Hides the whole object the component sits on, not just the component.
  if (c) c->gameObject()->SetActive(show);
}
// The item's icon; without one in the room's icon atlas, its picture in the room's art.
std::shared_ptr<engine::Sprite> SlotIcon(RoomItem* item) {
  if (auto icon = item->Icon()) return icon;
  // For an item "101" in a room with resource id 3 the fallback is "SpriteAtlas/RoomArt3/101".
  return engine::LoadSprite("SpriteAtlas/RoomArt" + std::to_string(item->room()->ResId()) + "/" + item->Id());
}
}  // namespace

// --- UISelectableItem ----------------------------------------------------------------------------

UISelectableItem::UISelectableItem(engine::GameObject* go, const std::string& iconPath, const std::string& selectPath,
                                   const std::string& buttonPath, const std::string&, int32_t status, bool newTag,
                                   std::function<void()> onClick)
    : UIGameObjectWrapper(go), _status(status) {
  _icon = engine::Ref<engine::Image>(GetItem<engine::Image>(iconPath));
  _goSelect = engine::Ref<engine::GameObject>(GetItem(selectPath));
  _goNoBadge = engine::Ref<engine::GameObject>(GetItem("NoBadge"));
  _goPremiumBadge = engine::Ref<engine::GameObject>(GetItem("WithPremiumBadge"));
  _goSelectedBase = engine::Ref<engine::GameObject>(GetItem("SelectedBase"));
  _goNormalBase = engine::Ref<engine::GameObject>(GetItem("NormalBase"));
  _goNewTag = engine::Ref<engine::GameObject>(GetItem("UINewTag"));
  _animator = engine::Ref<engine::Animator>(go->GetComponent<engine::Animator>().get());
  // Must come before updateStatus, which turns the animator on again for a new slot.
  if (_animator) _animator->SetEnabled(false);
  SetSelected(false, false);
  updateStatus(newTag);
  if (buttonPath.empty())
    BindButton(std::move(onClick));
  else
    BindButton(buttonPath, std::move(onClick));
}

// One of the two bases shows at a time. The selection mark also needs showRVPrice to be false, so
// a slot can look selected without the mark.
void UISelectableItem::SetSelected(bool selected, bool showRVPrice) {
  SetShown(_goSelectedBase, selected);
  SetShown(_goNormalBase, !selected);
  SetShown(_goSelect, selected && !showRVPrice);
}

void UISelectableItem::ShowBadge(bool showNoBadge, bool showPremiumBadge, bool showPrice) {
  SetShown(_goNoBadge, showNoBadge);
  SetShown(_goPremiumBadge, showPremiumBadge);
  showPriceBadge = showPrice;
}

void UISelectableItem::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
  if (_icon) _icon->SetSprite(std::move(sprite));
}

void UISelectableItem::SetNew(bool isNew) { SetShown(_goNewTag, isNew); }

void UISelectableItem::ShowGuide(bool show) { SetShown(_goGuide, show); }

void UISelectableItem::updateStatus(bool newTag) {
  SetNew(newTag);
  if (!newTag || !_animator) return;
  // The new slot shows its unlock once, then its animator rests again.
  engine::Ref<engine::Animator> animator = _animator;
  // The clip starts after 0.3 seconds and the animator goes off 3.3 seconds later, 3.6 in all. The
  // callbacks hold the animator rather than the slot, because SetData may discard the slot object
  // before they run.
  animator->SetEnabled(true);
  Framework::TimeScheduler::Schedule(0.3f, [animator] {
    if (!animator) return;
    animator->Play("FurnitureItem_unlock_animate");
    Play("sfx_unlock_decorate");
    Framework::TimeScheduler::Schedule(3.3f, [animator] {
      if (animator) animator->SetEnabled(false);
    });
  });
}

void UISelectableItem::onLockClick() {
  UITipBoxController::Show(LocalizationManager::Instance()->GetLocalizedString("&key.UI_home_tap_lock_item"));
}

// --- UIItemGroup ---------------------------------------------------------------------------------

UIItemGroup::UIItemGroup(engine::GameObject* go, std::function<void(Event)> onEvent)
    : UIGameObjectWrapper(go), _onEvent(std::move(onEvent)) {
  if (auto* t = GetItem("SelectFurnituresGroup/FurnituresLayout")) _normalTransform = engine::Ref<engine::Transform>(t->transform());
  _txtDebug = engine::Ref<engine::Text>(TryGetItem<engine::Text>("SelectFurnituresGroup/DebugId"));
  _btnCancel = engine::Ref<engine::Button>(BindButton("SelectFurnituresGroup/CloseSelectButton/CloseSelectButton",
                                                      [this] { OnSelectionCancelClick(); }));
  _btnOK = engine::Ref<engine::Button>(BindButton("SelectFurnituresGroup/SureSelectButton/SureSelectButton",
                                                  [this] { onSelectionConfirmClick(); }));
  _btnWatchAd = engine::Ref<engine::Button>(BindButton("SelectFurnituresGroup/WatchButton", [this] { OnWatchAdClicked(); }));
  if (_btnWatchAd) AdRewardedVideoPlacementMonitor::Bind(_btnWatchAd->gameObject(), DecorationPurchase::kRVPlacement, nullptr);
  _btnDiamondBuy = engine::Ref<engine::Button>(BindButton("SelectFurnituresGroup/BuyButton", [this] { OnDiamondBuyClicked(); }));
  _goLoadingAds = engine::Ref<engine::GameObject>(GetItem("SelectFurnituresGroup/LoadingAdsButton"));
  _nameText = engine::Ref<engine::Text>(GetItem<engine::Text>("SelectFurnituresGroup/UINameGroup/Text"));
}

UIItemGroup::~UIItemGroup() {
  // The pending check captures this row, so it must not fire after the row is gone.
  if (_adCheck.IsRunning()) Framework::TimeScheduler::Stop(_adCheck);
}

// Looks the node up on each call instead of keeping a pointer. It gives null without a room,
// without a config, or when the room has not built the node.
RoomNode* UIItemGroup::Node() const {
  Room* room = TheRoom();
  return room && _nodeCfg ? room->FindBuiltNode(_nodeCfg->id) : nullptr;
}

// Loads one node into the row and resets what the last one left. SelectItem then previews an item,
// and onSelectionConfirmClick saves it or OnSelectionCancelClick puts the old look back. The
// config must not be null, and SelectItem must follow, as nothing is selected yet.
void UIItemGroup::SetData(std::shared_ptr<TableRoom_Node> nodeCfg, bool is_node_buy) {
  _nodeCfg = std::move(nodeCfg);
  _itemChangeTime = 0;
  _uiItems.clear();
  // The selected item is a plain pointer owned by the room, so it is dropped along with the old
  // slots.
  _selectItem = nullptr;
  _hasPendingItem = false;
  m_AlwaysFirst = false;
  m_IsNodeBuy = is_node_buy;
  if (const TableRoom_ItemType* type = HomeDataConfigManager::Instance()->GetTableItemType(_nodeCfg->nod_Type_ItemType))
    if (_nameText) _nameText->SetText(LocalizationManager::Instance()->GetLocalizedString(type->item_NameKey));
  RoomNode* node = Node();
  _itemList = node ? node->ItemListWithOutOld() : std::vector<RoomItem*>();
  if (_normalTransform) _normalTransform->gameObject()->SetActive(!_hasPendingItem);
  // Starts with the plain confirm button. The price buttons wait for updateConfirmButton, which
  // runs once an item is selected.
  SetShown(_btnWatchAd, false);
  SetShown(_btnDiamondBuy, false);
  SetShown(_goLoadingAds, false);
  SetShown(_btnOK, true);
  Room* room = TheRoom();
  // The row has three slots. With two items the third slot is hidden; items past the third get no
  // slot but stay in the list, so SelectItem can still find them by id.
  for (int32_t i = 0; i < 3; ++i) {
    engine::GameObject* slot = GetItem(TextFormat::Format(kSlotPath, i));
    if (!slot) continue;
    if (static_cast<size_t>(i) >= _itemList.size()) {
      slot->SetActive(false);
      continue;
    }
    RoomItem* item = _itemList[i];
    const std::string id = item->Id();
    const int32_t status = room->Data()->GetItemStatus(_nodeCfg->id, id);
    const bool isNew = room->Data()->GetItemStorage(_nodeCfg->id, id)->NewStatus();
    auto ui = std::make_unique<UISelectableItem>(slot, "UIIconMask/IconTesture", "NoBadge/SelectedIndicator", "", "",
                                                 status, isNew, [this, id] { SelectItem(id); });
    ui->ShowBadge(true, false, false);
    ui->SetIcon(SlotIcon(item));
    slot->SetActive(true);
    ui->ShowGuide(false);
    _uiItems.push_back(std::move(ui));
  }
  if (_btnCancel) _btnCancel->SetInteractable(true);
  // The slots were made with the item's own new status, which may start the unlock animation. This
  // call then sets the visible tag from the saved list of new items.
  UpdateNewState();
  if (_txtDebug) {
    _txtDebug->gameObject()->SetActive(GlobalData::g_ShowId);
    if (GlobalData::g_ShowId) _txtDebug->SetText(std::to_string(_nodeCfg->id));
  }
  // Clears the view of the chosen node by hiding the listed nodes that are owned or clean nodes.
  // RevertHideNodes repeats the same test, so a change to one has to be made in the other.
  for (int64_t hidden : _nodeCfg->HideNodesWhenChoose)
    if (RoomNode* n = room->FindBuiltNode(hidden); n && (room->Data()->IsNodeOwned(hidden) || n->IsCleanNode()))
      n->Show(false);
}

// Shows the tag just on nodes whose items can be locked and for items still in the saved list. The
// loop stops at the shorter of slots and items: three slots and five items give three passes.
void UIItemGroup::UpdateNewState() {
  if (!_nodeCfg) return;
  const bool lockItems = _nodeCfg->IsLockItemNode();
  const auto& fresh = RoomSave::Home().NewItems();
  for (size_t i = 0; i < _uiItems.size() && i < _itemList.size(); ++i)
    _uiItems[i]->SetNew(lockItems && fresh.Contains(_itemList[i]->Id()));
}

// Previews an item in the room without saving the choice; DecorationPurchase::SaveChoice does that
// on confirm. An id not in the list changes nothing and leaves the earlier selection.
void UIItemGroup::SelectItem(const std::string& itemId) {
  CommonUtils::Log("Select Item " + itemId);
  auto it = std::find_if(_itemList.begin(), _itemList.end(), [&](RoomItem* i) { return i->Id() == itemId; });
  if (it == _itemList.end()) return;
  _selectItem = *it;
  updateConfirmButton();
  Play("sfx_room_item_select");
  ++_itemChangeTime;
  for (size_t i = 0; i < _uiItems.size() && i < _itemList.size(); ++i)
    _uiItems[i]->SetSelected(_itemList[i]->Id() == itemId, false);
  Room* room = TheRoom();
  room->SetItem(_nodeCfg->id, itemId, true);
  if (m_IsNodeBuy)
    if (RoomNode* node = Node()) node->HideOnSelect();
  if (_nodeCfg->IsLockItemNode()) {
    auto& fresh = RoomSave::Home().NewItems();
    // Looking at an item is enough to stop it being new. The tags are redrawn after the removal so
    // that this one disappears at once.
    if (fresh.Contains(itemId)) fresh.Remove(itemId);
    UpdateNewState();
  }
  room->CheckTriggeredSubPart();
}

// Marks a slot without placing the item in the room, unlike SelectItem. An empty id unmarks the
// slots, disables confirm and makes the next confirm count as a first choice.
void UIItemGroup::SetUISelect(const std::string& itemId) {
  CommonUtils::Log("SetUISelect " + itemId);
  if (itemId.empty()) {
    for (auto& slot : _uiItems) slot->SetSelected(false, false);
    SetOKBtnEnable(false);
    m_AlwaysFirst = true;
    return;
  }
  auto it = std::find_if(_itemList.begin(), _itemList.end(), [&](RoomItem* i) { return i->Id() == itemId; });
  if (it != _itemList.end()) _selectItem = *it;
  for (size_t i = 0; i < _uiItems.size() && i < _itemList.size(); ++i)
    _uiItems[i]->SetSelected(_itemList[i]->Id() == itemId, false);
  m_AlwaysFirst = false;
  updateConfirmButton();
}

void UIItemGroup::SetOKBtnEnable(bool enable) {
  if (_btnOK) _btnOK->SetInteractable(enable);
}

void UIItemGroup::ShowCloseBtn(bool show) { SetShown(_btnCancel, show); }

// Asks for the button's own flag, not whether it is visible. It can therefore be true while the
// row itself is hidden, which lets the window send a cancel while waiting.
bool UIItemGroup::IsCloseShown() const { return _btnCancel && _btnCancel->gameObject()->activeSelf(); }

// Keeps the plain confirm button unless the node has several prices, the player is in a room and
// the node is not owned there. In that case a video or diamond button takes its place, following
// the cost type.
void UIItemGroup::updateConfirmButton() {
  if (!_selectItem) {
    QuenlowSDK::DebugUtil::LogError("item is null");
    return;
  }
  SetOKBtnEnable(true);
  Room* room = RoomManager::Instance()->CurrentInRoom();
  if (!_nodeCfg->IsMultiPriceNode() || !room || room->Data()->IsNodeOwned(_nodeCfg->id)) return;
  SetShown(_btnOK, false);
  const auto cost = _nodeCfg->GetCost();
  switch (static_cast<ItemPriceType>(cost->type)) {
    case ItemPriceType::Ad:
      UpdateAdButton();
      UIRoot::Instance()->TriggerWindowEvent("MONETIZATION_AD_EVENT_PLACEMENT_R_GET_FURNITURE", true, "", "");
      break;
    case ItemPriceType::Diamond:
      SetShown(_btnDiamondBuy, true);
      if (_btnDiamondBuy)
        if (auto* t = _btnDiamondBuy->transform()->Find("DiamondCount/Text"))
          if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(cost->cost));
      break;
    default:
      CommonUtils::LogWarning(TextFormat::Format("UnHandled Item Price Type {0}", cost->type));
      break;
  }
}

void UIItemGroup::UpdateAdButton() {
  if (!_nodeCfg) return;
  if (AdSubSystem::Instance()->CanPlayRV(DecorationPurchase::kRVPlacement)) {
    SetShown(_btnWatchAd, true);
    if (_btnWatchAd)
      if (auto* t = _btnWatchAd->transform()->Find("Text2"))
        if (auto text = t->gameObject()->GetComponent<engine::Text>())
          text->SetText(TextFormat::Format("{0}/{1}", DecorationPurchase::AdCount(_nodeCfg->id), _nodeCfg->GetCost()->cost));
    SetShown(_goLoadingAds, false);
    return;
  }
  SetShown(_btnWatchAd, false);
  SetShown(_goLoadingAds, true);
  // No video is ready, so the loading sign stays and the state is checked again until one is or
  // the sign is hidden.
  ScheduleAdCheck();
}

// Keeps at most one check waiting, however often the button is refreshed.
void UIItemGroup::ScheduleAdCheck() {
  if (_adCheck.IsRunning()) return;
  _adCheck = Framework::TimeScheduler::Schedule(0.5f, [this] {
    // The handle is cleared before UpdateAdButton, which may schedule the next check; a handle
    // still counted as running would end the polling here.
    _adCheck = engine::Coroutine();
    if (GameObject() && GameObject()->activeInHierarchy() && _goLoadingAds && _goLoadingAds->activeSelf()) UpdateAdButton();
  });
}

// Plays a video and credits it to the node. The config is kept for the callback, so if the row has
// moved on to another node by then, the result is dropped. When CountAdWatch returns false, the
// row stays open and the button is refreshed.
void UIItemGroup::OnWatchAdClicked() {
  if (!_nodeCfg) return;
  auto node = _nodeCfg;
  AdSubSystem::Instance()->PlayRV(DecorationPurchase::kRVPlacement, [this, node](bool success) {
    if (_nodeCfg != node) return;
    Room* room = RoomManager::Instance()->CurrentInRoom();
    if (success && DecorationPurchase::CountAdWatch(room, node->id, node->GetCost()->cost)) {
      // The node was paid for just now, so the confirm must take the first-choice path even if the
      // item matches the stored one. The diamond purchase does the same.
      m_AlwaysFirst = true;
      onSelectionConfirmClick();
      return;
    }
    UpdateAdButton();
  }, false);
}

void UIItemGroup::OnDiamondBuyClicked() {
  if (!_nodeCfg) return;
  const int32_t cost = _nodeCfg->GetCost()->cost;
  Room* room = RoomManager::Instance()->CurrentInRoom();
  if (!DecorationPurchase::BuyWithDiamonds(room, _nodeCfg->id, cost)) {
    // The row is cancelled before the shop opens, so the shop does not come up over a running
    // preview.
    OnSelectionCancelClick();
    PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
    return;
  }
  m_AlwaysFirst = true;
  onSelectionConfirmClick();
}

// Saves the selected item, hides the row and plays the item's animation, whose callback reports
// the confirm to the window. With nothing selected it reports a cancel, so the window still
// returns to waiting.
void UIItemGroup::onSelectionConfirmClick() {
  if (!_selectItem) {
    if (_onEvent) _onEvent(Event::SelectionCancel);
    QuenlowSDK::DebugUtil::LogError("_selectItem is null");
    return;
  }
  Play(SfxNameConst::sfx_common_click);
  Room* room = TheRoom();
  RoomItem* item = _selectItem;
  RoomNode* node = item->Node();
  // A status of -1 stops the confirm before anything is saved or hidden, so the player can pick
  // another item in the open row.
  if (room->Data()->GetItemStatus(node->Id(), item->Id()) == -1) {
    UITipBoxController::Show(LocalizationManager::Instance()->GetLocalizedString("&key.UI_home_tap_lock_item"));
    return;
  }
  QLBI::SendDecorBI(room->Id(), 1, static_cast<int32_t>(node->Id()), item->Id(), m_AlwaysFirst);
  Play("sfx_room_item_confirm");
  // Read before SaveChoice, because afterwards the stored id could no longer tell a changed item
  // from a kept one.
  const std::string stored = room->Data()->SelectedItemIdOrEmpty(node->Id());
  // Blocks touches until the done callback below lifts the mask.
  UITouchMaskController::ShowMask(20);
  node->ShowOnSelect();
  // Both values are copied now because the callback may run after an animation, when the row's own
  // fields may have changed.
  const bool buy = m_IsNodeBuy;
  const bool mainNode = _nodeCfg && _nodeCfg->node_Type == 1;
  auto done = [this, buy, mainNode] {
    SetActive(true);
    if (_onEvent) _onEvent(Event::SelectionConfirm);
    RevertHideNodes();
    UITouchMaskController::HideMask();
    Room* in = RoomManager::Instance()->CurrentInRoom();
    // Just a bought node of type 1 can finish the room. Changing the item of a node already owned
    // does not trigger the finish again.
    if (buy && mainNode && in && in->IsAllMainNodesFinished()) in->TryFinishRoom();
  };
  // A purchase may have hidden the close button; it is restored here so that later cancels work
  // again.
  ShowCloseBtn(true);
  DecorationPurchase::SaveChoice(item);
  SetActive(false);
  _selectItem = nullptr;
  // With A stored, confirming A again plays OnConfirm. Confirming B, or A right after a purchase,
  // takes the change path and also calls TryAlongFirstConfirm.
  if (stored != item->Id() || m_AlwaysFirst) {
    if (m_IsNodeBuy && _nodeCfg && _nodeCfg->replaceFirstAnimation == 1)
      item->OnReplaceConfirm(done, -1.0f);
    else
      item->OnChangeDifferentItem(done, -1.0f);
    node->TryAlongFirstConfirm();
  } else {
    item->OnConfirm(done, -1.0f);
  }
  // An item without a graphic plays nothing and so calls nothing back: the row still finishes.
  if (!item->HasGraphic()) done();
}

// Drops the preview and reports a cancel. A hidden close button makes it do nothing, and this is
// how a choice that must be made holds out against the back key and taps beside the row.
void UIItemGroup::OnSelectionCancelClick() {
  if (!IsCloseShown()) return;
  try {
    ShowCloseBtn(true);
    Play(SfxNameConst::sfx_common_click);
    if (_selectItem) {
      // The item is deselected first, then its node goes back to its default look, and
      // ShowOnSelect brings back what SelectItem hid for a purchase.
      _selectItem->OnDeSelect();
      if (RoomNode* itemNode = _selectItem->Node()) itemNode->resetDefault();
      if (RoomNode* node = Node()) node->ShowOnSelect();
    }
    if (_onEvent) _onEvent(Event::SelectionCancel);
    RevertHideNodes();
    _selectItem = nullptr;
  } catch (const std::exception&) {
    // If undoing the preview fails, the row is at least hidden, so the player is not left with it
    // on screen.
    SetActive(false);
  }
}

void UIItemGroup::RevertHideNodes() {
  Room* room = TheRoom();
  if (!room || !_nodeCfg) return;
  for (int64_t hidden : _nodeCfg->HideNodesWhenChoose)
    if (RoomNode* n = room->FindBuiltNode(hidden); n && (room->Data()->IsNodeOwned(hidden) || n->IsCleanNode()))
      n->Show(true);
}

// False without a config; otherwise the result tells whether the story system started a story for
// this node. The window calls it on confirm, and just for a bought node.
bool UIItemGroup::tryNodeStoryTrigger() {
  return _nodeCfg && StorySubSystem::Instance()->TriggerStory(StoryTriggerType::RoomNode, _nodeCfg->id);
}
