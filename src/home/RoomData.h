// One room's model over its save record: node and item states, unlock, buy, open and reset.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "home/model/HomeDataRows.h"
#include "storage/records/StorageMain.h"

namespace engine {
// Only shared_ptr members name this type here, and shared_ptr accepts an incomplete type, so its
// header is not needed.
class Sprite;
}

// The home's part of the player's save.
struct RoomSave {
  // Null until the save is set up.
  static QuenlowSDK::Storage::StorageMain* Main();
  // Dereferences Main() directly, so call it only once the save is set up.
  static QuenlowSDK::Storage::StorageHome& Home();
};

struct RoomChestState {
  RoomRewardJson data;
  bool is_got = false;
};

struct NextUnlockItemsInfo {
  int32_t nextTarvelLevel = 0;
  std::vector<std::shared_ptr<engine::Sprite>> itemIcons;
  std::vector<std::string> itemIds;
};

struct DecorInInventory {
  std::string id;
  int32_t room_id = 0;
};

// Joins table rows, read once in the constructor, with the live save record, so the setters write
// straight into the player's data. A node's status goes from 0 through 1 (unlocked) to 2 (owned),
// and a node without a record reads as 0.
class RoomData {
 public:
  using StorageRoom = QuenlowSDK::Storage::StorageRoom;
  using StorageNode = QuenlowSDK::Storage::StorageNode;
  using StorageItem = QuenlowSDK::Storage::StorageItem;

  // The room's save record must exist (rooms are built only once unlocked).
  explicit RoomData(int32_t roomId);

  // Comes from the config row, so it is that row's default value, not the constructor's argument,
  // if the table had no row.
  int32_t RoomId() const { return _roomConfig.roomID; }
  const std::string& Sound_id() const { return _roomConfig.sound_Id; }
  int32_t UnlockByRoom() const { return _roomConfig.unlock_Type; }
  // For a prefabPath_ID of 3 this is UI3.
  std::string UIAtlasName() const { return "UI" + std::to_string(_roomConfig.prefabPath_ID); }
  bool IsToBeContinuedRoomLevel() const;
  const RoomDataJson& RoomConfig() const { return _roomConfig; }
  // Replaces the room row only; the node rows and the hide map keep what the constructor loaded.
  void SetRoomConfig(const RoomDataJson& config) { _roomConfig = config; }
  StorageRoom* RoomStorage() const { return _storage.get(); }
  bool Unlocked() const { return _storage->Unlocked(); }
  void SetUnlocked(bool v) { _storage->SetUnlocked(v); }
  QuenlowSDK::Storage::StorageList<int32_t>& NodeInstallOrder() { return _storage->NodeInstallOrder(); }
  bool IsAllNodeFinished() const { return GetUnFinishedNodeCount() == 0; }
  const std::vector<std::shared_ptr<TableRoom_Node>>& NodeConfigs() const { return _nodeConfigs; }

  int32_t GetRoomResID() const;
  bool IsNodeOwned(int64_t nodeId) const;
  bool IsNodeUnlocked(int64_t nodeId) const;
  int32_t GetNodeStatus(int64_t nodeId) const;
  bool IsNodeInstalled(int64_t nodeId) const;
  // Null when the node has no record or no selection.
  const QuenlowSDK::Storage::NullableString* GetNodeSelectedItemId(int64_t nodeId) const;
  std::string SelectedItemIdOrEmpty(int64_t nodeId) const;
  bool HasUnlockedNodes() const;
  // Tells only whether some node can hide this one; IsHidedNodeOwned() tells whether such a node
  // is owned.
  bool IsHidedByOthers(int64_t id) const { return m_HideNodes.count(id) > 0; }
  bool IsHidedNodeOwned(int64_t id) const;
  int32_t GetUnFinishedNodeCount() const;
  int32_t GetFinishedNodeCount() const;
  std::vector<std::shared_ptr<StorageNode>> GetAllFinishedNodeItems() const;
  std::vector<std::shared_ptr<StorageNode>> GetAllNodeItems() const;
  std::unordered_map<int32_t, std::shared_ptr<TableRoom_Node>> GetAllNode() const;
  bool NodeFullTest(int64_t nodeId);
  bool AllNodeInstalledTest() const;
  bool HasRoomRewardGain(int32_t id) const { return _storage->RoomRewards().Contains(id); }
  bool IsHaveStorage() const { return _storage != nullptr; }

  std::shared_ptr<StorageNode> GetNodeStorage(int64_t nodeId);
  std::shared_ptr<StorageItem> GetItemStorage(int64_t nodeId, const std::string& itemId);
  int32_t GetItemStatus(int64_t nodeId, const std::string& itemId);
  void NewStateCheckedForItem(int64_t nodeId, const std::string& itemId);
  void unlockNode(int64_t nodeId);
  void BuyNode(int64_t nodeId);
  void Open();
  void Reset();

 private:
  std::shared_ptr<StorageNode> FindNode(int64_t nodeId) const;

  // A copy of the table row, so SetRoomConfig() does not alter the table.
  RoomDataJson _roomConfig;
  std::vector<std::shared_ptr<TableRoom_Node>> _nodeConfigs;
  std::shared_ptr<StorageRoom> _storage;
  // From a hidden node's id to the ids of the nodes that hide it, filled only in the constructor.
  std::unordered_map<int64_t, std::vector<int64_t>> m_HideNodes;
};
