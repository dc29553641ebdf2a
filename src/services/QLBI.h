// The game's analytics sender: funnel events, game events and item changes. Game events and item changes
// go to the analytics queue as the game's own event; every event is also logged and kept for the run.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace MatchGame {
class MatchLevelInfo;
}

enum class GameEventFunnel : int32_t {
  GameEventFunnelLaunchApp = 1,
  GameEventFunnelLoading = 2,
  GameEventFunnelLogin = 3,
  GameEventFunnelLoginSuccess = 4,
};

const char* GameEventFunnelName(GameEventFunnel type);

// Game events by their wire numbers.
enum class GameEventType : int32_t {
  GameEventMatchEnterGame = 138,
  GameEventFunnelLevel1CompleteBoardShow = 9,
  GameEventFunnelLevel1CompleteBoardClose = 10,
  GameEventReliveOpen = 105,
  GameEventReliveDone = 106,
  GameEventReliveShop = 107,
};

// Why a balance changed, as the item-change record reports it.
enum class ItemChangeReason : int32_t {
  Iap = 1, LevelWin = 3, CoinBuy = 4, Ads = 6, PlayLevelStart = 7, UserUse = 8, Gameinit = 10, Missionchain = 12,
  CoinBundle = 14, Item = 15, AddFive = 16,
};

// The extras map of a game event.
using GameEventExtras = std::map<std::string, std::string>;

// One reported balance change: the balance after it, the signed change and why.
struct SentItemChange {
  int32_t id;
  int64_t current;
  int64_t change;
  int32_t reason;
  std::vector<std::string> data;  // data1 to data4
};

struct SentGameEvent {
  GameEventType type;
  std::vector<std::string> data;  // data1 to data4
  GameEventExtras extras;
};

class QLBI {
 public:
  static void SendFunnelGameEvent(GameEventFunnel type);
  // The funnel events of this run, in the order sent.
  static const std::vector<GameEventFunnel>& SentFunnelEvents();
  static void SendGameEvent(GameEventType gt, const std::string& data1 = "", const std::string& data2 = "",
                            const std::string& data3 = "", const std::string& data4 = "");
  // As above; `filler` (may be empty) adds the extras.
  static void SendGameEvent(GameEventType gt, const std::string& data1, const std::string& data2,
                            const std::string& data3, const std::string& data4,
                            const std::function<void(GameEventExtras&)>& filler);
  // A game event with empty data, sent only the first time for this player: the types sent are kept in the
  // save's funnel record. Without a loaded save nothing is sent.
  static void SendFunnelGameEvent(GameEventType gt);
  static void ItemChangeBI(int32_t id, int64_t cur_num, int64_t change_num, int32_t r, const std::string& data1 = "",
                           const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
  static const std::vector<SentItemChange>& SentItemChanges();
  // The game events of this run, in the order sent.
  static const std::vector<SentGameEvent>& SentGameEvents();
  // Copies one attempt's level record into the level-info message and queues it.
  static void SendLevelInfo(const MatchGame::MatchLevelInfo& info);
};
