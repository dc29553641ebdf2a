// Room progress over the main nodes, the finish chest and the replay of the decoration.
#include "analytics/QLBI.h"
#include "config/hub/ConfigHubUtil.h"
#include "economy/CoinModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "economy/mail/MailModel.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "home/model/HomeDataConfigManager.h"
#include "storage/StorageManager.h"

namespace {
// Derives a room's progress from the config tables and the ownership saved in _data, and keeps no
// tally of its own. Main nodes are the table rows whose node_Type is 1; the counts, the percentage
// and the text are worked out again from them at each call. TryFinishRoom checks those nodes,
// claims the finish chest through TakeChest and then opens the windows. ReviewInstall replays the
// decoration as a coroutine, in the saved install order. The Debug methods return at once unless
// ClientBuild::isDebug is set.
HomeDataConfigManager* Tables() { return HomeDataConfigManager::Instance(); }

// A resource id without rows gives no calls at all, so the counts built on this come out as 0
// instead of failing.
template <typename F>
void ForEachMainNode(const RoomData& data, F&& f) {
  if (const auto* rows = Tables()->GetRoomNodesByRes(data.GetRoomResID()))
    for (const auto& row : *rows)
      if (row->node_Type == 1) f(*row);
}
}  // namespace

int32_t Room::GetMainNodesCount() const {
  int32_t count = 0;
  ForEachMainNode(*_data, [&](const TableRoom_Node&) { ++count; });
  return count;
}

// Ownership is asked per table row, so an owned node of another type never lifts this above
// GetMainNodesCount.
int32_t Room::OwnedMainNodes() const {
  int32_t owned = 0;
  ForEachMainNode(*_data, [&](const TableRoom_Node& row) { owned += _data->IsNodeOwned(row.id) ? 1 : 0; });
  return owned;
}

bool Room::IsAllMainNodesFinished() const { return OwnedMainNodes() == GetMainNodesCount(); }

// A room without main nodes reads as finished, as IsAllMainNodesFinished says.
float Room::GetMainNodesFinishPercent() const {
  // Zero is split off because 0/0 in float gives NaN. With 3 of 4 main nodes owned the result is
  // 0.75.
  const int32_t total = GetMainNodesCount();
  return total == 0 ? 1.0f : static_cast<float>(OwnedMainNodes()) / static_cast<float>(total);
}

std::string Room::GetMainNodesFinishString() const {
  return TextFormat::Format("{0}/{1}", OwnedMainNodes(), GetMainNodesCount());
}

bool Room::CanCollectNodeReward() const {
  const auto rewards = Tables()->GetRoomNodesRewards(ResId());
  if (!rewards) return false;
  for (const auto& reward : *rewards) {
    if (_data->HasRoomRewardGain(reward.id)) continue;
    // Starts true, so a reward with an empty cond counts as met.
    bool met = true;
    for (int32_t node : reward.cond) met = met && _data->IsNodeOwned(node);
    if (met) return true;
  }
  return false;
}

// Coins are held against each node's own price, not against a sum: 100 coins with prices 80 and 90
// answer true. Multi-price nodes are never judged by coins here; when no node is affordable, an
// open node reward decides.
bool Room::HasDecor2Do() const {
  const int32_t coins = CoinModel::Instance()->CoinNumber();
  for (const auto& [id, row] : _suggestNodeDic) {
    // An owned host is suggested as the way into its layer: only a node left to buy there is something to do,
    // or a finished room would never offer the next one.
    if (row->hostID >= 1 && _data->IsNodeOwned(id) && !HasUnlockedNodesAtLayer(row->hostID)) continue;
    if (!row->IsMultiPriceNode() && coins >= row->price) return true;
  }
  return CanCollectNodeReward();
}

void Room::TryFinishRoom() {
  if (!IsAllMainNodesFinished()) {
    CommonUtils::LogError(TextFormat::Format("Try fininsh unfininshed room {0}", _roomId), false);
    return;
  }
  // The pass events are taken as consecutive enum values: room 3 sends GameEventPassRoom1 plus 2.
  // A value inserted between them would shift the rooms after it.
  if (_roomId >= 1 && _roomId <= 8)
    QLBI::SendGameEvent(static_cast<GameEventType>(static_cast<int32_t>(GameEventType::GameEventPassRoom1) + _roomId - 1));
  const RoomRewardJson* row = Tables()->GetRoomFinishRewards(ResId());
  if (!row) {
    CommonUtils::LogError(TextFormat::Format("Can't find {0} finish reward data", ResId()), false);
    return;
  }
  // TakeChest makes the same check, but it would answer an empty list and the windows would still
  // open; returning here keeps a repeated call from showing an empty chest.
  if (_data->HasRoomRewardGain(row->id)) {
    CommonUtils::LogWarning(TextFormat::Format("Room {0} {1} final chest alrady taken", _roomId, ResId()));
    return;
  }
  if (_roomId == 1) QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelRoom1BigChestGet);
  // Granted and recorded in one commit before any window shows them.
  const std::vector<ResData> rewards = TakeChest(row->id);
  // Handed to the chest window as its callback, or run directly when ShowChestRewards is unset, so
  // the finish step does not depend on that hook.
  auto openFinish = [] {
    if (ShowRoomFinish) ShowRoomFinish([] {});
  };
  if (ShowChestRewards)
    ShowChestRewards(rewards, false, openFinish);
  else
    openFinish();
}

// Returns what was granted; an empty list can mean that the chest was taken before or that its id
// has no row.
std::vector<ResData> Room::TakeChest(int32_t rewardId) {
  if (_data->HasRoomRewardGain(rewardId)) {
    CommonUtils::LogWarning(TextFormat::Format("Room {0} chest {1} already taken", _roomId, rewardId));
    return {};
  }
  const RoomRewardJson* row = Tables()->GetRoomNodeReward(rewardId);
  if (!row) return {};
  // The rewards and the record of the chest land in one save commit: a stop before it keeps neither (the
  // chest is still there to open), a stop after it keeps both; the chest window only shows them.
  std::vector<ResData> rewards = row->GetRewards();
  for (ResData& reward : rewards)
    UserData::Instance()->AddRes(static_cast<ResourceId>(reward.id), reward.num.Num(),
                                 static_cast<int32_t>(ItemChangeReason::NodeChest));
  _data->RoomStorage()->RoomRewards().Add(rewardId);
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  if (storage->Inited()) storage->SaveToLocal();
  return rewards;
}

void Room::Return2Init() {
  for (const auto& [id, node] : _nodeDic) node->ShowOldItem();
}

namespace {
// The room is held as a raw pointer across the waits, so it must outlive the replay. Skipped nodes
// do not stop the run: the callback comes once, after the last entry of the order.
engine::Routine Review(Room* room, std::function<void()> callback) {
  RoomData* data = room->Data();
  const auto owned = data->GetAllFinishedNodeItems();
  auto& order = data->NodeInstallOrder();
  for (int32_t i = 0; i < order.Count(); ++i) {
    const int32_t id = order[i];
    RoomNode* node = room->FindBuiltNode(id);
    if (!node) {
      CommonUtils::LogWarning(TextFormat::Format("Review skips node {0}: it is not built in room {1}", id, room->Id()));
      continue;
    }
    // Each step gets its own flag, shared with the completion closure, so a completion that comes
    // late writes to live memory and cannot end another step's wait.
    auto done = std::make_shared<bool>(false);
    if (node->IsCleanNode()) {
      node->CleanNode([done] { *done = true; }, Room::REVIEW_STEP_TIME);
      // Without items the wait is left out, and the replay moves on without relying on the
      // completion.
      if (!node->AllItems().empty())
        while (!*done) co_await engine::NextFrame{};
      continue;
    }
    std::string selected;
    // There is no break: if several records carry this id, the last one with a non-empty item
    // wins.
    for (const auto& record : owned)
      if (record->Id() == id && record->SelectedItemId() && !record->SelectedItemId()->empty())
        selected = *record->SelectedItemId();
    if (selected.empty()) {
      CommonUtils::LogWarning(TextFormat::Format("Review skips node {0}: it has no owned record with an item", id));
      continue;
    }
    for (int32_t hidden : node->Config()->hideNode)
      if (RoomNode* h = room->FindBuiltNode(hidden)) h->ClearGraphic();
    node->SetItem(selected, true);
    // The item is already set at this point; these cases only go without the timed change and its
    // wait.
    if (node->Config()->IsBindGiveNode() || !node->CurrentItem() || !node->CurrentItem()->HasGraphic()) continue;
    node->CurrentItem()->OnChangeDifferentItem([done] { *done = true; }, Room::REVIEW_STEP_TIME);
    while (!*done) co_await engine::NextFrame{};
  }
  if (callback) callback();
}
}  // namespace

void Room::ReviewInstall(std::function<void()> callback) {
  Framework::CoroutineManager::Instance()->StartCoroutine(Review(this, std::move(callback)));
}

void Room::DebugFinish() {
  if (!ClientBuild::isDebug) return;
  ForEachMainNode(*_data, [&](const TableRoom_Node& row) {
    // Asked just before each purchase, so a node that an earlier BuyNode made owned is not bought
    // again.
    if (!_data->IsNodeOwned(row.id)) BuyNode(row.id);
  });
}

void Room::DebugSendReward() {
  if (!ClientBuild::isDebug) return;
  const auto rewards = Tables()->GetRoomNodesRewards(ResId());
  if (!rewards) return;
  std::vector<RoomRewardRow> rows;
  for (const RoomRewardJson& r : *rewards) rows.push_back(RoomRewardRow{r.id, r.rewards, r.roomResID, r.cond});
  std::vector<const RoomRewardRow*> list;
  // Addresses are taken only once rows is complete, because a push_back that reallocates would
  // leave earlier pointers dangling. The list is valid only while rows lives, that is, during this
  // call.
  for (const RoomRewardRow& row : rows) list.push_back(&row);
  MailModel::Instance()->SendRoomNodeRewardMail(list);
}

void Room::DebugGetNodes() {
  if (!ClientBuild::isDebug) return;
  auto& chest = RoomSave::Main()->InventoryData().ChestGainNodes();
  for (const auto& row : _data->NodeConfigs()) {
    // Only nodes with -1 among their node_Constraint values are added.
    if (std::find(row->node_Constraint.begin(), row->node_Constraint.end(), -1) == row->node_Constraint.end()) continue;
    if (chest.ContainsKey(row->id)) continue;
    chest.Add(row->id, false);
    CommonUtils::Log(TextFormat::Format("Debug add node {0} to inventory", row->id), ColorOfLog::lightblue);
  }
}
