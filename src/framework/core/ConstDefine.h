// Shared constants of the game: debug switches, character ids and the ad placement names ("_R_" rewarded
// videos, "_I_" interstitials).
#pragma once
#include <cstdint>

// Two kinds of members live here. The static inline ones are variables, a single object shared by
// all files that include this header, so a change made in one place is seen everywhere. The
// constexpr ones are fixed at compile time.
struct ConstDefine {
  static inline bool DebugThanksGivingSlotHit = false;
  static inline int32_t DebugThanksGivingSlotToFur = -1;
  static inline bool DebugMatchTriggerTreasure = true;
  static constexpr int32_t RandomChestTileRewardID = 100000;
  static constexpr int32_t JamesID = 1;
  static constexpr int32_t AnnieID = 3;
  static constexpr int32_t MarryID = 5;
  // The placement constants are plain character pointers: == between two of them compares
  // addresses, so turn one side into a std::string to compare the texts.
  static constexpr const char* InGameReviveRV = "MONETIZATION_AD_EVENT_PLACEMENT_R_MORE_CHANCE";
  // InGameReviveRV is a prefix of this text and of the discount one below, so a prefix or
  // substring test cannot tell the three apart; compare whole texts.
  static constexpr const char* InGameReviveRVTwice = "MONETIZATION_AD_EVENT_PLACEMENT_R_MORE_CHANCE_TWICE";
  static constexpr const char* InGameReviveDiscountRV = "MONETIZATION_AD_EVENT_PLACEMENT_R_MORE_CHANCE_DISCOUNT";
  static constexpr const char* BuyEnergyRV = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_ENERGY";
  // Member names and texts do not always match: RVShop stands for R_AD_TASK, and PreItemLightBall
  // further down for R_ASK_FOR_PREGAME_CUBE. When tracing a placement, search for its text as well
  // as for the member.
  static constexpr const char* RVShop = "MONETIZATION_AD_EVENT_PLACEMENT_R_AD_TASK";
  static constexpr const char* RoomFurnitureRV = "MONETIZATION_AD_EVENT_PLACEMENT_R_GET_FURNITURE";
  static constexpr const char* PowerHammerRV = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_BOOST_HAMMER";
  static constexpr const char* PowerPlane = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_BOOST_PLANE";
  static constexpr const char* PowerRocket = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_BOOST_ROCKET";
  static constexpr const char* PowerShuffle = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_BOOST_SHUFFLE";
  static constexpr const char* PreItemRocket = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_PREGAME_ROCKER";
  static constexpr const char* PreItemBomb = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_PREGAME_BOMB";
  static constexpr const char* PreItemLightBall = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_PREGAME_CUBE";
  static constexpr const char* EnergyBundle = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_DAILY_ENERGY";
  static constexpr const char* InGameBack2HomeInt = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_BACKTO_MAIN";
  static constexpr const char* Back2GameFromBGInt = "MONETIZATION_AD_EVENT_PLACEMENT_I_BACKGROUND_BACK";
  // Quitting, failing, losing the chest and winning each have a text of their own beside the
  // general INNER_BACKTO_MAIN, which keeps the ways back to the main screen distinguishable.
  static constexpr const char* InGamePauseQuit = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_QUIT_BACKTO_MAIN";
  static constexpr const char* InGameFailUIQuit = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_FAIL_BACKTO_MAIN";
  static constexpr const char* InGameLoseBoxUIQuit = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_LOSECHEST_BACKTO_MAIN";
  static constexpr const char* InGameSucReturnHome = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_WIN_BACKTO_MAIN";
  static constexpr const char* InGameRetryInt = "MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_RETRY_BACKTO_INNER";
  static constexpr const char* InGameCloseRevive = "MONETIZATION_AD_EVENT_PLACEMENT_I_CLOSE_REVIVE_FUNCTION";
  static constexpr const char* InstallNodeFinished = "MONETIZATION_AD_EVENT_PLACEMENT_I_ROOM_FURNITURN_SELECTION_OK";
};

struct ConstantUtil {
  static constexpr const char* flyGoldPrefabPath = "Prefabs/Match/FlyItem_Coin";
  static constexpr const char* FlyItemPrefab = "Prefabs/UI/UICommon/FlyItem";
  static constexpr int32_t ColorNum = 5;
  // A mutable global that starts at 0 once per process; nothing in this header resets it between
  // levels.
  static inline int32_t EarnGoldCoinNumber = 0;
};
