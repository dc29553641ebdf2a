// Room states over the save record.
#include "home/RoomData.h"

#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"

using QuenlowSDK::Storage::StorageHome;
using QuenlowSDK::Storage::StorageMain;

namespace {
HomeDataConfigManager* Tables() { return HomeDataConfigManager::Instance(); }
}  // namespace

StorageMain* RoomSave::Main() {
  if (!Framework::Manager<QuenlowSDK::Storage::StorageManager>::HasInstance()) return nullptr;
  return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageMain>();
}

StorageHome& RoomSave::Home() { return Main()->HomeData(); }

// The record is fetched first because GetRoomResID() reads it to choose which table rows apply. A
// missing room row leaves the default config, and missing node rows leave an empty list.
RoomData::RoomData(int32_t roomId) {
  CommonUtils::Log(TextFormat::Format("Gen RoomData {0}", roomId), ColorOfLog::magenta);
  _storage = RoomSave::Home().Rooms().Get(roomId);
  const int32_t resId = GetRoomResID();
  if (const RoomDataJson* row = Tables()->GetRoomData(roomId, resId)) _roomConfig = *row;
  if (const auto* nodes = Tables()->GetRoomNodesByRes(resId)) _nodeConfigs = *nodes;
  // Turns the table's lists around so that a hidden node leads to its hiders: if node 5 hides 7
  // and 8, both m_HideNodes[7] and m_HideNodes[8] hold 5.
  for (const auto& node : _nodeConfigs)
    for (int32_t hidden : node->hideNode) m_HideNodes[hidden].push_back(node->id);
}

bool RoomData::IsToBeContinuedRoomLevel() const { return Tables()->IsToBeContinuedRoom(_roomConfig.roomID); }

// An unlocked room keeps the id stored in its record; a locked one follows the table's
// highest-priority row, or 0 without one. The answer can therefore change when the room is
// unlocked, while _nodeConfigs stays as the constructor read it.
int32_t RoomData::GetRoomResID() const {
  if (_storage->Unlocked()) return _storage->RoomResID();
  const RoomDataJson* row = Tables()->GetHighestPriorityRoom(_storage->Id());
  return row ? row->prefabPath_ID : 0;
}

// Looks without adding, so the const queries leave the save as it is; GetNodeStorage() is the
// variant that creates.
std::shared_ptr<RoomData::StorageNode> RoomData::FindNode(int64_t nodeId) const {
  std::shared_ptr<StorageNode> node;
  _storage->Nodes().TryGetValue(nodeId, node);
  return node;
}

bool RoomData::IsNodeOwned(int64_t nodeId) const {
  auto node = FindNode(nodeId);
  return node && node->Status() == 2;
}

// Status 1 exactly: a bought node has status 2 and no longer counts as unlocked here.
bool RoomData::IsNodeUnlocked(int64_t nodeId) const {
  auto node = FindNode(nodeId);
  return node && node->Status() == 1;
}

int32_t RoomData::GetNodeStatus(int64_t nodeId) const {
  auto node = FindNode(nodeId);
  return node ? node->Status() : 0;
}

bool RoomData::IsNodeInstalled(int64_t nodeId) const { return !SelectedItemIdOrEmpty(nodeId).empty(); }

// The pointer leads into the node's record, so it must not be used after Reset() has removed that
// record.
const QuenlowSDK::Storage::NullableString* RoomData::GetNodeSelectedItemId(int64_t nodeId) const {
  auto node = FindNode(nodeId);
  return node ? &node->SelectedItemId() : nullptr;
}

std::string RoomData::SelectedItemIdOrEmpty(int64_t nodeId) const {
  const auto* id = GetNodeSelectedItemId(nodeId);
  return id && *id ? **id : std::string();
}

bool RoomData::HasUnlockedNodes() const {
  for (const auto& node : _nodeConfigs)
    if (IsNodeUnlocked(node->id)) return true;
  return false;
}

bool RoomData::IsHidedNodeOwned(int64_t id) const {
  auto it = m_HideNodes.find(id);
  if (it == m_HideNodes.end()) return false;
  for (int64_t hider : it->second)
    if (IsNodeOwned(hider)) return true;
  return false;
}

// A node without a record counts as unfinished. With no node rows the count is 0, so
// IsAllNodeFinished() is then true.
int32_t RoomData::GetUnFinishedNodeCount() const {
  const auto* nodes = Tables()->GetRoomNodesByRes(GetRoomResID());
  if (!nodes) return 0;
  int32_t count = 0;
  for (const auto& node : *nodes)
    if (!IsNodeOwned(node->id)) ++count;
  return count;
}

int32_t RoomData::GetFinishedNodeCount() const {
  const auto* nodes = Tables()->GetRoomNodesByRes(GetRoomResID());
  if (!nodes) return 0;
  return static_cast<int32_t>(nodes->size()) - GetUnFinishedNodeCount();
}

std::vector<std::shared_ptr<RoomData::StorageNode>> RoomData::GetAllFinishedNodeItems() const {
  std::vector<std::shared_ptr<StorageNode>> owned;
  for (const auto& row : _nodeConfigs)
    if (auto node = FindNode(row->id); node && node->Status() == 2) owned.push_back(node);
  return owned;
}

// Gives one entry for each node row, in table order. Entries found in the save are the live
// records, so writing to them changes the save.
std::vector<std::shared_ptr<RoomData::StorageNode>> RoomData::GetAllNodeItems() const {
  std::vector<std::shared_ptr<StorageNode>> all;
  for (const auto& row : _nodeConfigs) {
    auto node = FindNode(row->id);
    if (!node) {
      // A record for the reader only: it is not put into the save.
      QuenlowSDK::Storage::SaveDom shape = {{"id", row->id}};
      node = std::make_shared<StorageNode>();
      node->FillJson(shape);
    }
    all.push_back(node);
  }
  return all;
}

std::unordered_map<int32_t, std::shared_ptr<TableRoom_Node>> RoomData::GetAllNode() const {
  std::unordered_map<int32_t, std::shared_ptr<TableRoom_Node>> all;
  if (const auto* nodes = Tables()->GetRoomNodesByRes(GetRoomResID()))
    for (const auto& node : *nodes) all.emplace(node->id, node);
  return all;
}

// Not const, because GetItemStorage() adds a record with status 0 for an item that has none; that
// item then makes the test false. A node with a record but no built counterpart passes.
bool RoomData::NodeFullTest(int64_t nodeId) {
  if (!FindNode(nodeId)) return false;
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  RoomNode* node = room ? room->FindBuiltNode(nodeId) : nullptr;
  if (!node) return true;
  for (RoomItem* item : node->ItemListWithOutOld())
    if (GetItemStorage(nodeId, item->Id())->Status() == 0) return false;
  return true;
}

// Looks only at nodes that have records, so a room without them passes; a null and an empty
// selection both count as not installed.
bool RoomData::AllNodeInstalledTest() const {
  for (const auto& [key, node] : _storage->Nodes())
    if (key != 0 && (!node->SelectedItemId() || node->SelectedItemId()->empty())) return false;
  return true;
}

std::shared_ptr<RoomData::StorageNode> RoomData::GetNodeStorage(int64_t nodeId) {
  if (auto node = FindNode(nodeId)) return node;
  auto node = std::make_shared<StorageNode>();
  node->SetId(nodeId);
  node->SetStatus(0);
  _storage->Nodes().Add(nodeId, node);
  return node;
}

// Finds or creates both levels, so even a read through GetItemStatus() can add records to the
// save. An item's id can be null, which is tested before it is compared.
std::shared_ptr<RoomData::StorageItem> RoomData::GetItemStorage(int64_t nodeId, const std::string& itemId) {
  auto node = GetNodeStorage(nodeId);
  for (const auto& item : node->Items())
    if (item->Id() && *item->Id() == itemId) return item;
  auto item = std::make_shared<StorageItem>();
  item->SetId(itemId);
  item->SetStatus(0);
  node->Items().Add(item);
  return item;
}

int32_t RoomData::GetItemStatus(int64_t nodeId, const std::string& itemId) {
  return GetItemStorage(nodeId, itemId)->Status();
}

void RoomData::NewStateCheckedForItem(int64_t nodeId, const std::string& itemId) {
  GetItemStorage(nodeId, itemId)->SetNewStatus(false);
}

// Raises status 0 to 1 and leaves other values alone, so a repeated unlock cannot take a bought
// node back.
void RoomData::unlockNode(int64_t nodeId) {
  auto node = FindNode(nodeId);
  if (!node) {
    node = std::make_shared<StorageNode>();
    node->SetId(nodeId);
    node->SetStatus(1);
    _storage->Nodes().Add(nodeId, node);
  } else if (node->Status() == 0) {
    node->SetId(nodeId);
    node->SetStatus(1);
  }
  QuenlowSDK::DebugUtil::Log("unlockNode: {0}", nodeId);
}

void RoomData::BuyNode(int64_t nodeId) {
  auto node = GetNodeStorage(nodeId);
  node->SetId(nodeId);
  node->SetStatus(2);
  _storage->NodeInstallOrder().Add(static_cast<int32_t>(nodeId));
}

void RoomData::Open() {
  auto first = Tables()->GetFirstNodes(GetRoomResID());
  if (!first) return;
  for (int32_t id : *first) {
    auto row = Tables()->GetRoomNode(id);
    if (!row) continue;
    unlockNode(id);
    // Nodes attached to a host with an automatic item are owned and fitted from the start:
    // BuyNode() lifts the status from 1 to 2, then the item is selected.
    if (row->hostID >= 1 && !row->autoInstallItem.empty()) {
      BuyNode(id);
      GetNodeStorage(id)->SetSelectedItemId(row->autoInstallItem);
    }
  }
}

// Old records must go before Open(), because unlockNode() would leave a node with status 2
// untouched.
void RoomData::Reset() {
  if (const auto* nodes = Tables()->GetRoomNodesByRes(GetRoomResID()))
    for (const auto& node : *nodes)
      if (_storage->Nodes().ContainsKey(node->id)) _storage->Nodes().Remove(node->id);
  _storage->RoomRewards().Clear();
  Open();
}
