// One decoration node of the room in play: the item it shows, its old furniture, cleaning and taps.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/ItemData.h"
#include "engine/core/GameObject.h"
#include "home/RoomItem.h"
#include "home/model/HomeDataRows.h"
#include "home/view/HomeViewConfig.h"

// Joins two descriptions of one decoration spot: a shared table row with its rules and cost, and a
// copied view config with its items and offsets. The node owns its items and scene object but only
// borrows the room. SetItem is the full way to change what is shown, and most queries depend on
// the current item it leaves behind.
class Room;

class RoomNode {
 public:
  enum Status : int32_t { Lock = 0, Unlock = 1, Own = 2 };
  enum ChangeType : int32_t { LastAtalsReplace = 1 };

  RoomNode(const Home::Core::RoomNodeCfg& graphicConfig, std::shared_ptr<TableRoom_Node> config, Room* room);
  ~RoomNode();

  int64_t Id() const { return _graphicConfig.id; }
  const std::shared_ptr<TableRoom_Node>& Config() const { return _config; }
  // The row must not be null, as the methods read it without a check.
  void SetConfig(std::shared_ptr<TableRoom_Node> config) { _config = std::move(config); }
  Room* GetRoom() const { return _room; }
  RoomItem* CurrentItem() const { return _currentItem; }
  // Moves only the pointer: no graphic is drawn or cleared and the room isn't told. SetItem does
  // all of that.
  void SetCurrentItem(RoomItem* item) { _currentItem = item; }
  int64_t ParentId() const { return _parentNodeId; }
  void SetParentId(int64_t id) { _parentNodeId = id; }
  bool IsCleanNode() const { return _isCleanNode; }
  void SetIsCleanNode(bool v) { _isCleanNode = v; }
  float FocusScale() const { return _config->focusScale; }
  // Shifts the configured queue by 10, so 5 becomes 15.
  int32_t RenderQueue() const { return _graphicConfig.baseNodeCfg.renderQueue + 10; }
  engine::Vector3 ScreenPos();
  engine::Vector3 WorldPos();
  engine::Vector2 Offset() const;
  std::vector<RoomItem*> AllItems() const;
  const std::vector<RoomItem*>& ItemListWithOutOld();
  ItemData Price() const;
  engine::Transform* transform() const { return _object ? _object->transform() : nullptr; }

  RoomItem* GetItem(const std::string& id) const;
  void SetItem(const std::string& id, bool change);
  void UpdateItemOffset();
  void ShowOldItem();
  void CheckPartAlongWith();
  void HideOnSelect();
  void ShowOnSelect();
  void TryAppear(std::function<void()> callback);
  void Show(bool show);
  bool TouchTest(engine::Vector2 screenPoint) const;
  bool IsReady() const;
  void resetDefault();
  void CleanNode(std::function<void()> callback, float time);
  void TryAlongFirstConfirm();
  void ClearGraphic();
  void CheckTriggeredSubPart();

 private:
  // The first item entry's first offset value, or none.
  std::optional<engine::Vector2> DefaultOffset() const;

  std::shared_ptr<TableRoom_Node> _config;
  Home::Core::RoomNodeCfg _graphicConfig;
  // Not owned; SetItem points it at an entry of _itemList.
  RoomItem* _currentItem = nullptr;
  std::vector<std::unique_ptr<RoomItem>> _itemList;
  Room* _room;
  int64_t _parentNodeId = 0;
  // No value means not built yet, which differs from a built list that is empty.
  std::optional<std::vector<RoomItem*>> _cachedItemListWithOutOld;
  std::vector<RoomItem*> _lockItemList;
  engine::Ref<engine::GameObject> _object;
  // Starts true and is cleared by the first item that isn't old, so a node without items stays
  // true.
  bool _isCleanNode = true;
};
