// The rules of a triple-match level's end, which the revive, interrupt, fail, success and out-of-lives windows
// show and call: the paid continue, the loss and reward lists, the stars, the retry and the lives refill.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/tables/TMatchConfigManager.h"

// One icon entry of a reward or loss list.
struct TMatchRewardItemData {
  std::string atlasName;
  std::string iconName;
  bool isShowNum = false;
  int32_t num = 0;
  bool operator==(const TMatchRewardItemData&) const = default;
};

class TMatchSettlementModel {
 public:
  using Revive = Quenlow::Config::TMatch::Revive;
  static constexpr int32_t kCoin = 50001, kTicket = 50002, kStar = 50003;
  static constexpr const char* kTryAgain = "TMATCH_GAME_TRY_AGAIN";

  // The revive rows of the design table. A row whose rewards name one of the player's own resources (which
  // using it would spend) is refused with one line when the table is first read after a load.
  static const std::vector<Revive>& ReviveRows();
  // The rows of `rows` that may be offered, with one error line for each refused row.
  static std::vector<Revive> CheckReviveRows(const std::vector<Revive>& rows);
  // The last row of the type whose `Times` is at most `times`.
  static const Revive* GetRevive(int32_t type, int32_t times);
  // Continues bought in the running level (0 outside a level).
  static int32_t RetainPurchaseCnt();

  enum class ContinueResult : int32_t { Continued = 0, NeedCoins = 1, Failed = 2 };
  // Pays a continue of revive type 1 (time-out) or 2 (space-out) unless `free`, raises the level's continue
  // count (type 1 after a paid one only, type 2 after every one) and commits the charge. `row` gets the row
  // paid for.
  static ContinueResult Continue(int32_t reviveType, bool free, Revive* row);
  // The continue's rewards used at once as in-level boosters, and a revive for the win streak.
  static void ApplyRevive(const Revive& row);

  // What quitting costs: the pass's points while it may earn them, the stars (a picture without a number), a
  // ticket unless tickets run unlimited, the collected items (level item id to count) and the golden-hatter
  // streak.
  static std::vector<TMatchRewardItemData> LossList(const std::map<int32_t, int32_t>& collectItems,
                                                    int32_t goldenHatterStreak);
  // The items a won level brings: the pass's points while it may earn them, its collected items.
  static std::vector<TMatchRewardItemData> RewardList(const std::map<int32_t, int32_t>& collectItems);
  // Stars for the share of the level's time left, by the global row's rates and counts; 1 when no rate holds.
  static int32_t GetStarCnt(int32_t levelTimes, float lastTimes);
  // For each star count of the global row, the whole seconds of time left it needs more than (0: any win), as
  // GetStarCnt counts them.
  struct StarTime {
    int32_t stars = 0;
    int64_t moreThanSeconds = 0;
  };
  static std::vector<StarTime> StarTimesLeft(int32_t levelTimes);

  enum class RetryResult : int32_t { Charged = 0, OutOfLives = 1, Failed = 2 };
  // Takes the retry's ticket (nothing while tickets run unlimited) and commits it.
  static RetryResult ChargeRetry(uint32_t failReason);
  static void RaiseTryAgain();
  // Leaves the level for the lobby with its result.
  static void BackToLobby(bool isSuccess, uint32_t failReason);

  // Filling the lives up to their maximum for coins; not offered with nothing to buy or no maximum.
  struct LivesRefill {
    int64_t count = 0;
    int64_t cost = 0;
    bool offered = false;
  };
  static LivesRefill RefillOffer();
  enum class RefillResult : int32_t { Bought = 0, NeedCoins = 1, Refused = 2 };
  // Buys the refill with its change reason ("LEVELFAILED" inside a level, "MAINUI" elsewhere) and commits it;
  // `bought` gets the lives bought.
  static RefillResult Refill(int64_t* bought);

  // The win streak, served by its model; unserved there is no streak.
  struct WinStreakHooks {
    std::function<void()> addReviveCount;
    // The streak's level and maximum while a challenge runs.
    std::function<std::optional<std::pair<int32_t, int32_t>>()> challenge;
  };
  static WinStreakHooks& WinStreak();
};
