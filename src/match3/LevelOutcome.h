// The outcome of a match-3 attempt, headless: its start, win, loss, continue and quit, with the rewards, save flags,
// level progress, analytics record and funnels each applies. The board's "GameStart", "GameWin" and "GameLose"
// drive it; a view (the in-level window) may register to show each stage, and the flow runs the same without one.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/EventDispatcher.h"
#include "framework/core/Manager.h"
#include "match3/BlockType.h"
#include "match3/MatchLevelInfo.h"
#include "analytics/QLBI.h"

namespace MatchGame {

// What a level's window shows of the outcome; each call comes after the rules of that stage have been applied.
class ILevelOutcomeView {
 public:
  virtual ~ILevelOutcomeView() = default;
  virtual void OnLevelStart(bool retry) = 0;
  // The level is won and paid: the view plays its victory banner and then calls `LevelOutcome::StartBonus`.
  virtual void OnLevelWin() = 0;
  // The bonus has played out: the result is due.
  virtual void OnBonusPlayed() = 0;
  // The level is lost: the continue offer is due.
  virtual void OnLevelLose() = 0;
};

class LevelOutcome : public Framework::Singleton<LevelOutcome> {
 public:
  enum class Stage { None, Playing, Won, Bonus, Result, Lost, Declined, Quit };
  enum class ContinueBuy { Bought, TooFewDiamonds, Refused };

  // Listens to the board's start, win and loss on the current event bus (once per bus).
  void Listen();
  void SetView(ILevelOutcomeView* view) { m_View = view; }
  void ClearView(ILevelOutcomeView* view) {
    if (m_View == view) m_View = nullptr;
  }

  Stage CurStage() const { return m_Stage; }
  // A level on the board whose result is known or due: won, lost or left, or its targets met or its steps spent
  // while the board settles towards the result. False off the board.
  bool IsDecided() const;
  bool IsWin() const { return m_IsWin; }
  // The current attempt's analytics record; null before the first level start.
  MatchLevelInfo* LevelData() { return m_CurLevelData.get(); }
  bool HasUseAd2Resurrection() const { return m_UseAdResurrection; }
  void UseAdResurrection(bool used) { m_UseAdResurrection = used; }

  // A level starts (a retry keeps the win flag's attempt): the begin event, the start funnel and a new record.
  void OnGameStart(bool retry);
  // Once per visit: the funnels, the save flag, the record closed as won, the level completed, the win's coin and
  // the level's gold; the bonus starts at once when no view plays a banner first.
  void OnGameWin();
  // Steps left become bonus specials; the view hears when they have played out.
  void StartBonus();
  // A tap during the banner or the bonus: the result is due at once; the bonus's end is no longer waited for.
  void BreakBonus();
  // The record closed as failed and level progress told; the continue is offered.
  void OnGameLose();

  // The continue's price and extras by the continues already bought in this attempt.
  int32_t ContinueCount() const;
  static int32_t ContinuePrice(int32_t continues);
  static std::vector<int32_t> ContinueExtras(int32_t continues);
  // A continue for diamonds: spent and reported, the revive coupon used up. `closeTip` is the last-chance screen the
  // player reached (0 none, 1 targets, 2 video).
  ContinueBuy BuyContinue(int32_t price, int32_t closeTip);
  // A continue after the single revive video (with its diamond part, if any); false when that spend is refused.
  bool ContinueByVideo(int32_t cost, int32_t closeTip);
  // A continue after the series of videos.
  void ContinueBySeries(int32_t closeTip);
  // The diamond price a revive coupon sets, by its index in the ad settings (0: the coupon gives none).
  static int32_t CouponPrice(int32_t adIndex);
  // The diamond part of the single revive video's continue: the price of the day's revive coupon.
  static int32_t VideoContinueCost();
  // A price above the diamonds held: the shop is due instead.
  static bool ShortOfDiamonds(int32_t price);
  // The discount video was watched: the day's revive coupon is taken (and the video counted); returns its price.
  int32_t TakeContinueCoupon();
  // The continue offer is shown: reported with the attempt's extras.
  void ReportContinueOffer();
  // The shop opened from the continue offer: by the diamond counter's add button, or for want of diamonds.
  static void ReportContinueShop(bool fromCounter);
  // The continue's five steps and extra specials land on the board.
  void ApplyContinue(const std::vector<int32_t>& extras);
  // The player declines the continue: the level counts as lost. Returns the win streak as it was before.
  int32_t Decline();
  // The player leaves the level: the record (by default the attempt's) closed as quit and level progress told.
  void Quit();
  void Quit(MatchLevelInfo* record, const MatchLevelClose& close);

  // Boosters the level count unlocks: each once, its key set in the save and its first stock granted.
  static void UnlockBoosters(int32_t level);
  // A booster used on the board: one taken from the wallet, the offers told and the use reported. False, with
  // nothing spent, for a type that is no booster.
  static bool ConsumeBooster(BlockType bt);

  // The board's end values of the attempt now, for closing the record.
  static MatchLevelClose CloseValues();
  // The attempt's analytics extras, in their order: level, layout, difficulty, `relive_count`, targets left, the
  // specials on the board and made in this attempt, total steps and targets.
  static void FillAttemptExtras(GameEventExtras& x, int32_t relive_count);
  // Funnel and pass events by level number (0 = none): the start and success funnels, the complete-board funnel
  // shown by the victory panel (its close is that value + 1), and the pass milestones.
  static int32_t StartFunnel(int32_t level);
  static int32_t SuccessFunnel(int32_t level);
  static int32_t BoardShowFunnel(int32_t level);
  static int32_t PassEvent(int32_t level);

 private:
  void OnBonusDone();
  void ReportContinue(int32_t paid, int32_t closeTip);

  Stage m_Stage = Stage::None;
  bool m_IsWin = false;
  bool m_UseAdResurrection = false;
  std::unique_ptr<MatchLevelInfo> m_CurLevelData;
  ILevelOutcomeView* m_View = nullptr;
  Framework::EventDispatcher* m_Bus = nullptr;
  std::vector<std::pair<const char*, Framework::EventListener>> m_Listeners;
  uint32_t m_BonusSerial = 0;
};

}  // namespace MatchGame
