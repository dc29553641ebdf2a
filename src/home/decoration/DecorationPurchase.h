// The money side of decorating: a node bought with its price, with rewarded videos counted per node or with
// diamonds, and a confirmed choice; each spend is checked before the node is granted, and the spend, the
// node and its record land in one save commit.
#pragma once
#include <cstdint>
#include <functional>

class Room;
class RoomItem;

class DecorationPurchase {
 public:
  static constexpr const char* kRVPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_R_GET_FURNITURE";
  static constexpr const char* kInterstitialPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_I_ROOM_FURNITURN_SELECTION_OK";

  // Spends the node's price (reason Build) and buys the node in the room; `cleanCallback` runs when a clean node
  // has finished its cleaning. False, with nothing spent or bought, when the wallet cannot pay or the node is
  // unknown to the room or owned already.
  static bool BuyWithPrice(Room* room, int64_t nodeId, std::function<void()> cleanCallback = nullptr);
  // Videos watched for the node so far (kept after the node is bought).
  static int32_t AdCount(int64_t nodeId);
  // Counts one watched video for the node; the watch that brings the count to `adCost` buys the node. The count
  // and the node are saved together. True when the node was bought.
  static bool CountAdWatch(Room* room, int64_t nodeId, int32_t adCost);
  // Spends `cost` diamonds (reason Build) and buys the node. False, with nothing spent, when the diamonds are
  // too few or the node is owned already.
  static bool BuyWithDiamonds(Room* room, int64_t nodeId, int32_t cost);
  // Stores the item as its node's choice and saves it.
  static void SaveChoice(RoomItem* item);

 private:
  static void Commit();
  // Commits a bought node with the stories it makes due.
  static void CommitPurchase(Room* room);
};
