// Node purchases and confirmed choices over the wallet, the room model and the home save record.
#include "home/decoration/DecorationPurchase.h"

#include "analytics/QLBI.h"
#include "economy/DiamondModel.h"
#include "economy/UserData.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/Room.h"
#include "home/story/StorySubSystem.h"
#include "storage/StorageManager.h"

namespace {
// The node's design row among the room's; null, with one line, for a node of another room.
const TableRoom_Node* Row(Room* room, int64_t nodeId) {
  if (room)
    for (const auto& row : room->Data()->NodeConfigs())
      if (row->id == nodeId) return row.get();
  CommonUtils::LogWarning("DecorationPurchase: no node " + std::to_string(nodeId) + " in the room");
  return nullptr;
}
bool Known(Room* room, int64_t nodeId) { return Row(room, nodeId) != nullptr; }
// A node already owned is not sold twice.
bool Owned(Room* room, int64_t nodeId) {
  if (!room->Data()->IsNodeOwned(nodeId)) return false;
  CommonUtils::LogWarning("DecorationPurchase: node " + std::to_string(nodeId) + " is owned already");
  return true;
}
}  // namespace

void DecorationPurchase::CommitPurchase(Room* room) {
  // A story the node completes is due in the node's own commit, so a run that ends before it plays keeps it.
  StorySubSystem::Instance()->NoteDueNodeStories(*room);
  Commit();
}

void DecorationPurchase::Commit() {
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  if (storage->Inited()) storage->SaveToLocal();
}

bool DecorationPurchase::BuyWithPrice(Room* room, int64_t nodeId, std::function<void()> cleanCallback) {
  const TableRoom_Node* row = Row(room, nodeId);
  if (!row || Owned(room, nodeId)) return false;
  auto cost = row->GetCost();
  const ItemData price = cost ? ItemData(cost->ToResource(), cost->cost) : ItemData();
  auto* wallet = UserData::Instance();
  if (!wallet->CanAford(price)) return false;
  // A free node spends and records nothing.
  if (price.count > 0 && !wallet->CosumeRes(price, static_cast<int32_t>(ItemChangeReason::Build))) return false;
  room->BuyNode(nodeId, std::move(cleanCallback));
  CommitPurchase(room);
  return true;
}

int32_t DecorationPurchase::AdCount(int64_t nodeId) {
  auto& counts = RoomSave::Home().NodeADCounts();
  const int32_t key = static_cast<int32_t>(nodeId);
  return counts.ContainsKey(key) ? counts.Get(key) : 0;
}

bool DecorationPurchase::CountAdWatch(Room* room, int64_t nodeId, int32_t adCost) {
  if (!Known(room, nodeId)) return false;
  auto& counts = RoomSave::Home().NodeADCounts();
  const int32_t key = static_cast<int32_t>(nodeId);
  const int32_t count = AdCount(nodeId) + 1;
  counts.Set(key, count);
  const bool buy = count >= adCost && !room->Data()->IsNodeOwned(nodeId);
  if (buy) {
    room->BuyNode(nodeId, nullptr);
    room->UpdateCurrentSuggestNode();
    CommitPurchase(room);
    return true;
  }
  Commit();
  return buy;
}

bool DecorationPurchase::BuyWithDiamonds(Room* room, int64_t nodeId, int32_t cost) {
  if (!Known(room, nodeId) || Owned(room, nodeId)) return false;
  auto* diamonds = DiamondModel::Instance();
  if (diamonds->DiamondNumber() < cost) return false;
  if (!diamonds->CostDiamond(cost, ItemChangeReason::Debug, true, "", "", "", "")) return false;
  room->BuyNode(nodeId, nullptr);
  room->UpdateCurrentSuggestNode();
  CommitPurchase(room);
  return true;
}

void DecorationPurchase::SaveChoice(RoomItem* item) {
  if (!item) return;
  item->SaveSelection();
  Commit();
}
