// The level controller: builds a level from its entry parameter, keeps its record and pause flag, and turns
// target-finish into a win and time-out or space-out into a revive offer or a fail.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/routines/Routine.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Manager.h"
#include "triplematch/FsmParamTMatch.h"
#include "triplematch/TMatchLevelData.h"

struct TMatchLevelStateData {
  bool pause = false;  // a popup is open over the level
};

// The windows of a level's outcome, served by the window layer. Unserved, a revive offer counts as declined
// and the outcome windows are skipped with a line, so a level without them still ends.
struct TMatchLevelWindows {
  // Opens the time-out (reason 1) or space-out (reason 2) revive window; `handleClick(true)` when the player
  // took the revive, `(false)` when declined. False when no window opened.
  std::function<bool(uint32_t reason, std::function<void(bool)> handleClick)> openRevive;
  std::function<void()> closeRevives;
  std::function<void()> openSuccess;
  std::function<void(uint32_t failReason)> openFail;
  // Whether a popup other than the item top bar is open in the level.
  std::function<bool()> hasPopup;
  static TMatchLevelWindows& Served();
};

class TMatchLevelController {
 public:
  virtual ~TMatchLevelController() = default;
  virtual const std::shared_ptr<TMatchLevelData>& LevelData() const = 0;
  virtual const TMatchLevelStateData& LevelStateData() const = 0;
  virtual void Build(const std::shared_ptr<FsmParamTMatch>& fsmParamTMatch) = 0;
  virtual void OnWin() = 0;
  virtual void OnFail(uint32_t failReason) = 0;
};

class TMatchNormalLevelController : public TMatchLevelController,
                                    public Framework::Singleton<TMatchNormalLevelController> {
 public:
  static constexpr float kSuccessDelay = 0.85f;  // seconds from the win to the success window
  static constexpr int64_t kSuccessDelayFrames = 51;  // the same in the level's logic frames

  // A controller that goes while still the running level's leaves no pointer to itself behind.
  ~TMatchNormalLevelController() override;
  void Init(std::shared_ptr<FsmParamTMatch> fpt);
  void Release();
  const std::shared_ptr<TMatchLevelData>& LevelData() const override { return levelData; }
  const TMatchLevelStateData& LevelStateData() const override { return levelStateData; }
  void Build(const std::shared_ptr<FsmParamTMatch>& fsmParamTMatch) override;
  // Settles the level as won: the main level, the fail count, the life refund and the result record land in
  // one save commit before anything is shown.
  void OnWin() override;
  void OnFail(uint32_t failReason) override;

  // "{id}:{uses};" for each booster in first-use order.
  std::string BoostUseText() const;

 private:
  void OfferRevive(uint32_t reason);
  engine::Routine ShowSuccess();
  void OpenSuccess(const std::shared_ptr<TMatchLevelData>& data, bool levelRuns);

  std::shared_ptr<TMatchLevelData> levelData = std::make_shared<TMatchLevelData>();
  TMatchLevelStateData levelStateData;
  Framework::EventListener onPopup_, onTargetFinish_, onTimeout_, onSpaceout_;
  engine::Coroutine success_;
  bool listening_ = false;
};
