// Loading and lookups of the home design table.
#include "home/model/HomeDataConfigManager.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::DebugUtil;

namespace {

// Turns the home design JSON into lookup tables and answers queries on worlds, rooms, nodes,
// rewards and prices. InitConfigs fetches the text and InitConfigsFromText checks and builds the
// tables in locals, replacing the members only at the end. The lookups read those members, and
// many return pointers into them, which a later load invalidates. Room view configurations are
// separate: they are read on first request and cached by resource id until forgotten. A broken
// table throws while loading, whereas a failed lookup logs or quietly returns a null, empty or
// default result.
const nlohmann::json& Section(const nlohmann::json& root, const char* key) {
  auto it = root.find(key);
  if (it == root.end()) throw std::invalid_argument(std::string("homedata: the list \"") + key + "\" is missing");
  if (!it->is_array()) throw std::invalid_argument(std::string("homedata: \"") + key + "\" must be a list of rows");
  return *it;
}

template <typename Map, typename Key>
void Unique(const Map& map, Key id, const char* section) {
  if (map.count(id)) throw std::invalid_argument(TextFormat::Format("homedata: {0} {1} is listed twice", section, id));
}

// Nodes given along with a node are bought with it; a ring of them would never end.
void RefuseGiveAlongCycles(const std::unordered_map<int32_t, std::shared_ptr<TableRoom_Node>>& nodes) {
  std::unordered_map<int32_t, int> state;  // 1 on the current path, 2 done
  std::vector<int32_t> path;
  std::function<void(int32_t)> visit = [&](int32_t id) {
    state[id] = 1;
    path.push_back(id);
    // A given id without a row of its own counts as a leaf and is not an error here.
    auto it = nodes.find(id);
    if (it != nodes.end())
      for (int32_t next : it->second->AdditionalGiveNodes) {
        int s = state.count(next) ? state[next] : 0;
        if (s == 1) {
          std::string ring;
          auto from = std::find(path.begin(), path.end(), next);
          for (auto p = from; p != path.end(); ++p) ring += std::to_string(*p) + " -> ";
          throw std::invalid_argument("homedata: nodes given along form a cycle: " + ring + std::to_string(next));
        }
        // A finished node is not walked again, so two nodes may give the same third one without
        // this being taken for a ring.
        if (s == 0) visit(next);
      }
    path.pop_back();
    state[id] = 2;
  };
  // Nodes that give nothing cannot be part of a ring, so no walk starts from them.
  for (const auto& [id, node] : nodes)
    if (!state.count(id) && !node->AdditionalGiveNodes.empty()) visit(id);
}

}  // namespace

// A missing or empty asset is only logged and the current tables stay as they were. Malformed
// content throws out of InitConfigsFromText and through this method, so the caller must be ready
// for exceptions.
void HomeDataConfigManager::InitConfigs() {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(kAssetPath);
  if (!asset || asset->text.empty()) {
    engine::Debug::LogError("Load homedata error!");
    return;
  }
  InitConfigsFromText(asset->text);
}

void HomeDataConfigManager::InitConfigsFromText(const std::string& text) {
  using Quenlow::Config::BindRow;
  auto root = engine::ParseJsonText(text);
  if (!root.is_object()) throw std::invalid_argument("homedata must be a JSON object");
  // The sections are references into root, which must outlive them. Fetching all six first reports
  // a missing list before any row is bound.
  const auto& worldRows = Section(root, "world");
  const auto& roomRows = Section(root, "room");
  const auto& nodeRows = Section(root, "room_node");
  const auto& itemTypeRows = Section(root, "room_itemtype");
  const auto& rewardRows = Section(root, "room_reward");
  const auto& priceRows = Section(root, "nodeprice");

  // Everything is built aside and swapped in once the whole file has been read.
  std::unordered_map<int32_t, WorldDataJson> worlds;
  // Keeps the order of the file, which the hash map loses; GetFirstWorld and GetWorldIdByRoomId
  // depend on it.
  std::vector<int32_t> worldIds;
  for (const auto& row : worldRows) {
    auto world = BindRow<WorldDataJson>(row);
    Unique(worlds, world.worldID, "world");
    worldIds.push_back(world.worldID);
    worlds.emplace(world.worldID, std::move(world));
  }

  std::unordered_map<int32_t, std::vector<RoomDataJson>> rooms;
  // An insertion-ordered map, so that GetNextRoomID settles ties by file order.
  tsl::ordered_map<int32_t, int32_t> unlock;
  std::vector<int32_t> roomIds;
  for (const auto& row : roomRows) {
    auto room = BindRow<RoomDataJson>(row);
    // A room may have several rows, one for each variant, and the first of them decides its unlock
    // value.
    if (!unlock.count(room.roomID)) unlock.emplace(room.roomID, room.unlock_Type);
    // A room with unlock value -2 is left out of the id list, and so out of GetAllRoomData, but
    // can still be looked up by id.
    if (room.unlock_Type != -2 && std::find(roomIds.begin(), roomIds.end(), room.roomID) == roomIds.end())
      roomIds.push_back(room.roomID);
    rooms[room.roomID].push_back(std::move(room));
  }
  // Highest priority first: rows with priorities 1, 3, 2 end up as 3, 2, 1. GetHighestPriorityRoom
  // and GetLowestPriorityRoom simply take the two ends, and equal priorities keep their file
  // order.
  for (auto& [id, list] : rooms)
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.priority > b.priority; });
  std::sort(roomIds.begin(), roomIds.end());

  std::unordered_map<int32_t, std::shared_ptr<TableRoom_Node>> nodes;
  std::unordered_map<int32_t, std::vector<std::shared_ptr<TableRoom_Node>>> roomNodes;
  for (const auto& row : nodeRows) {
    auto node = std::make_shared<TableRoom_Node>(BindRow<TableRoom_Node>(row));
    // The raw row is consulted because a bound, empty list could not tell an absent or null
    // constraint from an empty one. GetFirstNodes needs that difference.
    const auto constraint = row.find("node_Constraint");
    node->HasNodeConstraint = constraint != row.end() && !constraint->is_null();
    // A node whose Parse fails is logged and still kept, unlike the other table errors, which
    // abandon the load.
    try {
      node->Parse();
    } catch (const std::exception& e) {
      CommonUtils::LogWarning(TextFormat::Format("Room node {0} Error", node->id));
      CommonUtils::LogWarning(e.what());
    }
    Unique(nodes, node->id, "room_node");
    // Both maps share one object, so the pointer is copied here and may be moved only into the
    // second map.
    nodes.emplace(node->id, node);
    roomNodes[node->roomResID].push_back(std::move(node));
  }
  // Waits until every row is in, since a node may give one that is listed further down.
  RefuseGiveAlongCycles(nodes);

  std::unordered_map<int32_t, TableRoom_ItemType> itemTypes;
  for (const auto& row : itemTypeRows) {
    auto type = BindRow<TableRoom_ItemType>(row);
    Unique(itemTypes, type.id, "room_itemtype");
    itemTypes.emplace(type.id, std::move(type));
  }

  std::unordered_map<int32_t, std::vector<RoomRewardJson>> nodeRewards;
  std::unordered_map<int32_t, RoomRewardJson> rewardById, finishRewards;
  for (const auto& row : rewardRows) {
    auto reward = BindRow<RoomRewardJson>(row);
    Unique(rewardById, reward.id, "room_reward");
    // Creates the entry even when the room has nothing but a finish reward. GetRoomNodesRewards
    // then returns an empty list for that room instead of no value.
    auto& list = nodeRewards[reward.roomResID];
    if (reward.IsRoomFinishReward()) {
      if (finishRewards.count(reward.roomResID))
        throw std::invalid_argument(
            TextFormat::Format("homedata: room {0} has a second finish reward ({1})", reward.roomResID, reward.id));
      finishRewards.emplace(reward.roomResID, reward);
    } else {
      list.push_back(reward);
    }
    // The move comes last because the branches above still copy the reward. Node and finish
    // rewards alike are found by id in this map.
    rewardById.emplace(reward.id, std::move(reward));
  }

  std::unordered_map<int32_t, NodePriceJson> prices;
  for (const auto& row : priceRows) {
    auto price = BindRow<NodePriceJson>(row);
    // There is no catch around this Parse, so an exception from it ends the whole load.
    price.Parse(row);
    Unique(prices, price.id, "nodeprice");
    prices.emplace(price.id, std::move(price));
  }

  // No member table has been touched up to here, so a throw above leaves the earlier tables
  // complete. Anything new that can fail belongs before this point.
  m_WorldData = std::move(worlds);
  m_WorldIDs = std::move(worldIds);
  m_RoomData = std::move(rooms);
  m_RoomUnlockRoom = std::move(unlock);
  m_RoomIDs = std::move(roomIds);
  m_NodeData = std::move(nodes);
  m_RoomNodes = std::move(roomNodes);
  m_ItemTypes = std::move(itemTypes);
  m_RoomNodeRewards = std::move(nodeRewards);
  m_RoomNodeRewardByID = std::move(rewardById);
  m_RoomFinishRewards = std::move(finishRewards);
  m_NodePriceData = std::move(prices);
  loaded_ = true;
  CommonUtils::Log("home data config read finished!");
  CheckItemType();
}

// An unknown room is logged as an error, a known room without that resource id only as a warning.
// Both give null.
const RoomDataJson* HomeDataConfigManager::GetRoomData(int32_t roomId, int32_t resId) const {
  auto it = m_RoomData.find(roomId);
  if (it == m_RoomData.end()) {
    DebugUtil::LogError("Can't find data for room {0}", roomId);
    return nullptr;
  }
  for (const auto& row : it->second)
    if (row.prefabPath_ID == resId) return &row;
  CommonUtils::LogWarning(TextFormat::Format("Can't find room id {0} with res {1}", roomId, resId));
  return nullptr;
}

// Returns null without logging, whereas its lowest-priority counterpart warns.
const RoomDataJson* HomeDataConfigManager::GetHighestPriorityRoom(int32_t roomId) const {
  auto it = m_RoomData.find(roomId);
  if (it == m_RoomData.end() || it->second.empty()) return nullptr;
  return &it->second.front();
}

const RoomDataJson* HomeDataConfigManager::GetLowestPriorityRoom(int32_t roomId) const {
  auto it = m_RoomData.find(roomId);
  if (it == m_RoomData.end() || it->second.empty()) {
    CommonUtils::LogWarning(TextFormat::Format("Can't find lowest room for {0}", roomId));
    return nullptr;
  }
  return &it->second.back();
}

// Gives one row for each listed room: the variant in the save record if the room is unlocked
// there, otherwise the one with the highest priority. The rows are copies and so survive a reload.
std::vector<RoomDataJson> HomeDataConfigManager::GetAllRoomData() const {
  using namespace QuenlowSDK::Storage;
  std::vector<RoomDataJson> out;
  StorageMain* main = nullptr;
  try {
    main = StorageManager::Instance()->GetStorage<StorageMain>();
  } catch (const std::out_of_range&) {
    // No save is bound yet: every room shows its default variant.
  }
  for (int32_t id : m_RoomIDs) {
    const RoomDataJson* row = nullptr;
    std::shared_ptr<StorageRoom> record;
    if (main && main->HomeData().Rooms().TryGetValue(id, record) && record && record->Unlocked())
      row = GetRoomData(id, record->RoomResID());
    else
      row = GetHighestPriorityRoom(id);
    // An unlocked room whose recorded resource id matches no row is left out; it does not fall
    // back to the default variant.
    if (row) out.push_back(*row);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.roomID < b.roomID; });
  return out;
}

// A room that is not in the table counts as to be continued, just like one with unlock value -1.
bool HomeDataConfigManager::IsToBeContinuedRoom(int32_t roomId) const {
  auto it = m_RoomUnlockRoom.find(roomId);
  return it == m_RoomUnlockRoom.end() || it->second == -1;
}

// Searches backwards through the unlock values: if room 2 has value 1 and room 3 has value 2, the
// answer for 1 is 2, for 2 it is 3, and for 3 it is -1.
int32_t HomeDataConfigManager::GetNextRoomID(int32_t roomId) const {
  for (const auto& [room, unlockValue] : m_RoomUnlockRoom)
    if (unlockValue == roomId) return room;
  return -1;
}

const std::vector<std::shared_ptr<TableRoom_Node>>* HomeDataConfigManager::GetRoomNodesByRes(int32_t resId) const {
  auto it = m_RoomNodes.find(resId);
  if (it == m_RoomNodes.end()) {
    DebugUtil::LogError("Can't find nodes for room {0}", resId);
    return nullptr;
  }
  return &it->second;
}

std::shared_ptr<TableRoom_Node> HomeDataConfigManager::GetRoomNode(int32_t nodeId) const {
  auto it = m_NodeData.find(nodeId);
  if (it == m_NodeData.end()) {
    DebugUtil::LogError("Can't find node {0}", nodeId);
    return nullptr;
  }
  return it->second;
}

// An unknown resource id gives no value, while a known one without first nodes gives an empty
// list; both are logged.
std::optional<std::vector<int32_t>> HomeDataConfigManager::GetFirstNodes(int32_t resId) const {
  auto it = m_RoomNodes.find(resId);
  if (it == m_RoomNodes.end()) {
    DebugUtil::LogError("Can't find nodes for room {0}", resId);
    return std::nullopt;
  }
  std::vector<int32_t> first;
  for (const auto& node : it->second) {
    if (!node->HasNodeConstraint) {
      DebugUtil::LogError("room {0} node {1} has null node constraint", resId, node->id);
      continue;
    }
    // Only a constraint of exactly one zero marks a first node: {0} qualifies, {} and {0, 5} do
    // not.
    if (node->node_Constraint.size() == 1 && node->node_Constraint[0] == 0) first.push_back(node->id);
  }
  if (first.empty()) DebugUtil::LogError("room {0} has no first nodes", resId);
  return first;
}

const TableRoom_ItemType* HomeDataConfigManager::GetTableItemType(int32_t itemTypeId) const {
  auto it = m_ItemTypes.find(itemTypeId);
  if (it == m_ItemTypes.end()) {
    DebugUtil::LogError("Can't find item type {0}", itemTypeId);
    return nullptr;
  }
  return &it->second;
}

std::string HomeDataConfigManager::RoomViewFolder(int32_t resId) {
  // A whole number only ever spells digits and a sign, so the folder stays under RoomRes/Configs/Room.
  return TextFormat::Format("RoomRes/Configs/Room/Room{0}", resId);
}

// The next GetRawRoomData reads the folder again. Callers that still hold the old shared pointer
// keep the old configuration.
void HomeDataConfigManager::ForgetRoomView(int32_t resId) {
  if (m_RawRoomData) m_RawRoomData->erase(resId);
  m_UnreadableRoomViews.erase(resId);
}

std::shared_ptr<Home::Core::HomeViewConfig> HomeDataConfigManager::GetRawRoomData(int32_t resId) {
  if (!m_RawRoomData) {
    m_RawRoomData = std::make_unique<std::unordered_map<int32_t, std::shared_ptr<Home::Core::HomeViewConfig>>>();
    m_RawRoomData->reserve(8);
  }
  auto it = m_RawRoomData->find(resId);
  if (it != m_RawRoomData->end()) return it->second;
  std::shared_ptr<Home::Core::HomeViewConfig> config;
  try {
    config = std::make_shared<Home::Core::HomeViewConfig>(15, RoomViewFolder(resId), "hv");
  } catch (const std::exception& e) {
    // An unreadable room still gets a configuration, without node entries, so no caller meets a null one.
    DebugUtil::LogError("Room {0} view configuration cannot be read: {1}", resId, e.what());
    config = std::make_shared<Home::Core::HomeViewConfig>(15);
    m_UnreadableRoomViews.insert(resId);
  }
  // The substitute is cached as well, so an unreadable room is tried and logged once, until
  // ForgetRoomView drops it and its mark.
  m_RawRoomData->emplace(resId, config);
  return config;
}

const Home::Core::RoomNodeCfg* HomeDataConfigManager::GetNodeRawData(int32_t resId, int64_t nodeId) {
  // The local pointer ends with this call; the cache's own reference is what keeps the
  // configuration alive afterwards.
  auto config = GetRawRoomData(resId);
  return config ? config->FindNode(nodeId) : nullptr;
}

// Returns a copy of the list, without the finish reward, which GetRoomFinishRewards hands out
// separately.
std::optional<std::vector<RoomRewardJson>> HomeDataConfigManager::GetRoomNodesRewards(int32_t resId) const {
  auto it = m_RoomNodeRewards.find(resId);
  if (it == m_RoomNodeRewards.end()) {
    DebugUtil::LogError("Can't find RoomNodeRewards for room {0}", resId);
    return std::nullopt;
  }
  return it->second;
}

const RoomRewardJson* HomeDataConfigManager::GetRoomNodeReward(int32_t rewardId) const {
  auto it = m_RoomNodeRewardByID.find(rewardId);
  if (it == m_RoomNodeRewardByID.end()) {
    DebugUtil::LogError("Can't find RoomNodeRewards by id {0}", rewardId);
    return nullptr;
  }
  return &it->second;
}

const RoomRewardJson* HomeDataConfigManager::GetRoomFinishRewards(int32_t resId) const {
  auto it = m_RoomFinishRewards.find(resId);
  if (it == m_RoomFinishRewards.end()) {
    CommonUtils::LogWarning(TextFormat::Format("Can't find room {0} finish rewards", resId));
    return nullptr;
  }
  return &it->second;
}

const WorldDataJson* HomeDataConfigManager::GetWorld(int32_t worldId) const {
  auto it = m_WorldData.find(worldId);
  if (it == m_WorldData.end()) {
    DebugUtil::LogError("world {0} can't be found", worldId);
    return nullptr;
  }
  return &it->second;
}

const WorldDataJson* HomeDataConfigManager::GetFirstWorld() const {
  if (m_WorldIDs.empty()) {
    DebugUtil::LogError("No World has been Loaded");
    return nullptr;
  }
  return GetWorld(m_WorldIDs.front());
}

int32_t HomeDataConfigManager::GetWorldIdByRoomId(int32_t roomId) const {
  for (int32_t id : m_WorldIDs) {
    // The ids and the map are filled from the same rows, so at() finds every id. If two worlds
    // list the room, the one earlier in the file wins.
    const auto& rooms = m_WorldData.at(id).roomID;
    if (std::find(rooms.begin(), rooms.end(), roomId) != rooms.end()) return id;
  }
  return -1;
}

int32_t HomeDataConfigManager::GetLastRoomId(int32_t worldId) const {
  // Ids of zero or below are answered here, before GetWorld would log an error for them.
  if (worldId <= 0) return -1;
  const auto* world = GetWorld(worldId);
  if (!world || world->roomID.empty()) return -1;
  return world->roomID.back();
}

std::shared_ptr<ItemPrice> HomeDataConfigManager::GetNodePrice(int32_t id) const {
  auto it = m_NodePriceData.find(id);
  if (it == m_NodePriceData.end()) {
    CommonUtils::LogWarning(TextFormat::Format("Can't find node price data {0}", id));
    // A missing price becomes 0 coins, so callers get an object to read in this case too, with
    // only a warning in the log.
    return std::make_shared<ItemPrice>(static_cast<int32_t>(ItemPriceType::Coin), 0);
  }
  return it->second.CurPrice();
}

bool HomeDataConfigManager::IsHomeSpriteAtlas(const std::string& atlasName) {
  auto lower = [](std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The pieces are built on first use and then kept; while there are no rooms the list stays empty
  // and the next call tries again. Resource id 101 gives ui101, icon101 and 101.
  if (m_HomeSpriteAtlas.empty())
    for (const auto& room : GetAllRoomData()) {
      m_HomeSpriteAtlas.push_back(lower("UI" + std::to_string(room.prefabPath_ID)));
      m_HomeSpriteAtlas.push_back(lower("Icon" + std::to_string(room.prefabPath_ID)));
      m_HomeSpriteAtlas.push_back(std::to_string(room.prefabPath_ID));
    }
  std::string name = lower(atlasName);
  for (const auto& piece : m_HomeSpriteAtlas)
    if (name.find(piece) != std::string::npos) return true;
  return false;
}
