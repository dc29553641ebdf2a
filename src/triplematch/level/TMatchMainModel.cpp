// The head-up logic of a level: countdown and target tasks.
#include "triplematch/level/TMatchMainModel.h"

#include <cmath>

#include "framework/utils/TextFormat.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEvents.h"

namespace {
using TMatch::TMatchEventName;

// Null when no level is controlled or it has no data. The pointer is borrowed from the
// controller's shared one, so fetch it anew in each call and don't store it.
TMatchLevelData* Data() {
  auto* controller = TMatchSystem::LevelController;
  return controller && controller->LevelData() ? controller->LevelData().get() : nullptr;
}
}  // namespace

TMatchMainModel* TMatchMainModel::Opened() {
  auto* model = Framework::SingleInstance<TMatchMainModel>::Peek();
  return model && model->IsOpen() ? model : nullptr;
}

void TMatchMainModel::Open() {
  // Reopening closes first, or the listeners would be added twice and each triple counted twice.
  // Close sets m_destroyTime, so the reset below has to come after it.
  if (listening_) Close();
  m_tasks.clear();
  pause.clear();
  m_timeEnable = m_frozen = m_destroyTime = false;
  frozenLeft = 0.0f;
  cardDisappear = 0.0f;
  // Must be negative: 0 would count as pending, and the first Update would finish the targets of a
  // level just opened.
  finishLeft = -1.0f;
  magnetEffect = broomEffect = windmillEffect = false;
  onStart_ = Framework::EventListener([this](Framework::BaseEvent&) {
    SetupTargets();
    SetupCountdown();
  });
  onFinish_ = Framework::EventListener([this](Framework::BaseEvent&) { m_timeEnable = false; });
  onTriple_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnTriple(e); });
  onTimePause_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnTimePause(e); });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatchEventName::START, onStart_);
  bus->AddEventListener(TMatchEventName::FINISH, onFinish_);
  bus->AddEventListener(TMatchEventName::TRIPLE, onTriple_);
  bus->AddEventListener(TMatchEventName::TIME_PAUSE, onTimePause_);
  listening_ = true;
}

void TMatchMainModel::Close() {
  m_destroyTime = true;
  m_timeEnable = false;
  m_tasks.clear();
  if (!listening_) return;
  listening_ = false;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(TMatchEventName::START, onStart_);
  bus->RemoveEventListener(TMatchEventName::FINISH, onFinish_);
  bus->RemoveEventListener(TMatchEventName::TRIPLE, onTriple_);
  bus->RemoveEventListener(TMatchEventName::TIME_PAUSE, onTimePause_);
}

void TMatchMainModel::SetupTargets() {
  m_tasks.clear();
  auto* data = Data();
  if (!data || !data->layoutCfg) return;
  const auto& ids = data->layoutCfg->TargetItemId;
  const auto& cnts = data->layoutCfg->TargetItemCnt;
  auto* model = TMatchModel::Instance();
  for (size_t i = 0; i < ids.size() && i < cnts.size(); ++i)
    m_tasks.push_back({model->GetItem(ids[i]), ids[i], cnts[i]});
}

// Only starts the clock. The seconds themselves were put into LastTimes by the controller's Build,
// before START.
void TMatchMainModel::SetupCountdown() {
  m_timeEnable = true;
  m_frozen = false;
  frozenLeft = 0.0f;
}

bool TMatchMainModel::WouldRun() const {
  auto* controller = TMatchSystem::LevelController;
  bool popup = controller && controller->LevelStateData().pause;
  return m_timeEnable && !popup && pause.empty();
}

void TMatchMainModel::Update(float deltaTime) {
  if (m_destroyTime || !listening_) return;
  // Counted ahead of the pause and freeze checks, so neither holds back the finish. With 0.5
  // seconds due and steps of 0.2, it goes 0.3, 0.1, -0.1 and fires on the third step.
  if (finishLeft >= 0.0f && (finishLeft -= deltaTime) < 0.0f) FinishTargets();
  bool run = WouldRun();
  if (m_frozen) {
    // Frozen time passes only while the countdown would otherwise run.
    if (run) frozenLeft -= deltaTime;
    if (frozenLeft <= 0.0f) m_frozen = false;
    // The step that ends the freeze doesn't touch the countdown either: with 0.1 frozen seconds
    // left and a step of 0.25, the other 0.15 is not charged to the level.
    return;
  }
  auto* data = Data();
  if (!run || !data) return;
  data->LastTimes -= deltaTime;
  if (data->LastTimes > 0.0f) return;
  // The time is clamped and the clock stopped before the event goes out, so TIMEOUT isn't raised
  // again next step and a listener that calls AddTime keeps its restart.
  data->LastTimes = 0.0f;
  m_timeEnable = false;
  TMatch::Dispatch(TMatchEventName::TIMEOUT);
}

void TMatchMainModel::FrozenTime(float seconds) {
  m_frozen = true;
  // Replaces the rest of a running freeze: 10 seconds asked with 4 left gives 10, not 14.
  frozenLeft = seconds;
}

void TMatchMainModel::AddTime(float seconds) {
  if (auto* data = Data()) data->LastTimes += seconds;
  m_timeEnable = true;
}

void TMatchMainModel::OnTriple(Framework::BaseEvent& evt) {
  auto* triple = dynamic_cast<TMatch::TMatchTripleEvent*>(&evt);
  if (!triple) return;
  for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
    if (it->id != triple->id) continue;
    // The delta is added, so collected items must come as a negative count: 3 with a delta of -3
    // gives 0 and ends the task.
    it->cnt += triple->deltaCnt;
    if (it->cnt <= 0) {
      // The erase invalidates `it`; the return below leaves the loop before it is used again.
      m_tasks.erase(it);
      // The last card plays its going first; the level is won once it has gone.
      if (m_tasks.empty()) {
        finishLeft = cardDisappear;
        if (finishLeft <= 0.0f) FinishTargets();
      }
    }
    return;
  }
}

void TMatchMainModel::FinishTargets() {
  finishLeft = -1.0f;
  TMatch::Dispatch(TMatchEventName::TARGET_FINISH);
}

void TMatchMainModel::OnTimePause(Framework::BaseEvent& evt) {
  auto* request = dynamic_cast<TMatch::TMatchGameTimePauseEvent*>(&evt);
  if (!request) return;
  int32_t& count = pause[request->name];
  count += request->pause ? 1 : -1;
  // Requests under one name nest, so two pauses need two resumes. Spent names must go because
  // WouldRun tests for an empty map, and a resume without a pause is dropped here instead of
  // cancelling a later one.
  if (count <= 0) pause.erase(request->name);
}

std::string TMatchMainModel::TimeText(float seconds) {
  // Fractions are cut off and negative time shows as zero: 125.9 gives "02:05", 3725 gives
  // "62:05", and 0.4 already reads "00:00".
  int32_t whole = seconds > 0.0f ? static_cast<int32_t>(seconds) : 0;
  return TextFormat::Format("{0:D2}:{1:D2}", whole / 60, whole % 60);
}
