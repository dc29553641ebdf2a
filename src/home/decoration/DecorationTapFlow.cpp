#include "home/decoration/DecorationTapFlow.h"

#include <string>
#include <utility>

#include "economy/UserData.h"
#include "home/Room.h"
#include "home/RoomData.h"
#include "home/RoomItem.h"
#include "home/RoomManager.h"
#include "home/RoomNode.h"
#include "home/decoration/DecorationPurchase.h"
#include "home/story/StorySubSystem.h"
#include "sdk/util/DebugUtil.h"

const char* DecorationTapFlow::StatusName(DecoStatus s) {
  switch (s) {
    case DecoStatus::Waiting: return "Waiting";
    case DecoStatus::Decorating: return "Decorating";
    case DecoStatus::Preview: return "Preview";
    case DecoStatus::XpFlying: return "XpFlying";
    case DecoStatus::Upgrading: return "Upgrading";
  }
  return "";
}

DecorationTapFlow::DecorationTapFlow(DecorationTapView& view, DecorationTapShell shell)
    : m_View(view), m_Shell(std::move(shell)) {}

Room* DecorationTapFlow::TheRoom() { return RoomManager::Instance()->CurrentInOrMaxUnLockedRoom(); }

void DecorationTapFlow::Tap(const std::shared_ptr<TableRoom_Node>& row, bool showClose) {
  if (!row) return;
  if (m_Status != DecoStatus::Waiting && m_Status != DecoStatus::Preview) {
    QuenlowSDK::DebugUtil::Log(std::string("status error:") + StatusName(m_Status));
    return;
  }
  Room* room = TheRoom();
  if (!room) return;
  RoomNode* node = room->FindBuiltNode(row->id);
  // The row of the node, the room focused on it.
  auto openRow = [&] {
    m_Status = DecoStatus::Decorating;
    m_View.HideBubbles();
    m_Selected = node;
    m_View.ShowChoice(row, !showClose, showClose);
    room->SetRoomStatus(Room::Status::SelectUIShowing);
    room->FocusOn(node, nullptr);
  };
  switch (room->Data()->GetNodeStatus(row->id)) {
    case RoomNode::Own:
      if (row->hostID < 1) {
        openRow();
        break;
      }
      // A hosted node: the room focuses its host's layer.
      m_Selected = node;
      if (m_Shell.holdTaps) m_Shell.holdTaps(true);
      room->FocusOn(node, [host = row->hostID, shell = m_Shell] {
        if (shell.holdTaps) shell.holdTaps(false);
        if (Room* r = TheRoom()) {
          r->SetHostLayer(host, false);
          r->FocusOff();
        }
        if (shell.hostFocused) shell.hostFocused();
      });
      break;
    case RoomNode::Unlock: {
      m_Status = DecoStatus::Decorating;
      m_View.HideBubbles();
      // Sold by videos or diamonds: the row offers the ways to pay.
      if (row->IsMultiPriceNode() && row->GetCost()->type != static_cast<int32_t>(ItemPriceType::Coin)) {
        m_Selected = node;
        m_View.ShowChoice(row, !showClose, showClose);
        room->SetRoomStatus(Room::Status::SelectUIShowing);
        room->FocusOn(node, nullptr);
        return;
      }
      m_View.HideHomeButtons();
      if (row->CoinPrice() <= 0) {
        Buy(row);
        if (!row->autoInstallItem.empty()) m_View.ShowHomeButtons();
        return;
      }
      m_View.ShowPurchase(row);
      m_Selected = node;
      break;
    }
    default: m_View.ShowLocked(); break;
  }
  ClearNewMarks(row->id);
}

void DecorationTapFlow::ClearNewMarks(int64_t nodeId) {
  Room* room = TheRoom();
  RoomNode* node = room ? room->FindBuiltNode(nodeId) : nullptr;
  if (!node) return;
  bool cleared = false;
  for (RoomItem* item : node->ItemListWithOutOld())
    if (room->Data()->GetItemStorage(nodeId, item->Id())->NewStatus()) {
      room->Data()->NewStateCheckedForItem(nodeId, item->Id());
      cleared = true;
    }
  if (cleared) m_View.NewMarksCleared(nodeId);
}

void DecorationTapFlow::Buy(const std::shared_ptr<TableRoom_Node>& row) {
  if (!row) return;
  m_Status = DecoStatus::Waiting;
  Room* room = TheRoom();
  RoomNode* node = room ? room->GetNode(row->id) : nullptr;
  if (!node) return;
  // An owned node the room's list still offers (a host whose layer has nodes to buy) is not paid for again:
  // the tap goes on as its bubble's, into the layer.
  if (room->Data()->IsNodeOwned(row->id)) {
    Tap(row, false);
    return;
  }
  const ItemData price = node->Price();
  if (!UserData::Instance()->CanAford(price)) {
    m_View.ShowLack(price.id);
    return;
  }
  m_View.HidePurchase();
  const int64_t id = row->id;
  if (node->IsCleanNode()) {
    if (m_Shell.holdTaps) m_Shell.holdTaps(true);
    m_View.ClearChoice();
    DecorationPurchase::BuyWithPrice(room, id, [this, alive = std::weak_ptr<bool>(m_Alive), shell = m_Shell, id] {
      if (shell.holdTaps) shell.holdTaps(false);
      if (!alive.expired()) m_View.CancelChoice();
      StorySubSystem::Instance()->TriggerStory(StoryTriggerType::RoomNode, static_cast<int32_t>(id));
    });
    return;
  }
  if (!DecorationPurchase::BuyWithPrice(room, id)) return;
  // A host offers no choice row: the item the purchase chose for it is drawn before its layer opens.
  if (row->hostID >= 1 && row->autoInstallItem.empty()) {
    const std::string chosen = room->Data()->SelectedItemIdOrEmpty(id);
    if (!chosen.empty()) room->SetItem(id, chosen, true);
  }
  // The first choice follows, or the node's own item is put in.
  if (row->autoInstallItem.empty()) {
    Tap(row, false);
    return;
  }
  InstallAutoItem(row);
}

void DecorationTapFlow::InstallAutoItem(const std::shared_ptr<TableRoom_Node>& row) {
  Room* room = TheRoom();
  const int32_t id = row->id;
  room->SetItem(id, row->autoInstallItem, true);
  DecorationPurchase::SaveChoice(room->FindBuiltNode(id) ? room->FindBuiltNode(id)->GetItem(row->autoInstallItem) : nullptr);
  m_View.ResetChoice();
  room->CheckTriggeredSubPart();
  RoomNode* node = room->FindBuiltNode(id);
  auto after = [id, mail = m_Shell.openUnreadMail] {
    auto* stories = StorySubSystem::Instance();
    // A story that ended while it was started has run its end already: the mail follows at once.
    if (stories->TriggerStory(StoryTriggerType::RoomNode, id) && stories->IsShowing()) {
      if (mail) stories->SetEndHandler(mail);
    } else if (mail) {
      mail();
    }
  };
  if (node)
    node->TryAppear(after);
  else
    after();
}
