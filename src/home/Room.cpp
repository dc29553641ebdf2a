// A room in play: building its nodes, host layers, the suggestion and unlock pass and node buying.
#include "home/Room.h"

#include <unordered_set>

#include "analytics/QLBI.h"
#include "economy/UserData.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "sdk/util/DebugUtil.h"

namespace {
// Builds a room's nodes from the design rows and the saved state, then keeps the picture in step
// with purchases, item changes and host layers. InitGraphic fills _nodeDic; before it and after
// ClearGraphic the map is empty, so lookups of built nodes must cope with null, while _data
// answers without a graphic. A purchase goes to _data first and then to the built nodes.
// UpdateCurrentSuggestNode opens nodes and collects the suggested ones for the current host layer.
HomeDataConfigManager* Tables() { return HomeDataConfigManager::Instance(); }
}  // namespace

// _data must exist before the suggestion pass, which reads ownership from it and may already
// unlock nodes, although no node is built yet.
Room::Room(int32_t roomId) : _roomId(roomId) {
  _camera = engine::Camera::main();
  _data = std::make_unique<RoomData>(roomId);
  UpdateCurrentSuggestNode();
}

// Members are destroyed only after this body, so the explicit clear is what makes the nodes go
// before the graphic is disposed.
Room::~Room() {
  _nodeDic.clear();
  if (_graphic) _graphic->Dispose();
}

// Can run again on a built room: the old nodes and graphic are dropped first, so RoomNode pointers
// taken earlier are no longer valid.
void Room::InitGraphic() {
  // A room made before the home scene kept a camera that scene change destroyed: the room is drawn by the
  // main camera of the scene it is built in.
  if (!_camera) _camera = engine::Ref<engine::Camera>(engine::Camera::main());
  _nodeDic.clear();
  if (_graphic) _graphic->Dispose();
  _graphic = std::make_unique<RoomGraphic>(this);
  initCamera();
  auto view = Tables()->GetRawRoomData(ResId());
  const auto* rows = Tables()->GetRoomNodesByRes(ResId());
  // Without node rows the room keeps its new graphic and camera but has no nodes.
  if (!rows) {
    CommonUtils::LogError(TextFormat::Format("_roomId:{0} nodeGameConfigList is null ", _roomId), false);
    return;
  }
  for (const auto& cfg : view->roomNodes) {
    std::shared_ptr<TableRoom_Node> row;
    for (const auto& r : *rows)
      if (r->id == cfg.id) row = r;
    if (!row) {
      CommonUtils::LogWarning("gameconfig is null:" + std::to_string(cfg.id));
      continue;
    }
    _nodeDic.insert_or_assign(cfg.id, std::make_unique<RoomNode>(cfg, row, this));
    // Records the reverse of the row's rule: under along_node stands each node that must react to
    // it. The map is not cleared on a rebuild, so the search keeps a follower from being listed
    // twice.
    for (const auto& rule : row->PartShowAlongWithItems) {
      auto& followers = m_ItemOfNodeTriggerOtherParts[rule.along_node];
      if (std::find(followers.begin(), followers.end(), cfg.id) == followers.end()) followers.push_back(cfg.id);
    }
  }
  ApplyHostLayerVisibility();
  for (const auto& [id, node] : _nodeDic) {
    if (node->IsCleanNode()) {
      if (!_data->IsNodeOwned(id)) node->ShowOldItem();
      continue;
    }
    // An unowned node counts as having no selection and so shows its old item. An owned one with a
    // selection gets that item, unless both hiding checks hold; then it is left without one here.
    const std::string selected = _data->IsNodeOwned(id) ? _data->SelectedItemIdOrEmpty(id) : std::string();
    if (selected.empty()) {
      node->ShowOldItem();
    } else if (!(_data->IsHidedByOthers(id) && _data->IsHidedNodeOwned(id))) {
      node->SetItem(selected, false);
    }
  }
}

// The status becomes Out only when all earlier steps succeed; an exception is logged and skips the
// rest. Host layer, suggestions and _data are kept.
void Room::ClearGraphic() {
  try {
    if (_graphic) _graphic->Dispose();
    _graphic.reset();
    _nodeDic.clear();
    _status = Status::Out;
  } catch (const std::exception& e) {
    CommonUtils::LogError(e.what(), false);
  }
}

// A room without nodes is ready as soon as its graphic is.
bool Room::IsCurrentRoomReady() const {
  if (!_graphic || !_graphic->IsReady()) return false;
  for (const auto& [id, node] : _nodeDic)
    if (!node->IsReady()) return false;
  return true;
}

RoomNode* Room::FindBuiltNode(int64_t nodeId) const {
  auto it = _nodeDic.find(nodeId);
  return it == _nodeDic.end() ? nullptr : it->second.get();
}

RoomNode* Room::GetNode(int64_t nodeId) const {
  RoomNode* node = FindBuiltNode(nodeId);
  if (!node) CommonUtils::LogError("Node not found:" + std::to_string(nodeId), false);
  return node;
}

// Changes only the built node and does nothing if there is none; SetSelectedItem is the
// counterpart that writes the stored choice.
void Room::SetItem(int64_t nodeId, const std::string& itemId, bool change) {
  if (RoomNode* node = FindBuiltNode(nodeId)) node->SetItem(itemId, change);
}

void Room::SetSelectedItem(int64_t nodeId, const std::string& itemId) {
  _data->GetNodeStorage(nodeId)->SetSelectedItemId(itemId);
}

// Only an item of status 0 is taken: it becomes the selected one and gets status 2. For another
// status the selection stays as it was too.
void Room::BuyItem(int64_t nodeId, const std::string& itemId) {
  auto node = _data->GetNodeStorage(nodeId);
  auto item = _data->GetItemStorage(nodeId, itemId);
  if (item->Status() != 0) {
    QuenlowSDK::DebugUtil::Log("已购买家具,不重复解锁");
    return;
  }
  node->SetSelectedItemId(itemId);
  item->SetStatus(2);
}

namespace {
// The items of a node a player can choose: from the built node, else from the room's view rows.
std::vector<std::string> ChoosableItems(Room& room, int64_t nodeId) {
  std::vector<std::string> ids;
  // A built node decides alone: if its list is empty, the result is empty and the view rows are
  // not consulted.
  if (RoomNode* node = room.FindBuiltNode(nodeId)) {
    for (RoomItem* item : node->ItemListWithOutOld()) ids.push_back(item->Id());
    return ids;
  }
  if (const auto* cfg = HomeDataConfigManager::Instance()->GetNodeRawData(room.ResId(), nodeId))
    for (const auto& item : cfg->ItemCfgs)
      if (!item.oldFurItemCfg.isOld) ids.push_back(item.id);
  return ids;
}

// Declared ahead because GiveAlong and BuyNodeSteps call each other.
void BuyNodeSteps(Room& room, int64_t nodeId, std::function<void()> cleanCallback,
                  std::unordered_set<int64_t>& visited);

// Buys a node that comes with another, then puts an item on it if it is built. A clean node needs
// no item, as BuyNodeSteps has already started its cleaning.
void GiveAlong(Room& room, int64_t id, std::unordered_set<int64_t>& visited) {
  BuyNodeSteps(room, id, nullptr, visited);
  RoomNode* node = room.FindBuiltNode(id);
  if (!node || node->IsCleanNode()) return;
  const auto& row = node->Config();
  if (row->autoInstallItem.empty()) {
    const auto& items = node->ItemListWithOutOld();
    if (items.empty()) return;
    node->SetItem(items.front()->Id(), true);
    if (node->CurrentItem()) node->CurrentItem()->OnChangeDifferentItem(nullptr, -1.0f);
  } else {
    node->SetItem(row->autoInstallItem, true);
    node->TryAppear(nullptr);
  }
}

void BuyNodeSteps(Room& room, int64_t nodeId, std::function<void()> cleanCallback,
                  std::unordered_set<int64_t>& visited) {
  // Marked before any giving, so a way back is cut: if A gives B and B gives A, B finds A in the
  // set and skips it.
  visited.insert(nodeId);
  if (nodeId == 7902611) QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelInstallHomeNode7902611);
  if (nodeId == 7902601) QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelInstallHomeNode7902601);
  RoomData* data = room.Data();
  data->BuyNode(nodeId);
  RoomNode* node = room.FindBuiltNode(nodeId);
  auto row = HomeDataConfigManager::Instance()->GetRoomNode(static_cast<int32_t>(nodeId));
  // The callback is passed on only for a built clean node; in the other branch it is dropped
  // without being run.
  if (node && node->IsCleanNode()) {
    node->CleanNode(std::move(cleanCallback), -1.0f);
  } else {
    const auto items = ChoosableItems(room, nodeId);
    for (const auto& id : items) room.BuyItem(nodeId, id);
    if (!items.empty()) {
      // Each successful BuyItem moves the selection, so the final choice must be set after the
      // loop. With items a, b, c and defaultSelection 1, the loop ends on c and this sets b; a
      // value of 5 or -1 falls back to a.
      const int32_t pick = data->RoomConfig().defaultSelection;
      const std::string& chosen = pick >= 0 && static_cast<size_t>(pick) < items.size() ? items[pick] : items.front();
      room.SetSelectedItem(nodeId, chosen);
    }
  }
  if (!row) return;
  for (int32_t hidden : row->hideNode) {
    RoomNode* hiddenNode = room.FindBuiltNode(hidden);
    if (!hiddenNode) continue;
    if (row->hideAfterDissapear != 0 && hiddenNode->CurrentItem()) {
      // The callback finds the node again by id, since it may have been rebuilt or dropped by the
      // time the item has disappeared. It holds the room by reference, so the room must outlive
      // it.
      hiddenNode->CurrentItem()->OnDisappearItem(
          [&room, hidden] {
            if (RoomNode* n = room.FindBuiltNode(hidden)) n->ClearGraphic();
          },
          1.0f);
    } else {
      hiddenNode->ClearGraphic();
    }
  }
  if (!row->AdditionalGiveNodes.empty()) {
    for (int32_t given : row->AdditionalGiveNodes) {
      // A cycle in the data gives each node once.
      if (visited.count(given)) continue;
      GiveAlong(room, given, visited);
    }
    room.ApplyHostLayerVisibility();
  }
  // Comes after the given nodes are bought, so a node given by this same purchase can play its
  // animation.
  for (const auto& [other, animation] : row->PlayOtherNodeAnimOnBought) {
    if (data->IsNodeOwned(other)) {
      if (RoomNode* n = room.FindBuiltNode(other); n && n->CurrentItem()) n->CurrentItem()->TryPlayAni(animation);
    } else {
      CommonUtils::LogWarning(
          TextFormat::Format("Not Own {0} when {1} try play its {2}", other, nodeId, animation));
    }
  }
}
}  // namespace

// Starts each purchase with an empty visited set, shared by all nodes given along with it.
void Room::BuyNode(int64_t nodeId, std::function<void()> cleanCallback) {
  std::unordered_set<int64_t> visited;
  BuyNodeSteps(*this, nodeId, std::move(cleanCallback), visited);
}

// Passes the change to the followers recorded by InitGraphic; those not built or not owned are
// left out.
void Room::NodeItemChanged(int64_t nodeId) {
  auto it = m_ItemOfNodeTriggerOtherParts.find(nodeId);
  if (it == m_ItemOfNodeTriggerOtherParts.end()) return;
  for (int64_t follower : it->second)
    if (RoomNode* node = FindBuiltNode(follower); node && _data->IsNodeOwned(follower)) node->CheckPartAlongWith();
}

// NodeItemChanged looks up with find, which adds no key while this loop walks the same map.
void Room::CheckNodePartAlong() {
  for (const auto& [along, followers] : m_ItemOfNodeTriggerOtherParts) NodeItemChanged(along);
}

void Room::CheckTriggeredSubPart() {
  for (const auto& [id, row] : _data->GetAllNode())
    if (_data->IsNodeOwned(id))
      if (RoomNode* node = FindBuiltNode(id)) node->CheckTriggeredSubPart();
}

// A node that names itself as parent is skipped.
void Room::UpdateNodeIfParentIs(int64_t nodeId) {
  for (const auto& [id, node] : _nodeDic)
    if (node->ParentId() == nodeId && id != nodeId) node->UpdateItemOffset();
}

// Old furniture does not count, even if its id is in the list; a node without a view row holds
// nothing.
bool Room::HeldAnyItem(const TableRoom_Node& row, const QuenlowSDK::Storage::StorageList<std::string>& items) const {
  const auto* cfg = Tables()->GetNodeRawData(ResId(), row.id);
  if (!cfg) return false;
  for (const auto& item : cfg->ItemCfgs)
    if (!item.oldFurItemCfg.isOld && items.Contains(item.id)) return true;
  return false;
}

// Rebuilds the suggestions from nothing in row order, and also unlocks nodes whose constraints are
// met, so calling it can change the stored state.
void Room::UpdateCurrentSuggestNode() {
  _suggestNodeDic.clear();
  const auto* rows = Tables()->GetRoomNodesByRes(ResId());
  if (!rows) return;
  auto& home = RoomSave::Home();
  const auto& chestNodes = RoomSave::Main()->InventoryData().ChestGainNodes();
  for (const auto& row : *rows) {
    const int32_t id = row->id;
    const bool owned = _data->IsNodeOwned(id);
    // Stands before the bind test, so an owned host is suggested in layer 0 even if it is a bound
    // node.
    if (row->hostID >= 1 && owned && m_CurHostLayer == 0) {
      _suggestNodeDic.insert_or_assign(id, row);
      continue;
    }
    if (row->IsBindGiveNode()) continue;
    if (owned) {
      if (row->IsLockItemNode() && HeldAnyItem(*row, home.NewItems())) _suggestNodeDic.insert_or_assign(id, row);
      continue;
    }
    if (!_data->IsNodeUnlocked(id)) {
      if (!row->HasNodeConstraint) continue;
      bool pass = true, skip = false;
      // All values must agree, and the first one that sets skip ends the check. For 12 and 15 with
      // only 12 owned, 12 passes and 15 sets skip, so the node stays locked. A failed -2 does not
      // end the loop but still blocks through pass.
      for (int32_t value : row->node_Constraint) {
        if (value == -7) {
          skip = true;
        } else if (value == -6) {
          continue;
        } else if (value == -2) {
          pass = HeldAnyItem(*row, home.GainedNodeItems());
        } else if (value == -1) {
          skip = !chestNodes.ContainsKey(id);
        } else {
          skip = !_data->IsNodeOwned(value);
        }
        if (skip) break;
      }
      if (skip || !pass) continue;
      _data->unlockNode(id);
    }
    // Unlocking ignores the layer, listing does not: a node of hostGroup 3 can be opened in layer
    // 0 but is listed only by a pass made in layer 3.
    if (row->hostGroup == m_CurHostLayer) _suggestNodeDic.insert_or_assign(id, row);
  }
}

// The price comes from the built node, so an open single-price node that is not built shows no
// bubble.
bool Room::ShowsBuildBubble(const TableRoom_Node& row) const {
  if (row.IsMultiPriceNode()) return true;
  if (!_data->IsNodeUnlocked(row.id)) return false;
  const RoomNode* node = FindBuiltNode(row.id);
  return node && UserData::Instance()->CanAford(node->Price());
}

// Values below 1 set no limit, and both tests must pass. In layer 2, hostID 2 with hostGroup 0 is
// shown, while hostID 0 with hostGroup 3 is hidden.
void Room::ApplyHostLayerVisibility() {
  for (const auto& [id, node] : _nodeDic) {
    const auto& row = node->Config();
    const bool host = row->hostID < 1 || row->hostID == m_CurHostLayer;
    const bool group = row->hostGroup < 1 || row->hostGroup == m_CurHostLayer;
    node->Show(host && group);
  }
}

void Room::ResetHostLayer() { SetHostLayer(0, true); }

// Without force a layer can be entered only from layer 0: in layer 2 a call for 3, or even for 0,
// logs a warning and changes nothing. ResetHostLayer forces the way back.
void Room::SetHostLayer(int32_t layer, bool force) {
  if (m_CurHostLayer != 0 && !force) {
    CommonUtils::LogWarning(TextFormat::Format("Recursive Layer {0}", layer));
    return;
  }
  auto evt = std::make_shared<Framework::RoomLayerChangeEvent>();
  evt->room_id = _roomId;
  evt->res_id = ResId();
  // Read before m_CurHostLayer is overwritten, or from and to would be equal. The dispatch comes
  // last, so a listener finds the new layer and visibility in place.
  evt->layer_from = m_CurHostLayer;
  evt->layer_to = layer;
  m_CurHostLayer = layer;
  ApplyHostLayerVisibility();
  Framework::EventDispatcher::Instance()->DispatchEvent(evt);
}

// Looks at built nodes only, so it gives false for a room without its graphic.
bool Room::HasUnlockedNodesAtLayer(int32_t layer) const {
  for (const auto& [id, node] : _nodeDic)
    if (node->Config()->hostGroup == layer && _data->IsNodeUnlocked(id)) return true;
  return false;
}

// Acts on the room the manager names, not on the caller's; without such a room nothing happens.
void Room::OutStatus() {
  if (Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom()) room->SetRoomStatus(Status::Out);
}

void Room::WaitingStatus() {
  if (Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom()) room->SetRoomStatus(Status::Waiting);
}

// Reads the view row, so the node need not be built. A missing row and a row with only old items
// both end in the warning and an empty id.
std::string Room::GetNodeFirstItem(int32_t nodeId) const {
  if (const auto* cfg = Tables()->GetNodeRawData(ResId(), nodeId))
    for (const auto& item : cfg->ItemCfgs)
      if (!item.oldFurItemCfg.isOld) return item.id;
  CommonUtils::LogWarning(TextFormat::Format("Can't find node {0} item", nodeId));
  return "";
}

// An unknown node gives 0, the same as a row whose type is 0.
int32_t Room::GetNodeItemType(int32_t nodeId) const {
  auto row = Tables()->GetRoomNode(nodeId);
  return row ? row->nod_Type_ItemType : 0;
}
