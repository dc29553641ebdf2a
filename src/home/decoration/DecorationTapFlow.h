// The decoration screen's node taps without a window: a tap on a node's bubble opens the choice row of an owned
// node (or focuses its host), the purchase of an unlocked one (the panel, or the purchase at once for a free
// node, or the row for a node sold by videos or diamonds) or the locked tip; a purchase is checked before it
// changes anything, then buys the node and goes on with the node's first choice or its auto-installed item.
// The window implements DecorationTapView, shows what the flow asks for and calls the flow on each tap.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "home/model/HomeDataRows.h"

class Room;
class RoomNode;

// What the flow asks a screen to show; each call is a look, never a rule.
class DecorationTapView {
 public:
  virtual ~DecorationTapView() = default;
  virtual void HideBubbles() = 0;
  // The choice row of the node: `isNodeBuy` for the first choice after a purchase, `showClose` for a way out.
  virtual void ShowChoice(const std::shared_ptr<TableRoom_Node>& row, bool isNodeBuy, bool showClose) = 0;
  // The purchase panel at the node's bubble; its buy button calls the flow's Buy.
  virtual void ShowPurchase(const std::shared_ptr<TableRoom_Node>& row) = 0;
  virtual void HidePurchase() = 0;
  virtual void ShowLocked() = 0;
  // The price's currency (a resource id) is short.
  virtual void ShowLack(int32_t resourceId) = 0;
  // The home screen's buttons slide away for the purchase, and come back after a free auto-installed node.
  virtual void HideHomeButtons() = 0;
  virtual void ShowHomeButtons() = 0;
  // The row lets go of a clean node's choice before the cleaning, and is cancelled after it.
  virtual void ClearChoice() = 0;
  virtual void CancelChoice() = 0;
  virtual void ResetChoice() = 0;
  // The node's new-item marks were cleared: its bubble looks again.
  virtual void NewMarksCleared(int64_t nodeId) = 0;
};

// What may run after the screen has gone (a focus or a story that ends later): it must not need the window.
struct DecorationTapShell {
  // Holds taps away while the room moves (true), and lets them through again (false).
  std::function<void(bool hold)> holdTaps;
  // The room has focused a hosted node's host: the bubbles follow and the home screen offers the way back.
  std::function<void()> hostFocused;
  // An auto-installed node's story has ended (or there was none): the unread mail opens.
  std::function<void()> openUnreadMail;
};

class DecorationTapFlow {
 public:
  enum class DecoStatus : int32_t { Waiting = 0, Decorating = 1, Preview = 2, XpFlying = 3, Upgrading = 4 };
  static const char* StatusName(DecoStatus s);

  DecorationTapFlow(DecorationTapView& view, DecorationTapShell shell);

  DecoStatus Status() const { return m_Status; }
  void SetStatus(DecoStatus status) { m_Status = status; }
  RoomNode* SelectedNode() const { return m_Selected; }
  void SetSelectedNode(RoomNode* node) { m_Selected = node; }

  // A tap on the node's bubble (or the room, or the guide); `showClose`: the row, if one opens, has a way out.
  // Taken only while waiting or previewing.
  void Tap(const std::shared_ptr<TableRoom_Node>& row, bool showClose);
  // The purchase panel's buy: checks the price first (the lack is shown and nothing changes), then buys.
  void Buy(const std::shared_ptr<TableRoom_Node>& row);

  // Puts the node's own item in, saves it as the choice, and opens the unread mail after the node's story.
  void InstallAutoItem(const std::shared_ptr<TableRoom_Node>& row);

  // The room the screen shows: the current one, else the highest unlocked.
  static Room* TheRoom();

 private:
  void ClearNewMarks(int64_t nodeId);

  DecorationTapView& m_View;
  DecorationTapShell m_Shell;
  DecoStatus m_Status = DecoStatus::Waiting;
  RoomNode* m_Selected = nullptr;
  // Dropped with the flow, so that a cleaning that ends after the screen has gone calls no view.
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
