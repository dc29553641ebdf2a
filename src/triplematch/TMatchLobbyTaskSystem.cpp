// The lobby's check queue.
#include "triplematch/TMatchLobbyTaskSystem.h"

#include <exception>

#include "engine/core/Installed.h"
#include "engine/platform/Prefs.h"
#include "engine/routines/Wait.h"
#include "framework/core/EventDispatcher.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "triplematch/chest/TMatchChestModels.h"
#include "triplematch/level/TMatchEvents.h"

using QuenlowSDK::DebugUtil;

const TaskResult TaskResult::False{false, false};
const TaskResult TaskResult::Window{true, true};
const TaskResult TaskResult::NoWindow{true, false};

namespace {
// Turns a yes or no into an answer for the queue: `kind` when something has started that the queue
// must wait for, False to let it go on.
TaskResult Held(bool held, const TaskResult& kind) { return held ? kind : TaskResult::False; }
// A route that is not served counts as a no, so its check passes the queue on at once.
bool Ask(const std::function<bool()>& route) { return route && route(); }
}  // namespace

TMatchLobbyTaskSystem::Routes& TMatchLobbyTaskSystem::Served() {
  // Served at start-up; what a test serves is undone by the reset.
  static engine::Installed<Routes> routes;
  return routes.Get();
}

// Both routines work on this object's members, so neither may resume once it is gone.
TMatchLobbyTaskSystem::~TMatchLobbyTaskSystem() {
  if (run_.IsRunning()) engine::RoutineRunner::Stop(run_);
  if (lastFinish_.IsRunning()) engine::RoutineRunner::Stop(lastFinish_);
}

void TMatchLobbyTaskSystem::Release() {
  if (run_.IsRunning()) engine::RoutineRunner::Stop(run_);
  if (lastFinish_.IsRunning()) engine::RoutineRunner::Stop(lastFinish_);
  // A stopped CheckList never reaches its own closing LiftBlock, so the block is lifted here.
  LiftBlock();
  StopChests();
}

// The star chest follows the mode model's life; the level chest's entrance listens for one lobby visit.
void TMatchLobbyTaskSystem::StartChests() { TMatchLevelChestModel::Instance()->Init(); }

void TMatchLobbyTaskSystem::StopChests() { TMatchLevelChestModel::Instance()->Release(); }

// Starts the queue afresh for a lobby visit. The old run is stopped before `param` changes,
// because its checks read it, and LiftBlock makes up for the end that run never reached.
void TMatchLobbyTaskSystem::Star(const TMatchLobbyTaskParam& p) {
  if (run_.IsRunning()) engine::RoutineRunner::Stop(run_);
  LiftBlock();
  // The level chest plays the last result step, so it listens before the first step is sent.
  StartChests();
  param = p;
  run_ = engine::RoutineRunner::Start(CheckList());
}

// Runs the checks one at a time in table order. A check whose result is true holds the queue until
// inAnyTask turns false; one whose result is false lets the next check follow in the same frame.
// Setting breakTaskList ends the run, and so does an exception.
engine::Routine TMatchLobbyTaskSystem::CheckList() {
  using Check = TaskResult (TMatchLobbyTaskSystem::*)();
  // The order carries meaning: the result steps and the golden hatter play between AddTouchBlock
  // and RemoveTouchBlock, while the guides and windows that need the player's touch come after the
  // block is gone.
  static const Check kChecks[] = {
      &TMatchLobbyTaskSystem::AddTouchBlock,          &TMatchLobbyTaskSystem::CheckTMatchResultStar,
      &TMatchLobbyTaskSystem::CheckTMatchResultWeeklyChallenge, &TMatchLobbyTaskSystem::CheckTMatchResultLast,
      &TMatchLobbyTaskSystem::CheckShowGoldenHatter,  &TMatchLobbyTaskSystem::RemoveTouchBlock,
      &TMatchLobbyTaskSystem::CheckAfterAddResourcesGuide, &TMatchLobbyTaskSystem::CheckWeeklyChallenge,
      &TMatchLobbyTaskSystem::CheckTMWinStreak,       &TMatchLobbyTaskSystem::Check_Recharge_GiftPack,
      &TMatchLobbyTaskSystem::CheckTMRemoveAds,       &TMatchLobbyTaskSystem::CheckBattlePassGuide,
      &TMatchLobbyTaskSystem::CheckBattlePass,
  };
  inAnyTask = false;
  breakTaskList = false;
  co_await engine::NextFrame{};
  for (Check check : kChecks) {
    bool broken = false;
    // Waits for the check before, not for the one about to run. After the last check nothing
    // waits, so the run ends even if that check holds.
    while (inAnyTask) {
      if (breakTaskList) {
        broken = true;
        break;
      }
      co_await engine::NextFrame{};
    }
    // `broken` covers a stop during the wait; breakTaskList covers one set by a check that did not
    // hold the queue.
    if (broken || breakTaskList) break;
    try {
      inAnyTask = (this->*check)().result;
    } catch (const std::exception& e) {
      DebugUtil::LogError("TMatchLobbyTaskSystem: a check failed, the queue ends: {0}", e.what());
      break;
    }
  }
  // However the run ends, the lobby's buttons must not stay blocked.
  LiftBlock();
}

// Acts only while the block is marked as up, so Star, Release and the end of a run can all call it
// without closing twice.
void TMatchLobbyTaskSystem::LiftBlock() {
  if (!blocked_) return;
  blocked_ = false;
  if (Served().closeTouchBlock) Served().closeTouchBlock();
}

TaskResult TMatchLobbyTaskSystem::AddTouchBlock() {
  DebugUtil::LogWarning("打开全屏遮罩，屏蔽所有按钮点击");
  // Marked before the route is called: should the route throw, the LiftBlock that ends the run
  // still closes the block.
  blocked_ = true;
  if (Served().openTouchBlock) Served().openTouchBlock();
  return TaskResult::False;
}

TaskResult TMatchLobbyTaskSystem::RemoveTouchBlock() {
  DebugUtil::LogWarning("关闭全屏遮罩，恢复所有按钮点击");
  // Set so that LiftBlock does not return early; the close route is called here even if the block
  // was not marked as up.
  blocked_ = true;
  LiftBlock();
  return TaskResult::False;
}

// Plays one step of the level result, once per win record. Without level data there is nothing to
// show and the queue goes on.
TaskResult TMatchLobbyTaskSystem::ResultStep(const std::string& key, int32_t executeType) {
  // A key that was never written reads as 1, which counts as shown, so a step plays only after its
  // key has been set to another value.
  if (!param.MatchLevelData || engine::Prefs::GetInt(key, 1) == 1) return TaskResult::False;
  // Marked shown before it plays, so a restart during the animation does not replay it.
  engine::Prefs::SetInt(key, 1);
  auto evt = std::make_shared<TMatch::TMatchResultExecuteEvent>(param.MatchLevelData,
                                                        static_cast<TMatch::TMatchResultExecuteType>(executeType));
  bool played = Framework::EventDispatcher::Instance()->DispatchEvent(evt);
  // The call stands before `played` in the ||; the other way round, the chests would not be told
  // once another listener had taken the step.
  if (executeType == static_cast<int32_t>(TMatch::TMatchResultExecuteType::Star)) played = DispatchToChests(executeType) || played;
  // Nobody to play the step means nobody to release the queue.
  return Held(played, TaskResult::NoWindow);
}

// Sends a fresh event under the chests' own type and leaves the one already dispatched as it was.
bool TMatchLobbyTaskSystem::DispatchToChests(int32_t executeType) {
  auto evt = std::make_shared<TMatch::TMatchResultExecuteEvent>(param.MatchLevelData,
                                                                static_cast<TMatch::TMatchResultExecuteType>(executeType));
  evt->type = kChestResultExecute;
  return Framework::EventDispatcher::Instance()->DispatchEvent(evt);
}

TaskResult TMatchLobbyTaskSystem::CheckTMatchResultStar() {
  return ResultStep(kExecuteStar, static_cast<int32_t>(TMatch::TMatchResultExecuteType::Star));
}

TaskResult TMatchLobbyTaskSystem::CheckTMatchResultWeeklyChallenge() {
  return ResultStep(kExecuteWeeklyChallenge, static_cast<int32_t>(TMatch::TMatchResultExecuteType::WeeklyChallenge));
}

// Unlike ResultStep, this holds the queue whether or not anyone listens, because the one-second
// routine started here ends the task by itself.
TaskResult TMatchLobbyTaskSystem::CheckTMatchResultLast() {
  if (!param.MatchLevelData || engine::Prefs::GetInt(kExecuteLast, 1) == 1) return TaskResult::False;
  engine::Prefs::SetInt(kExecuteLast, 1);
  Framework::EventDispatcher::Instance()->DispatchEvent(
      std::make_shared<TMatch::TMatchResultExecuteEvent>(param.MatchLevelData, TMatch::TMatchResultExecuteType::Last));
  DispatchToChests(static_cast<int32_t>(TMatch::TMatchResultExecuteType::Last));
  // A timer left over from an earlier run could end this step too soon.
  if (lastFinish_.IsRunning()) engine::RoutineRunner::Stop(lastFinish_);
  lastFinish_ = engine::RoutineRunner::Start(CheckResultLastFinsih());
  return TaskResult::NoWindow;
}

engine::Routine TMatchLobbyTaskSystem::CheckResultLastFinsih() {
  co_await engine::WaitForSeconds{1.0f};
  FinishCurrentTask();
}

TaskResult TMatchLobbyTaskSystem::CheckShowGoldenHatter() {
  return Held(Ask(Served().tryShowGoldenHatterView), TaskResult::NoWindow);
}

// The main level goes in as text: at level 12 the rows with parameter "12" or "*" are candidates.
TaskResult TMatchLobbyTaskSystem::CheckAfterAddResourcesGuide() {
  bool started = TMatchGuideSubSystem::Instance()->Trigger(GuideTrigger::AfterAddResources,
                                                           std::to_string(TMatchModel::Instance()->GetMainLevel()));
  return Held(started, TaskResult::Window);
}

TaskResult TMatchLobbyTaskSystem::CheckWeeklyChallenge() {
  return Held(WeeklyChallengeSystem::Instance()->TryOpenView(), TaskResult::Window);
}

TaskResult TMatchLobbyTaskSystem::CheckTMWinStreak() { return Held(Ask(Served().tryPopWinStreak), TaskResult::Window); }

TaskResult TMatchLobbyTaskSystem::Check_Recharge_GiftPack() {
  return Held(Ask(Served().tryOpenRechargeGiftPack), TaskResult::Window);
}

TaskResult TMatchLobbyTaskSystem::CheckTMRemoveAds() {
  // With a guide on screen the route is not even asked, so no second window opens over it.
  if (TMatchGuideSubSystem::Instance()->IsShowingGuide()) return TaskResult::False;
  return Held(Ask(Served().checkRemoveAdsAutoOpen), TaskResult::Window);
}

// CanTriggerGuide only looks and starts nothing; showing the guide is left to the listener of the
// event. If no one takes the event, the queue goes on.
TaskResult TMatchLobbyTaskSystem::CheckBattlePassGuide() {
  if (!TMatchGuideSubSystem::Instance()->CanTriggerGuide(GuideTrigger::GoldenPass, "1")) return TaskResult::False;
  return Held(Framework::EventDispatcher::Instance()->DispatchEvent(kGoldenPassGuideTrigger), TaskResult::NoWindow);
}

TaskResult TMatchLobbyTaskSystem::CheckBattlePass() {
  return Held(Ask(Served().tryOpenBuyGoldenTicket), TaskResult::Window);
}
