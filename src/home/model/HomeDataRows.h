// The rows of the home design table: worlds, room variants, decoration nodes, item types, rewards and prices.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/tables/TableColumns.h"
#include "framework/utils/ResData.h"
#include "framework/utils/TableBase.h"

enum class ItemPriceType : int32_t { Ad = 1, Diamond = 2, Coin = 3 };

class ItemPrice {
 public:
  int32_t type = 0;
  int32_t cost = 0;
  ItemPrice(int32_t type_, int32_t cost_) : type(type_), cost(cost_) {}
  // Diamond gives 101, Coin 201; any other type is its own resource id.
  int32_t ToResource() const;
};

struct WorldDataJson {
  int32_t worldID = 0;
  std::vector<int32_t> roomID;
  int32_t world_ResId = 0;
  std::string sound_Id;
  TABLE_COLUMNS(WorldDataJson, worldID, roomID, world_ResId, sound_Id);
};

struct RoomDataJson {
  int32_t roomID = 0;
  int32_t unlock_Type = 0;  // the room before this one; -1 coming soon; -2 left out of the room list
  int32_t prefabPath_ID = 0;
  std::string sound_Id;
  std::string picDescTitle;
  std::string picDesc;
  std::string pic;
  int32_t isWideRes = 0;
  int32_t priority = 0;
  int32_t defaultSelection = 0;
  TABLE_COLUMNS(RoomDataJson, roomID, unlock_Type, prefabPath_ID, sound_Id, picDescTitle, picDesc, pic, isWideRes,
                priority, defaultSelection);
};

struct PartAlongWithItem {
  int64_t along_node = 0;
  std::string part_relative_path;
  std::string node_item;
};

class TableRoom_Node : public TableBase {
 public:
  int32_t id = 0;
  std::vector<int32_t> node_Constraint;
  int32_t roomResID = 0;
  int32_t node_Type = 0;
  int32_t nod_Type_ItemType = 0;
  int32_t openResource = 0;
  int32_t price = 0;
  std::vector<int32_t> overrideOffset;
  std::vector<int32_t> hideNode;
  int32_t hideAfterDissapear = 0;
  std::string autoInstallItem;
  std::string addition_nodes;
  std::string partShowByOtherNode;
  std::string partHideByOtherNode;
  float focusScale = 0.0f;
  std::string hideOnSelect;
  std::string showAlongWithNodeItem;
  std::string hideWhenChoose;
  std::vector<int32_t> firstConfirmAlong;
  std::string levelUnlock;
  int32_t changeType = 0;
  int32_t hostID = 0;
  int32_t hostGroup = 0;
  std::string playOtherAnimOnBuy;
  int32_t useSpecialPanel = 0;
  int32_t replaceFirstAnimation = 0;
  TABLE_COLUMNS(TableRoom_Node, id, node_Constraint, roomResID, node_Type, nod_Type_ItemType, openResource, price,
                overrideOffset, hideNode, hideAfterDissapear, autoInstallItem, addition_nodes, partShowByOtherNode,
                partHideByOtherNode, focusScale, hideOnSelect, showAlongWithNodeItem, hideWhenChoose,
                firstConfirmAlong, levelUnlock, changeType, hostID, hostGroup, playOtherAnimOnBuy, useSpecialPanel,
                replaceFirstAnimation);

  // False when the row gives no node_Constraint list (absent or null): such a node is never unlocked by the
  // suggestion pass, while an empty list unlocks it at once.
  bool HasNodeConstraint = true;
  std::vector<int32_t> AdditionalGiveNodes;
  std::unordered_map<std::string, int32_t> PartShowByOtherNode;
  std::unordered_map<std::string, int32_t> PartHideByOtherNode;
  std::vector<std::string> HideOnSelectParts;
  std::vector<int32_t> UnlockLevels;
  std::vector<PartAlongWithItem> PartShowAlongWithItems;
  std::vector<int64_t> HideNodesWhenChoose;
  std::vector<int32_t> FirstConfirmAlongNodes;
  std::unordered_map<int64_t, std::string> PlayOtherNodeAnimOnBought;

  int32_t GetID() override { return id; }
  // Fills the derived fields from the text fields; throws std::invalid_argument at the first piece that is
  // not a number, an entry without its second piece or a repeated key (what was parsed before stays).
  void Parse();
  std::shared_ptr<ItemPrice> GetCost() const;
  int32_t CoinPrice() const;
  bool IsLockItemNode() const { return HasMarker(-2); }
  bool IsBindGiveNode() const { return HasMarker(-3); }
  bool IsMultiPriceNode() const { return HasMarker(-6); }
  bool IsActivityNode() const { return HasMarker(-7); }
  bool UseSpecialPanel() const { return useSpecialPanel == 1; }

 private:
  bool HasMarker(int32_t marker) const;
};

class TableRoom_ItemType : public TableBase {
 public:
  int32_t id = 0;
  std::string item_RoomRes;
  std::string item_NameKey;
  TABLE_COLUMNS(TableRoom_ItemType, id, item_RoomRes, item_NameKey);
  int32_t GetID() override { return id; }
};

struct RoomRewardJson {
  int32_t id = 0;
  std::vector<int32_t> rewards;
  int32_t roomResID = 0;
  std::vector<int32_t> cond;
  TABLE_COLUMNS(RoomRewardJson, id, rewards, roomResID, cond);

  bool IsRoomFinishReward() const;
  // The bonus rows of `rewards` as reward entries; an id without a bonus row gives none.
  std::vector<ResData> GetRewards() const;
};

class NodePriceJson {
 public:
  static constexpr int32_t DefaultGroup = 0;
  int32_t id = 0;
  std::string price;
  TABLE_COLUMNS(NodePriceJson, id, price);
  std::map<int32_t, std::shared_ptr<ItemPrice>> m_Prices;

  // Fills m_Prices from `price` and every "price_<group>" member of the row; throws std::invalid_argument for
  // a price that is not two whole numbers joined by ",".
  void Parse(const nlohmann::json& raw);
  void ParsePrice(int32_t group, const std::string& text);
  std::shared_ptr<ItemPrice> CurPrice() const;
};
