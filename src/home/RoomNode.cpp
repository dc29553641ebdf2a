// Room nodes.
#include "home/RoomNode.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "home/RoomManager.h"

// Runs one decoration spot: a scene object under the room's transform and a RoomItem for each
// configured item, one of which may be current. Changes of item go through SetItem, which clears
// the old graphic, draws the new one and then informs the room; ShowOldItem, UpdateItemOffset and
// resetDefault all lead there. Position queries prefer the current item and fall back on
// configured offsets. A node whose items are all old furniture counts as a clean node, and only
// such a node can run CleanNode.
RoomNode::RoomNode(const Home::Core::RoomNodeCfg& graphicConfig, std::shared_ptr<TableRoom_Node> config, Room* room)
    : _config(std::move(config)), _graphicConfig(graphicConfig), _room(room) {
  _object = engine::GameObject::Create("Node_" + std::to_string(_config->id));
  if (engine::Transform* parent = room->transform()) _object->transform()->SetParent(parent, false);
  for (const auto& entry : _graphicConfig.ItemCfgs) {
    _itemList.push_back(std::make_unique<RoomItem>(entry, this));
    if (!entry.oldFurItemCfg.isOld) _isCleanNode = false;
  }
  if (_isCleanNode) CommonUtils::Log(TextFormat::Format("Room node Clean Node True {0}", _config->id));
}

// The current pointer refers into the item list, so it is dropped first. The items go before the
// object because their art hangs under it.
RoomNode::~RoomNode() {
  _currentItem = nullptr;
  _itemList.clear();
  if (auto* obj = _object.get()) engine::Destroy(obj);
}

std::optional<engine::Vector2> RoomNode::DefaultOffset() const {
  // Entries without positions are passed over: if the first has none and the second starts with
  // (120, 40), the result is (120, 40).
  for (const auto& entry : _graphicConfig.ItemCfgs)
    if (!entry.offsetItemCfg.pos.empty()) return entry.offsetItemCfg.pos.front().value;
  return std::nullopt;
}

// Tries the table's override (at least two values), then the current item if it has a graphic,
// then the default offset. With none of these the result is the zero vector.
engine::Vector3 RoomNode::ScreenPos() {
  engine::Camera* camera = _room->Camera();
  if (_config->overrideOffset.size() >= 2)
    return RoomItemGraphic::ConvertOffsetToScreenPos(camera, static_cast<float>(_config->overrideOffset[0]),
                                                     static_cast<float>(_config->overrideOffset[1]));
  if (_currentItem && _currentItem->HasGraphic()) return _currentItem->ScreenPos();
  const auto offset = DefaultOffset();
  return offset ? RoomItemGraphic::ConvertOffsetToScreenPos(camera, offset->x, offset->y) : engine::Vector3();
}

engine::Vector3 RoomNode::WorldPos() {
  engine::Camera* camera = _room->Camera();
  return camera ? camera->ScreenToWorldPoint(ScreenPos()) : engine::Vector3();
}

// Unlike ScreenPos, this ignores the table's override and doesn't require the current item to have
// a graphic.
engine::Vector2 RoomNode::Offset() const {
  if (_currentItem) return _currentItem->Offset();
  return DefaultOffset().value_or(engine::Vector2());
}

std::vector<RoomItem*> RoomNode::AllItems() const {
  std::vector<RoomItem*> all;
  for (const auto& item : _itemList) all.push_back(item.get());
  return all;
}

// Returns a reference to a member list. For a held-item node the next call refills that list, so
// copy it if it must outlast another call.
const std::vector<RoomItem*>& RoomNode::ItemListWithOutOld() {
  if (_config->IsLockItemNode()) {
    // Held node items change with the save, so the list is built afresh.
    const auto& held = RoomSave::Home().GainedNodeItems();
    _lockItemList.clear();
    for (const auto& item : _itemList)
      if (!item->IsOld() && held.Contains(item->Id())) _lockItemList.push_back(item.get());
    return _lockItemList;
  }
  // Built once and kept, which holds because the item list doesn't change after the constructor.
  if (!_cachedItemListWithOutOld) {
    _cachedItemListWithOutOld.emplace();
    for (const auto& item : _itemList)
      if (!item->IsOld()) _cachedItemListWithOutOld->push_back(item.get());
  }
  return *_cachedItemListWithOutOld;
}

ItemData RoomNode::Price() const {
  auto cost = _config->GetCost();
  return cost ? ItemData(cost->ToResource(), cost->cost) : ItemData();
}

RoomItem* RoomNode::GetItem(const std::string& id) const {
  for (const auto& item : _itemList)
    if (item->Id() == id) return item.get();
  return nullptr;
}

// An unknown id leaves the current item as it is, yet the part rules are still checked and the
// room is still informed.
void RoomNode::SetItem(const std::string& id, bool change) {
  // An empty id means nothing is selected. The room is told here as well, since ShowOldItem
  // doesn't reach SetItem when the node has no old furniture.
  if (id.empty()) {
    ShowOldItem();
    _room->UpdateNodeIfParentIs(Id());
    return;
  }
  if (RoomItem* found = GetItem(id)) {
    std::optional<std::vector<std::shared_ptr<engine::Sprite>>> sprites;
    if (_currentItem) {
      // The sprites must be collected before ClearGraphic takes the graphic away; LastAtalsReplace
      // nodes hand them to the new item below.
      sprites = _currentItem->GetSprites();
      _currentItem->ClearGraphic();
    }
    _currentItem = found;
    _currentItem->UpdateSpriteAndOffset();
    if (sprites && _config->changeType == LastAtalsReplace && !sprites->empty()) _currentItem->SetLastRender(*sprites);
    if (change) _currentItem->OnSelected();
  }
  if (!_config->PartShowAlongWithItems.empty()) CheckPartAlongWith();
  _room->NodeItemChanged(Id());
  _room->UpdateNodeIfParentIs(Id());
}

// Setting the same item again clears its graphic and places it afresh; passing false avoids the
// selected state.
void RoomNode::UpdateItemOffset() {
  if (_currentItem) SetItem(_currentItem->Id(), false);
}

void RoomNode::ShowOldItem() {
  for (const auto& entry : _graphicConfig.ItemCfgs)
    if (entry.oldFurItemCfg.isOld) {
      SetItem(entry.id, false);
      return;
    }
  // Without old furniture only the graphic goes; the current item pointer stays.
  if (_currentItem) _currentItem->ClearGraphic();
}

// A rule applies when its other node is owned, built and currently showing the named item. Rules
// run in table order, so when several match, the last one is applied last.
void RoomNode::CheckPartAlongWith() {
  const RoomData* data = _room->Data();
  for (const auto& rule : _config->PartShowAlongWithItems) {
    if (!data->IsNodeOwned(rule.along_node)) continue;
    RoomNode* along = _room->FindBuiltNode(rule.along_node);
    if (!along || !along->CurrentItem() || along->CurrentItem()->Id() != rule.node_item) continue;
    if (_currentItem) _currentItem->OnlyShowPart(rule.part_relative_path);
  }
}

void RoomNode::HideOnSelect() {
  if (!_config->HideOnSelectParts.empty() && _currentItem) _currentItem->HidePart(_config->HideOnSelectParts);
}

void RoomNode::ShowOnSelect() {
  if (!_config->HideOnSelectParts.empty() && _currentItem) _currentItem->ShowPart(_config->HideOnSelectParts);
}

// Without an item the callback runs at once, so a caller waiting on it isn't left hanging.
void RoomNode::TryAppear(std::function<void()> callback) {
  if (_currentItem)
    _currentItem->TryAppear(std::move(callback));
  else if (callback)
    callback();
}

void RoomNode::Show(bool show) {
  if (auto* obj = _object.get()) obj->SetActive(show);
}

bool RoomNode::TouchTest(engine::Vector2 screenPoint) const {
  return _currentItem && _currentItem->TouchTest(screenPoint);
}

// A node without a current item counts as ready, as it has no art to wait for.
bool RoomNode::IsReady() const { return !_currentItem || _currentItem->IsReady(); }

void RoomNode::resetDefault() {
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  if (!room) return;
  const std::string selected = room->Data()->SelectedItemIdOrEmpty(Id());
  // Passing true triggers OnSelected, so OnDeSelect follows to leave the item unselected. An empty
  // selection shows the old furniture instead.
  SetItem(selected, true);
  if (RoomItem* item = GetItem(selected)) item->OnDeSelect();
}

void RoomNode::CleanNode(std::function<void()> callback, float time) {
  // The callback isn't called on this path, nor for an empty item list.
  if (!_isCleanNode) {
    CommonUtils::LogWarning(TextFormat::Format("Trying Clean a not clean node {0}", _config->id));
    return;
  }
  if (_itemList.empty()) return;
  // Old furniture never shown has nothing to clean away and counts as cleaned at once.
  auto flags = std::make_shared<std::vector<bool>>(_itemList.size(), false);
  // Shared with the callbacks, which may run after this method has returned. They also capture the
  // node itself, so it must outlive the clips.
  auto done = std::make_shared<bool>(false);
  auto report = [this, flags, done, callback](size_t index) {
    (*flags)[index] = true;
    // Fires once, when the last item reports. With three items and only the third lacking a
    // graphic, the flags go to (false, false, true) and the later of the two clips completes them.
    // Having one flag per item from the start keeps an early report from finishing the set.
    if (*done || !std::all_of(flags->begin(), flags->end(), [](bool f) { return f; })) return;
    *done = true;
    if (callback) callback();
    // Runs after the callback, which therefore still finds the old art in place and must not
    // destroy the node.
    ClearGraphic();
  };
  for (size_t i = 0; i < _itemList.size(); ++i) {
    if (_itemList[i]->HasGraphic())
      _itemList[i]->Clean([report, i] { report(i); }, time);
    else
      report(i);
  }
}

void RoomNode::TryAlongFirstConfirm() {
  for (int32_t id : _config->FirstConfirmAlongNodes) {
    if (!_room->Data()->IsNodeOwned(id)) continue;
    if (RoomNode* node = _room->FindBuiltNode(id); node && node->CurrentItem())
      node->CurrentItem()->OnChangeDifferentItem(nullptr, -1.0f);
  }
}

// Covers every item, not just the current one, and keeps the current item pointer.
void RoomNode::ClearGraphic() {
  for (const auto& item : _itemList) item->ClearGraphic();
}

void RoomNode::CheckTriggeredSubPart() {
  if (_currentItem) _currentItem->CheckTriggeredSubPart();
}
