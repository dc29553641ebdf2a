// The game's analytics sender: funnel events, game events and item changes. Game events and item changes
// go to the analytics queue as the game's own event; every event is also logged and kept for the run.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/map.h>

#include "network/proto/halvory_bi.pb.h"


enum class GameEventFunnel : int32_t {
  GameEventFunnelLaunchApp = 1,
  GameEventFunnelLoading = 2,
  GameEventFunnelLogin = 3,
  GameEventFunnelLoginSuccess = 4,
};

const char* GameEventFunnelName(GameEventFunnel type);

// Game events by their wire numbers, named by the text form of their schema names.
enum class GameEventType : int32_t {
  GameEventFunnelLaunchApp = 0,
  GameEventFunnelLoading = 1,
  GameEventFunnelLogin = 2,
  GameEventFunnelLoginSuccess = 3,
  GameEventFunnelEnterLevel1 = 4,
  GameEventFunnelGuide101010Show = 5,
  GameEventFunnelGuide101010Success = 6,
  GameEventFunnelLevel1Success = 7,
  GameEventFunnelLevel1BonusTimeShow = 8,
  GameEventFunnelLevel1CompleteBoardShow = 9,
  GameEventFunnelLevel1CompleteBoardClose = 10,
  GameEventFunnelGuide201010Show = 11,
  GameEventFunnelGuide201010Success = 12,
  GameEventFunnelGuide201011Show = 13,
  GameEventFunnelGuide201011Success = 14,
  GameEventFunnelGuide201012Show = 15,
  GameEventFunnelInstallHomeNode7902601 = 16,
  GameEventFunnelTapLevelBoardButton = 17,
  GameEventFunnelLevel2Start = 18,
  GameEventFunnelGuide102010Show = 19,
  GameEventFunnelGuide102010Success = 20,
  GameEventFunnelLevel2Success = 21,
  GameEventFunnelLevel2CompleteBoardShow = 22,
  GameEventFunnelLevel2CompleteBoardClose = 23,
  GameEventFunnelLevel3Start = 24,
  GameEventFunnelGuide103010Show = 25,
  GameEventFunnelGuide103010Success = 26,
  GameEventFunnelLevel3Success = 27,
  GameEventFunnelLevel3CompleteBoardShow = 28,
  GameEventFunnelLevel3CompleteBoardClose = 29,
  GameEventFunnelLevel4Start = 30,
  GameEventFunnelGuide104010Show = 31,
  GameEventFunnelGuide104010Success = 32,
  GameEventFunnelLevel4Success = 33,
  GameEventFunnelLevel4CompleteBoardShow = 34,
  GameEventFunnelLevel4CompleteBoardClose = 35,
  GameEventFunnelLevel5Start = 36,
  GameEventFunnelGuide105010Show = 37,
  GameEventFunnelGuide105010Success = 38,
  GameEventFunnelLevel5Success = 39,
  GameEventFunnelLevel5CompleteBoardShow = 40,
  GameEventFunnelLevel5CompleteBoardClose = 41,
  GameEventFunnelLevel6Start = 42,
  GameEventFunnelLevel6Success = 43,
  GameEventFunnelLevel6CompleteBoardShow = 44,
  GameEventFunnelLevel6CompleteBoardClose = 45,
  GameEventFunnelLevel7Start = 46,
  GameEventFunnelLevel7Success = 47,
  GameEventFunnelLevel7CompleteBoardShow = 48,
  GameEventFunnelLevel7CompleteBoardClose = 49,
  GameEventFunnelLevel8Start = 50,
  GameEventFunnelLevel8Success = 51,
  GameEventFunnelLevel8CompleteBoardShow = 52,
  GameEventFunnelLevel8CompleteBoardClose = 53,
  GameEventFunnelLevel9Start = 54,
  GameEventFunnelLevel9Success = 55,
  GameEventFunnelLevel9CompleteBoardShow = 56,
  GameEventFunnelLevel9CompleteBoardClose = 57,
  GameEventFunnelLevel10Start = 58,
  GameEventFunnelLevel10Success = 59,
  GameEventFunnelLevel10CompleteBoardShow = 60,
  GameEventFunnelLevel10CompleteBoardClose = 61,
  GameEventFunnelLevel11Start = 62,
  GameEventFunnelLevel11Success = 63,
  GameEventFunnelLevel11CompleteBoardShow = 64,
  GameEventFunnelLevel11CompleteBoardClose = 65,
  GameEventFunnelLevel12Start = 66,
  GameEventFunnelLevel12Success = 67,
  GameEventFunnelLevel12CompleteBoardShow = 68,
  GameEventFunnelLevel12CompleteBoardClose = 69,
  GameEventFunnelLevel13Start = 70,
  GameEventFunnelLevel13Success = 71,
  GameEventFunnelLevel13CompleteBoardShow = 72,
  GameEventFunnelLevel13CompleteBoardClose = 73,
  GameEventFunnelLevel14Start = 74,
  GameEventFunnelLevel14Success = 75,
  GameEventFunnelLevel14CompleteBoardShow = 76,
  GameEventFunnelLevel14CompleteBoardClose = 77,
  GameEventFunnelLevel15Start = 78,
  GameEventFunnelLevel15Success = 79,
  GameEventFunnelLevel15CompleteBoardShow = 80,
  GameEventFunnelLevel15CompleteBoardClose = 81,
  GameEventFunnelLevel16Start = 82,
  GameEventFunnelLevel16Success = 83,
  GameEventFunnelLevel16CompleteBoardShow = 84,
  GameEventFunnelLevel16CompleteBoardClose = 85,
  GameEventFunnelLevel17Start = 86,
  GameEventFunnelLevel17Success = 87,
  GameEventFunnelLevel17CompleteBoardShow = 88,
  GameEventFunnelLevel17CompleteBoardClose = 89,
  GameEventFunnelLevel18Start = 90,
  GameEventFunnelLevel18Success = 91,
  GameEventFunnelLevel18CompleteBoardShow = 92,
  GameEventFunnelLevel18CompleteBoardClose = 93,
  GameEventFunnelLevel19Start = 94,
  GameEventFunnelLevel19Success = 95,
  GameEventFunnelLevel19CompleteBoardShow = 96,
  GameEventFunnelLevel19CompleteBoardClose = 97,
  GameEventFunnelLevel20Start = 98,
  GameEventFunnelLevel20Success = 99,
  GameEventFunnelLevel20CompleteBoardShow = 100,
  GameEventFunnelLevel20CompleteBoardClose = 101,
  GameEventFunnelInstallHomeNode7902611 = 102,
  GameEventFunnelRoom1BigChestGet = 103,
  GameEventFunnelRoom2Unlock = 104,
  GameEventReliveOpen = 105,
  GameEventReliveDone = 106,
  GameEventReliveShop = 107,
  GameEventNewPlayerBoostBundleClick = 108,
  GameEventNewPlayerBoostBundleBuy = 109,
  GameEventNewPlayerCoinBundleBuy = 110,
  GameEventLevelInCoinDiscountBundleClick = 111,
  GameEventLevelInCoinDiscountBundleBuy = 112,
  GameEventLevelInCoinDiscountBundleShowShop = 113,
  GameEventBlockCollectOpen = 114,
  GameEventBlockCollectRewardGet = 115,
  GameEventBlockCollectClose = 116,
  GameEventInnerBoostUse = 117,
  GameEventPassRoom1 = 118,
  GameEventPassRoom2 = 119,
  GameEventPassRoom3 = 120,
  GameEventPassRoom4 = 121,
  GameEventPassRoom5 = 122,
  GameEventPassRoom6 = 123,
  GameEventPassRoom7 = 124,
  GameEventPassRoom8 = 125,
  GameEventPassLv5 = 126,
  GameEventPassLv10 = 127,
  GameEventPassLv15 = 128,
  GameEventPassLv20 = 129,
  GameEventPassLv25 = 130,
  GameEventPassLv30 = 131,
  GameEventPassLv40 = 132,
  GameEventPassLv50 = 133,
  GameEventGameBegin = 134,
  GameEventEndlessshopClick = 135,
  GameEventMatchEnterMainUi = 136,
  GameEventMatchEnterPreGame = 137,
  GameEventMatchEnterGame = 138,
  GameEventMatchExitGame = 139,
  GameEventMatchSpecialItemCollected = 140,
  GameEventMatchItemUsed = 141,
  GameEventMatchLevelRetry = 142,
  GameEventMatchWeeklyChallengePointsIncrease = 143,
  GameEventMatchGameFaild = 144,
  GameEventMatchGameSucceeded = 145,
  GameEventFunnelLevel1Click = 146,
  GameEventFunnelLevel1Delete = 147,
  GameEventFunnelBootMagnet = 148,
  GameEventFunnelBootBroom = 149,
  GameEventFunnelBootWindmill = 150,
  GameEventFunnelBootFrozen = 151,
  GameEventFunnelBootLighting = 152,
  GameEventCheatPlayer = 153,
  GameEventEndlessbundleClick = 154,
  GameEventDressbundleEntrance = 155,
  GameEventDressbundleBuy = 156,
  GameEventGuideUpgrade = 157,
  GameEventGuideUpgradeResult = 158,
  GameEventGuideTapPlay = 159,
  GameEventGuideTapPlayResult = 160,
  GameEventTmBpEntermain = 161,
  GameEventTmBpClaimrewards = 162,
  GameEventTmBpPopGoldpass = 163,
  GameEventTmBpGoldpassPurchase = 164,
  GameEventTmBpLoop = 165,
  GameEventLavaQuestIcon = 166,
  GameEventLavaQuestStart = 167,
  GameEventLavaQuest = 168,
  GameEventLavaQuestReward = 169,
  GameEventTmRechargeShow = 170,
  GameEventLavaIconPop = 171,
  GameEventNoadShow = 172,
  GameEventNoadClick = 173,
  GameEventNoadBuy = 174,
  GameEventHvBpEntermain = 175,
  GameEventHvBpClaimrewards = 176,
  GameEventHvBpPopGoldpass = 177,
  GameEventHvBpGoldpassPurchase = 178,
  GameEventHvBpLoop = 179,
};

// The text form of a game event type ("GameEventPassLv50"); a number the enumeration does not name as decimal.
std::string GameEventTypeName(GameEventType type);

// Why a balance changed, as the item-change record reports it.
enum class ItemChangeReason : int32_t {
  Debug = 0, Iap = 1, Time = 2, LevelWin = 3, CoinBuy = 4, MailSystem = 5, Ads = 6, PlayLevelStart = 7, UserUse = 8,
  Build = 9, Gameinit = 10, NodeChest = 11, Missionchain = 12, Energy = 13, CoinBundle = 14, Item = 15, AddFive = 16,
  Endlessshop = 17, CreateProfile = 18, MatchBuylives = 19, MatchPregame = 20, MatchIngame = 21, MatchFailed = 22,
  MatchSucceeded = 23, MatchShop = 24, MatchStarsChest = 25, MatchLevelChest = 26, MatchWeeklyChallenge = 27,
  MatchRetry = 28, TmEndlessbundl = 29, TmBattlepassBp = 30, TmBattlepassBpLoop = 31, TmLavaQuest = 32,
  TmRechargeBuy = 33, TmNoadBuy = 34, BuyItem = 35, HvBattlepassBp = 36, HvBattlepassBpLoop = 37,
};

// A game event's extras, in the order they were filled.
using GameEventExtras = std::vector<std::pair<std::string, std::string>>;

// One reported balance change: the balance after it, the signed change and why.
struct SentItemChange {
  int32_t id;
  int64_t current;
  int64_t change;
  int32_t reason;
  std::vector<std::string> data;  // data1 to data4
  uint32_t boostId = 0;
};

struct SentGameEvent {
  GameEventType type;
  std::vector<std::string> data;  // data1 to data4
  GameEventExtras extras;
};

class QLBI {
 public:
  // Why an item changed, with free details; built from a reason alone the rest is empty or 0.
  struct ItemChangeReasonArgs {
    ItemChangeReason reason = ItemChangeReason::Debug;
    std::string data1, data2, data3;
    uint32_t boostId = 0;
    uint64_t cardId = 0;
    ItemChangeReasonArgs() = default;
    ItemChangeReasonArgs(ItemChangeReason r) : reason(r) {}  // NOLINT: a reason reads as its record
  };
  // An item model's change: `amount` signed, `current` the value after it.
  static void SendItemChangeEvent(int32_t id, int64_t amount, int64_t current, const ItemChangeReasonArgs& args);
  static void SendFunnelGameEvent(GameEventFunnel type);
  // The funnel events of this run, in the order sent.
  static const std::vector<GameEventFunnel>& SentFunnelEvents();
  static void SendGameEvent(GameEventType gt, const std::string& data1 = "", const std::string& data2 = "",
                            const std::string& data3 = "", const std::string& data4 = "");
  // As above, with `filler` (may be empty) adding the extras.
  static void SendGameEvent(GameEventType gt, const std::string& data1, const std::string& data2,
                            const std::string& data3, const std::string& data4,
                            const std::function<void(GameEventExtras&)>& filler);
  // Sends the game event with empty data only the first time for this player (kept in the save).
  static void SendFunnelGameEvent(GameEventType gt);
  static void ItemChangeBI(int32_t id, int64_t cur_num, int64_t change_num, int32_t r, const std::string& data1 = "",
                           const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
  static const std::vector<SentItemChange>& SentItemChanges();
  // The game events of this run, in the order sent.
  static const std::vector<SentGameEvent>& SentGameEvents();
  // The player's progress that every queued event carries; the layers above say where it comes from. The
  // fields after the balances count only once the ad sub-system is set up (`adInited`).
  struct Snapshot {
    int64_t diamond = 0;
    int32_t energy = 0;
    int32_t star = 0;
    bool adInited = false;
    int32_t room = 0;       // the current unlocked room, 0 for none
    int32_t nodeCount = 0;  // finished nodes of that room
    int32_t passedLevelCount = 0;
    int32_t userLayer = 0;
    int32_t layerOrder = 0;
    int32_t retainDayLocal = 0;
    int32_t activeDayLocal = 0;
    bool infinityEnergy = false;
  };
  static void SetSnapshotSource(std::function<Snapshot()> source);
  // Writes the snapshot into an SDK event's extra common fields; nothing before the ad sub-system is set up.
  static void CommonExtraWriter(google::protobuf::Map<std::string, std::string>& data);
  // "GAME_EVENT_PASS_LV10" to "GameEventPassLv10"; empty stays empty.
  static std::string UPPER_UNDERLINE_2_UpperCamelCase(const std::string& text);
  // What the item model says of an item id: a triple-match ticket, a triple-match booster or neither
  // (a timed item counts as the item it times). Without a source every id is neither. Returns the previous one.
  enum class ItemKind { Other, TMTicket, TMBooster };
  static std::function<ItemKind(int32_t id)> SetItemKindSource(std::function<ItemKind(int32_t id)> source);
  // The analytics item of a game item id; an id it does not know gives ITEM_NONE after the error line
  // "Unknown itemchange bi item {0}".
  static halvory_bi::BiEventHalvory::Item ItemID2BIItem(int32_t id);
  // An upper-case underscore name (as design data hold it) to its type, the parts' case ignored. Not found:
  // the error line "parse bi GameEventType error: " + text, `type` GameEventMatchEnterGame and false.
  static bool TryParseGameEventType(const std::string& text, GameEventType& type);
  // Logs "Try send ThirdParty " + name, logs it as an app event of the social network and hands it to the
  // outside services its forwarding row names.
  static void DoThirdPartyEvt(const std::string& name);
  // The names handed over this run, in order.
  static const std::vector<std::string>& SentThirdPartyEvents();
  // Queues one attempt's level-info message.
  static void SendLevelInfo(const halvory_bi::BiEventHalvory::LevelInfo& info);
  // Queues a confirmed style of a room node: "purchase_style" for the node's first choice, else "change_style".
  static void SendDecorBI(int32_t room_id, int32_t enter_count, int32_t node_id, const std::string& select_item,
                          bool first_select);
};
