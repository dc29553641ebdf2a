// The node and chest rows of the room decoration list.
#include "ui/home/roomdecor/RoomDecorItems.h"

#include <algorithm>
#include <string>

#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/UIRoot.h"
#include "ui/home/roomdecor/UIRoomDecorController.h"
#include "ui/windows/UITextHintController.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Fills the rows of the decoration list from table data and the current room's state, and wires
// their buttons. A row never buys or claims by itself: a tap ends in a call on the parent
// controller, and a chest that still lacks keys only shows a hint. Init has to run before the
// other methods, since it stores the row object, the data and the effect position they read. A
// chest counts its missing keys once in Init, and after that the number moves only through
// GainKey. Both rows share the same hit effect and sound.
void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// A missing button is skipped silently. Each call adds one more listener, so running Init twice on
// the same object would make one tap act twice. The handlers passed in hold a bare `this`, so a
// row must stay at its address while its button can be clicked.
template <typename F>
void BindClick(engine::GameObject* go, const char* path, F handler) {
  if (auto* button = NodeViews::ComponentAt<engine::Button>(go, path).get()) button->onClick.AddListener(std::move(handler));
}
// A missing child gives the zero vector, which a caller cannot tell from a real position at the
// origin.
engine::Vector3 PositionOf(engine::GameObject* go, const char* path) {
  engine::GameObject* child = NodeViews::Node(go, path);
  return child ? child->transform()->position() : engine::Vector3();
}
}  // namespace

void PlayRoomDecorHit(engine::Transform* root) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(NodeUIItem::kHitEffect);
  // The sound does not depend on the prefab or on `root`, so it plays even when no effect can be
  // shown.
  Quenlow::AudioManager::PlaySound(NodeUIItem::kHitSound);
  if (prefab && root) {
    auto effect = engine::Instantiate(prefab, root, false);
    if (effect) effect->SetActive(true);
  }
}

// `go` and `data` must not be null, as both are dereferenced without a check. A null room is
// handled: the node then counts as not owned and gets no picture.
void NodeUIItem::Init(engine::GameObject* go, std::shared_ptr<TableRoom_Node> data, UIRoomDecorController* parent,
                      bool is_key_node) {
  _go = engine::Ref<engine::GameObject>(go);
  _data = std::move(data);
  _parent = parent;
  m_IsKeyNode = is_key_node;
  // The price in the currency it takes (the list sells in stars).
  const auto cost = _data->GetCost();
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  // An owned host is listed as the way into its layer: it asks no price.
  const bool owned = room && room->Data()->IsNodeOwned(_data->id);
  // For a node not yet owned, the amount from GetCost wins and the row's own price is the fallback
  // when there is no cost entry.
  NodeViews::SetText(go, "ButtonBuy/TextMoney",
                     owned ? LocalizationManager::Instance()->GetLocalizedString("UI_node_enter_layer")
                           : std::to_string(cost ? cost->cost : _data->price));
  SetActive(NodeViews::Node(go, "ButtonBuy/Icon"), !owned);
  // Without a cost entry the currency icon keeps the sprite it already has.
  if (auto* currency = NodeViews::ComponentAt<engine::Image>(go, "ButtonBuy/Icon").get(); currency && cost)
    currency->SetSprite(UserData::GetResourceIcon(static_cast<ResourceId>(cost->ToResource()), UserData::ResourceSubType::Normal));
  if (const TableRoom_ItemType* type = HomeDataConfigManager::Instance()->GetTableItemType(_data->nod_Type_ItemType))
    NodeViews::SetText(go, "TextName", LocalizationManager::Instance()->GetLocalizedString(type->item_NameKey));
  // A node outside the room's progress is bought for its looks alone, and says so.
  SetActive(NodeViews::Node(go, "ExtraTag"), _data->node_Type != 1);
  auto* icon = NodeViews::ComponentAt<engine::Image>(go, "IconGroup/UIIconMask/IconTesture").get();
  RoomNode* node = room ? room->FindBuiltNode(_data->id) : nullptr;
  RoomItem* shown = nullptr;
  if (node) {
    std::vector<RoomItem*> items = node->ItemListWithOutOld();
    // The filtered list can be empty for a built node, so the full list stands in for it.
    if (items.empty()) items = node->AllItems();
    const int32_t pick = room->Data()->RoomConfig().defaultSelection;
    // An index outside the list falls back to the first item: with three items, 2 picks the last
    // one, while 3 or -1 picks item 0.
    if (!items.empty()) shown = items[pick >= 0 && pick < static_cast<int32_t>(items.size()) ? pick : 0];
  }
  if (icon) {
    icon->SetSprite(shown ? shown->Icon() : nullptr);
    // With no item to show, the image object is switched off, so no empty picture is drawn.
    icon->gameObject()->SetActive(shown != nullptr);
  }
  BindClick(go, "ButtonBuy", [this] { OnBuyClicked(); });
  SetActive(NodeViews::Node(go, "IconGroup/Icon"), m_IsKeyNode);
  engine::GameObject* eff = NodeViews::Node(go, "eff_pos");
  // A row without its own effect point plays the effect on the row itself.
  _eff_root = engine::Ref<engine::Transform>(eff ? eff->transform() : go->transform());
}

void NodeUIItem::OnBuyClicked() {
  HapticService::Vibrate();
  if (_parent) _parent->Buy(this, *_data);
}

// Falls back to the row's transform when the icon is missing, so the result is null only when the
// row object itself is gone.
engine::Transform* NodeUIItem::GetStarIcon() const {
  engine::GameObject* icon = NodeViews::Node(_go.get(), "ButtonBuy/Icon");
  return icon ? icon->transform() : (_go ? _go->transform() : nullptr);
}

// The position is read first and the mark hidden afterwards. m_IsKeyNode is left alone, so
// IsKeyNode still answers true for this row.
engine::Vector3 NodeUIItem::HideKey() {
  const engine::Vector3 at = PositionOf(_go.get(), "IconGroup/Icon");
  SetActive(NodeViews::Node(_go.get(), "IconGroup/Icon"), false);
  return at;
}

void NodeUIItem::ShowEffect() { PlayRoomDecorHit(_eff_root.get()); }

void NodeChestItem::Init(engine::GameObject* go, const RoomRewardJson& data, UIRoomDecorController* parent,
                         Room* room) {
  _go = engine::Ref<engine::GameObject>(go);
  _data = data;
  _parent = parent;
  // Starting from 0 keeps a repeated Init from adding to an old count. With conditions 4, 7 and 9
  // and only 7 owned, the count is 2; without a room it is 3.
  left_key = 0;
  for (int32_t id : _data.cond)
    if (!room || !room->Data()->IsNodeOwned(id)) ++left_key;
  UpdateKey();
  BindClick(go, "ButtonOpen", [this] { OnOpenClicked(); });
  engine::GameObject* eff = NodeViews::Node(go, "eff_pos");
  _eff_root = engine::Ref<engine::Transform>(eff ? eff->transform() : go->transform());
}

// The text is written only while keys are missing, so a ready chest hides the counter and never
// shows "0".
void NodeChestItem::UpdateKey() {
  const bool missing = left_key >= 1;
  SetActive(NodeViews::Node(_go.get(), "ButtonOpen/TextMoney"), missing);
  SetActive(NodeViews::Node(_go.get(), "ButtonOpen/Icon"), missing);
  if (missing) NodeViews::SetText(_go.get(), "ButtonOpen/TextMoney", std::to_string(left_key));
}

void NodeChestItem::OnOpenClicked() {
  HapticService::Vibrate();
  if (left_key < 1) {
    if (_parent) _parent->TakeRoomChest(_data);
    return;
  }
  UITextHintController::ShowTip(LocalizationManager::Instance()->GetLocalizedString("UI_node_chest_locked"));
}

bool NodeChestItem::IsNodeAKey(int32_t node_id) const {
  return std::find(_data.cond.begin(), _data.cond.end(), node_id) != _data.cond.end();
}

engine::Vector3 NodeChestItem::GetIconScreenPos() const { return PositionOf(_go.get(), "ButtonOpen/Icon"); }

// Neither the node nor its ownership is checked here, so the caller has to call this once per key
// gained, with IsNodeAKey telling which nodes count. A count below 0 would still read as unlocked,
// because the tests compare with 1.
void NodeChestItem::GainKey() {
  --left_key;
  UpdateKey();
}

void NodeChestItem::ShowEffect() { PlayRoomDecorHit(_eff_root.get()); }
