// The weekly challenge of the triple-match mode: waits for the server clock, starts each week when the
// last one ends, seeds the week's collect items into levels and throws in the tutorial item at the unlock
// level. The timers are frame-driven against the server clock and end at Release.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"
#include "triplematch/TMatchWeeklyChallengeModel.h"

struct WeeklyChellengeAddCollectCntEvent : Framework::BaseEvent {
  static constexpr const char* kName = "WeeklyChellengeAddCollectCnt";
  explicit WeeklyChellengeAddCollectCntEvent(int32_t cnt) : BaseEvent(kName), cnt(cnt) {}
  int32_t cnt;
};

class WeeklyChallengeSystem : public Framework::GlobalSystem<WeeklyChallengeSystem>,
                              public Framework::IInitable,
                              public Framework::IUpdatable {
 public:
  static constexpr const char* kStateReset = "WeeklyChallengeStateReset";
  static constexpr const char* kGuideId = "GUIDE_123";
  // The guide rows' condition of the weekly tutorial: the challenge runs for this level.
  static constexpr const char* kGuideCondition = "WeeklyChallengeOpen";
  static constexpr int64_t kMaxLeftMs = 2147482648;  // from here on, left + 1000 overflows a 32-bit delay
  // When the week a check starts is the one already stored (no row covers the present), the next check waits this long.
  static constexpr int64_t kRetryMs = 60000;

  // Whether the server clock is synchronised (the API client has a server time); the challenge is inactive
  // until it is, so offline it never starts. Tests may replace it.
  static inline std::function<bool()> ServerClockSynced;
  // Opens the challenge window; set by the window layer.
  static inline std::function<void()> OpenView;
  // The entrance's face is Play; set by the entrance while it lives.
  static inline std::function<bool()> EntranceIsPlay;

  void Init() override;
  void Release() override;
  using SubSystem::Update;  // the no-argument one stays visible beside the frame update
  void Update(float deltaTime) override;

  void InitModel();
  TMatchWeeklyChallengeModel* model() { return _model.get(); }
  // The model, created when none is yet (the views read it before or without the sync loop).
  TMatchWeeklyChallengeModel& Model() {
    if (!_model) _model = std::make_unique<TMatchWeeklyChallengeModel>();
    return *_model;
  }
  bool IsCanContinue();
  bool IsFinishedGuide123();
  int32_t ItemRandomCnt(const TMatchWeeklyChallengeModel::WeeklyChallenge& cfg);
  void InitMatchItems(const TMatchWeeklyChallengeModel::WeeklyChallenge& cfg, int32_t count);
  void CreateTMatchBaseItem(const TMatchWeeklyChallengeModel::WeeklyChallenge& cfg);
  // Opens the challenge window once per week; true if it opened it.
  bool TryOpenView();

  // The level item id of a week row's collect item; 0 without an item row.
  static int32_t MatchItemOf(const TMatchWeeklyChallengeModel::WeeklyChallenge& cfg);

  bool modelInited = false;  // InitModel has run since the last Release
  bool alreadySyncWithServer = false;
  int32_t CurCollectItemId = 0;  // the level item id of the tutorial item thrown in at the unlock level

 private:
  enum class Phase { Idle, Syncing, Synced, WaitUnlock, ArmTimer, Timer, Stopped };
  void OnGameCreateEvt(Framework::BaseEvent&);
  void OnGameStartEvt(Framework::BaseEvent&);
  void ArmWeekTimer();
  void FireWeekTimer();

  std::unique_ptr<TMatchWeeklyChallengeModel> _model;
  Phase _phase = Phase::Idle;
  float _wait = 0.0f;         // seconds left of the sync loop's pause
  int64_t _due = 0;           // server time the week timer fires at
  float _startDelay = -1.0f;  // seconds until the tutorial item check; negative when none is due
  Framework::EventListener _onCreate, _onStart;
};
