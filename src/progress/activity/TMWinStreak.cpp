// The triple-match win streak's rules: turns, starts, the level bookkeeping, the robots' drop-out, the prize.
#include "progress/activity/TMWinStreak.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "analytics/QLBI.h"
#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "framework/utils/TextFormat.h"
#include "progress/entrances/ControlCenterModel.h"
#include "storage/StorageManager.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"

namespace Activity::TMWinStreak {

namespace {
using QuenlowSDK::Storage::StorageActivity;
using QuenlowSDK::Storage::StorageManager;

// Differences this close to the largest 64-bit value are taken as an overflow.
constexpr int64_t kOverflow = std::numeric_limits<int64_t>::max() - 999;
constexpr int64_t kDayMs = 86400000LL;

// Passes a time difference through unless it lies within 999 of the largest 64-bit value; that is
// logged and becomes 0. Negative differences come back unchanged, and TurnLeftTime and
// NextChallengeCountDown can return them.
int64_t Guarded(int64_t left, const char* line, int64_t a, int64_t now) {
  if (left < kOverflow) return left;
  Utils::E(TextFormat::Format(line, a, now, left));
  return 0;
}

// The whole text must be a number: "12x" stops after two of three characters and gives 0. Missing,
// empty, unreadable and too large values give 0 as well, which TryPop treats as an opening long
// past.
int64_t ParseMs(const std::optional<std::string>& text) {
  if (!text || text->empty()) return 0;
  try {
    size_t used = 0;
    int64_t value = std::stoll(*text, &used);
    return used == text->size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t MainLevel() { return TMatchModel::Instance()->GetMainLevel(); }
}  // namespace

Model::Windows& Model::Served() {
  static Windows windows;
  return windows;
}

int64_t Model::Now() { return static_cast<int64_t>(Utils::GetServerTime()); }

// Returns the first reason to refuse the tables, or nullopt when they can be used. Later code
// indexes these lists and divides by the turn's length without testing again, so a new use of a
// list needs its check here.
std::optional<std::string> Model::RefuseConfig(const Quenlow::Config::TMWinStreak::TMWinStreakConfigManager& cfg) {
  if (cfg.BaseList.empty()) return std::string("no base row");
  const Base& base = cfg.BaseList.front();
  if (base.RewardCnt.empty()) return std::string("base RewardCnt is empty");
  if (base.RewardCnt[0] < 0) return std::string("base RewardCnt is negative");
  if (base.TurnTime <= 0) return std::string("base TurnTime is not positive");
  // The three lists run parallel to NeedForceLevels: entry i belongs to the level
  // NeedForceLevels[i].
  const size_t need = NeedForceLevels.size();
  if (base.HardControllCnt.size() < need || base.HardControllMin.size() < need || base.HardControllMax.size() < need)
    return TextFormat::Format("the robot counts HardControllCnt, HardControllMin and HardControllMax need {0} entries "
                              "each, have {1}, {2} and {3}",
                              need, base.HardControllCnt.size(), base.HardControllMin.size(),
                              base.HardControllMax.size());
  for (size_t i = 0; i < need; ++i)
    if (base.HardControllMin[i] < 0 || base.HardControllMax[i] < 0 || base.HardControllMin[i] > ChallengeRobotCount ||
        base.HardControllMax[i] > ChallengeRobotCount)
      return TextFormat::Format("the forced robot counts of platform {0} lie outside 0 to {1}", NeedForceLevels[i],
                                ChallengeRobotCount);
  // RobotOutRateCfg falls back to the first row, so there must be at least one.
  if (cfg.OutRateList.empty()) return std::string("no outrate row");
  for (size_t i = 0; i < cfg.OutRateList.size(); ++i) {
    const OutRate& row = cfg.OutRateList[i];
    // One bound pair per difficulty mark a level carries (1 to 3).
    if (row.OutRateMin.size() < 3 || row.OutRateMax.size() < 3)
      return TextFormat::Format("outrate row {0} needs OutRateMin and OutRateMax of 3 entries", i);
    auto percent = [](int32_t v) { return v >= 0 && v <= 100; };
    bool rates = percent(row.UpRate);
    for (int32_t v : row.OutRateMin) rates = rates && percent(v);
    for (int32_t v : row.OutRateMax) rates = rates && percent(v);
    if (!rates) return TextFormat::Format("outrate row {0} has a rate outside 0 to 100", i);
  }
  return std::nullopt;
}

void Model::SetupFromServerData(const std::string& id, const std::string& type, uint64_t start, uint64_t end,
                                uint64_t rewardEnd, bool manualClose, const std::string& config,
                                const std::string& subType, int32_t activityMode, const std::string& userData) {
  BaseActivityModel<Model>::SetupFromServerData(id, type, start, end, rewardEnd, manualClose, config, subType,
                                                activityMode, userData);
  // The old configuration is dropped before the new one is read. If reading fails or the tables
  // are refused, IsValid() stays false and Data() returns null, so the event is closed and does
  // not run on old numbers.
  configUsable = false;
  baseConfig.reset();
  outRates.clear();
  auto* tables = Quenlow::Config::TMWinStreak::TMWinStreakConfigManager::Instance();
  try {
    tables->InitConfig(config);
  } catch (const std::exception& e) {
    Utils::E("TMWinStreak " + id + ": the configuration does not read, the event stays closed: " + e.what());
    return;
  }
  if (auto why = RefuseConfig(*tables)) {
    Utils::E("TMWinStreak " + id + ": the configuration is refused, the event stays closed: " + *why);
    return;
  }
  baseConfig = tables->BaseList.front();
  outRates = tables->OutRateList;
  // Set before InitRobotPortrait, because Data() gives no record while this flag is false.
  configUsable = true;
  InitRobotPortrait();
}

bool Model::Init() {
  if (!BaseActivityModel<Model>::Init()) return false;
  RegisterEntrance();
  // The listeners test this reference before calling the model, since an event may arrive when the
  // object is gone.
  engine::Ref<Model> self(this);
  startListener = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->OnGameStartEvt();
  });
  winListener = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->OnGameWinEvt();
  });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatch::TMatchEventName::START, startListener);
  bus->AddEventListener(TMatch::TMatchEventName::WIN, winListener);
  // Tells Dispose that there are listeners to remove. They are kept as members because removal is
  // given the same objects that were added.
  listening = true;
  return true;
}

void Model::Dispose() {
  UnregisterEntrance();
  // The dispatcher may already be gone at shutdown; HasInstance avoids reaching for it then.
  if (listening && Framework::EventDispatcher::HasInstance()) {
    auto* bus = Framework::EventDispatcher::Instance();
    bus->RemoveEventListener(TMatch::TMatchEventName::START, startListener);
    bus->RemoveEventListener(TMatch::TMatchEventName::WIN, winListener);
  }
  listening = false;
  BaseActivityModel<Model>::Dispose();
}

void Model::RegisterEntrance() {
  entrance = std::make_shared<EntranceEntity>(EntranceType);
  entrance->CanCreate = [] { return Model::Instance()->IsValid(); };
  entrance->Create = [](engine::Transform* parent) -> engine::Transform* {
    const auto& create = Served().createEntrance;
    return create ? create(parent) : nullptr;
  };
  ControlCenterModel::Instance()->RegisterEntrance(entrance);
}

void Model::UnregisterEntrance() {
  if (!entrance) return;
  ControlCenterModel::Instance()->LogoutEntrance(entrance);
  entrance.reset();
}

// The gate for the whole record: Data() returns null when this is false, and the getters built on
// it then answer 0 or false.
bool Model::IsValid() const {
  return configUsable && HasEntity() && (IsActivityOpened(true) || IsActivityInReward(true));
}

// Finds the record under the current activity's key and adds an empty one when it is missing or
// null, so even a plain query may write to the storage. The storage shares ownership; callers get
// a bare pointer and must test it for null.
Model::Storage* Model::Data() const {
  if (!IsValid()) return nullptr;
  auto* activity = StorageManager::Instance()->GetStorage<StorageActivity>();
  if (!activity) return nullptr;
  const std::string key = StorageKey();
  std::shared_ptr<Storage> record;
  if (!activity->ActivityTMWinStreak().TryGetValue(key, record) || !record) {
    record = std::make_shared<Storage>();
    activity->ActivityTMWinStreak().Set(key, record);
  }
  return record.get();
}

int32_t Model::CurrentLevel() const {
  auto* d = Data();
  return d ? d->Level() : 0;
}
float Model::CurrentProgress() const { return static_cast<float>(CurrentLevel()) / static_cast<float>(MaxLevel); }
// EnterLevel rises when a level starts and Level when its result is booked, so they differ between
// the two. From 0 and 0, a start gives 1 against 0; a booked win makes both 1. A loss leaves them
// apart until StartChallenge resets both.
bool Model::LevelChange() const {
  auto* d = Data();
  return d && d->Level() != d->EnterLevel();
}
bool Model::EnterLevelResult() const {
  auto* d = Data();
  return d && d->EnterLevelResult();
}
bool Model::IsInChallenge() const {
  auto* d = Data();
  return d && d->InChallenge();
}
int32_t Model::RobotCount() const {
  auto* d = Data();
  return d ? d->RobotCount() : 0;
}
bool Model::IsInitRobot() const {
  auto* d = Data();
  return d && d->RobotHeadList().Count() > 0;
}
int32_t Model::RewardCnt() const { return baseConfig && !baseConfig->RewardCnt.empty() ? baseConfig->RewardCnt[0] : 0; }
int32_t Model::RewardCount() const {
  // The prize is split among the remaining robots and the player, rounded up: 1000 with 6 robots
  // left is 1000 / 7 = 142.86, so 143. The added one also keeps the divisor above zero.
  return static_cast<int32_t>(std::ceil(static_cast<double>(RewardCnt()) / static_cast<double>(RobotCount() + 1)));
}

// Turns are numbered from 1, and -1 stands for the present time. A moment two and a half turn
// lengths after the start gives 2 + 1 = turn 3.
int32_t Model::TurnTimes(int64_t time) const {
  if (time == -1) time = Now();
  const int64_t turn = TurnMs();
  // Guards the division below when there is no turn length.
  if (turn == 0) return 1;
  return static_cast<int32_t>((time - StartMs()) / turn + 1);
}

// Turn n ends n lengths after the start, which matches the numbering of TurnTimes. With -1 the
// record's own turn is used; turn 0, before any play, ends at the start itself.
int64_t Model::TurnEndTime(int32_t _turn) const {
  if (_turn == -1) {
    auto* d = Data();
    _turn = d ? d->Turn() : 0;
  }
  return StartMs() + static_cast<int64_t>(_turn) * TurnMs();
}

// FailWaitTime is in seconds and is counted from the challenge's end. UpdateTurn sets that end to
// 0, which puts the wait far in the past and lifts it for the new turn.
int64_t Model::ChallengeWaitEndTime() const {
  auto* d = Data();
  const int64_t end = d ? static_cast<int64_t>(d->EndChallengeTime()) : 0;
  return end + (baseConfig ? static_cast<int64_t>(baseConfig->FailWaitTime) * 1000 : 0);
}

// Gives 0 when no challenge has been started or when its start lies before the event's, so callers
// can compare the result with the record's turn directly.
int32_t Model::StartChallengeTurn() const {
  auto* d = Data();
  if (!d) return 0;
  const int64_t started = static_cast<int64_t>(d->StartChallengeTime());
  if (started <= 0) return 0;
  if (started < StartMs()) {
    Utils::E(TextFormat::Format("时间错乱，_startChallengeTime={0}， StartTime={1}", started, StartMs()));
    return 0;
  }
  return TurnTimes(started);
}

// The wait must be over now and must also have ended before the turn does; a wait that reaches
// past the turn's end leaves no further try in it.
bool Model::FinishedIsCanStart() const {
  const int64_t wait = ChallengeWaitEndTime();
  return wait < Now() && wait < TurnEndTime(-1);
}

bool Model::IsCanStartInCurrentTurn() const { return ChallengeWaitEndTime() < TurnEndTime(-1); }

bool Model::IsCanStartChallenge() const {
  auto* d = Data();
  if (!d) return false;
  if (d->ChallengeTimes() == 0) return true;
  // A challenge begun in the record's turn blocks another one if it was won or if its wait does
  // not allow a retry. One begun earlier does not block: with turn 3 and a start in turn 2 the
  // test fails at once and the player may start.
  if (StartChallengeTurn() >= d->Turn() && (d->ChallengeResult() || !FinishedIsCanStart())) return false;
  return true;
}

bool Model::IsInFailedCd() { return NextChallengeCountDown() > 0; }

bool Model::CurrentTurnRewardState() const {
  auto* d = Data();
  return d && d->ChallengeResult() && Now() < TurnEndTime(-1);
}

bool Model::IsCanPopOnGameWin() const {
  auto* d = Data();
  // IsInChallenge() is true only with a record, so the pointer is used after it without a test of
  // its own.
  return IsInChallenge() && LevelChange() && d->Level() < MaxLevel;
}

int64_t Model::TurnLeftTime() {
  const int64_t now = Now();
  const int64_t end = TurnEndTime(-1);
  const int64_t left = end - now;
  // A turn that has run out moves the record on to the present one, so this getter can change
  // state and send a refresh. The value returned still belongs to the turn that ended.
  if (left < 0) UpdateTurn();
  return Guarded(left, "溢出了1=====end={0}===now={1}==left={2}", end, now);
}

int64_t Model::ChallengeLeftTime() const {
  auto* d = Data();
  const int64_t now = Now();
  const int64_t end = d ? static_cast<int64_t>(d->EndChallengeTime()) : 0;
  if (end < now) return 0;
  return Guarded(end - now, "溢出了2=====end={0}===now={1}==left={2}", end, now);
}

int64_t Model::NextChallengeCountDown() const {
  const int64_t now = Now();
  const int64_t turnEnd = TurnEndTime(-1);
  // Within the turn the result is positive while the wait after a failure lasts. Past the turn's
  // end the other branch gives zero or less, so IsInFailedCd() turns false there.
  if (now < turnEnd) return ChallengeWaitEndTime() - now;
  return Guarded(turnEnd - now, "溢出了3=====turnEndTime={0}===now={1}==countDown={2}", turnEnd, now);
}

int64_t Model::GetCountDown() {
  if (!IsValid()) return 0;
  return IsInChallenge() ? ChallengeLeftTime() : TurnLeftTime();
}

int32_t Model::GetRobotPortraitId(int32_t index) {
  auto* d = Data();
  if (!d) return -1;
  // The heads are drawn on first need, when the record has none yet.
  if (d->RobotHeadList().Count() == 0) InitRobotPortrait();
  const auto& heads = d->RobotHeadList();
  if (index < 0 || index >= heads.Count()) {
    Utils::E(TextFormat::Format("no find RobotPortrait, index={0}, all count = {1}", index, heads.Count()));
    return -1;
  }
  return heads[index];
}

void Model::Refresh() { Framework::EventDispatcher::Instance()->DispatchEvent(EventRefreshTMWinStreak); }

void Model::Commit() {
  auto* storage = StorageManager::Instance();
  // Saving is skipped until the storage has been initialised.
  if (storage->Inited()) storage->SaveToLocal();
}

void Model::UpdateTurn() {
  auto* d = Data();
  if (!d) return;
  const int64_t now = Now();
  // Before the event's start TurnTimes would not give a usable turn number, so the record is left
  // as it is.
  if (now < StartMs()) {
    Utils::E(TextFormat::Format("时间错乱，now={0}， StartTime={1}", now, StartMs()));
    return;
  }
  // The turn is set from the clock, so several missed turns are skipped in one go. ChallengeTimes
  // and StartChallengeTime are kept: IsCanStartChallenge compares the old start with the new turn
  // to see that a fresh try is open.
  d->SetTurn(TurnTimes(now));
  d->SetEndChallengeTime(0);
  d->SetInChallenge(false);
  d->SetChallengeResult(false);
  d->SetLevel(0);
  Utils::L(TextFormat::Format("UpdateTurn, curTurn={0}， Level={1}", d->Turn(), d->Level()));
  Refresh();
}

void Model::StartChallenge() {
  auto* d = Data();
  if (!d) return;
  // The number moves on for a record that has no turn yet or whose last challenge was won. After
  // UpdateTurn the result is false, so the turn it set stands.
  if (d->Turn() == 0 || d->ChallengeResult()) {
    d->SetTurn(d->Turn() + 1);
    Utils::L(TextFormat::Format("StartChallenge, curTurn={0}， Level={1}", d->Turn(), d->Level()));
  }
  const int64_t now = Now();
  d->SetChallengeTimes(d->ChallengeTimes() + 1);
  d->SetInChallenge(true);
  d->SetStartChallengeTime(static_cast<uint64_t>(now));
  // The configuration is present here, because Data() returns a record only when configUsable is
  // set, and that happens after baseConfig.
  const int64_t limit = now + static_cast<int64_t>(baseConfig->TimeLimit) * 1000;
  // The challenge cannot outlast its turn: with a limit of two hours and one hour of the turn
  // left, it ends after one hour.
  d->SetEndChallengeTime(static_cast<uint64_t>(std::min(limit, TurnEndTime(d->Turn()))));
  d->SetLevel(0);
  d->SetEnterLevel(0);
  d->SetEnterLevelResult(false);
  d->SetChallengeResult(false);
  // Cleared with each new challenge; otherwise GetReward would refuse the next win.
  d->SetRewardGranted(false);
  d->SetRobotCount(ChallengeRobotCount);
  Commit();
  Refresh();
}

void Model::UpdateChallengeState() {
  auto* d = Data();
  if (!d) return;
  // Closes a challenge whose time has run out with levels still to go. One that has reached
  // MaxLevel keeps its result.
  if (static_cast<int64_t>(d->EndChallengeTime()) < Now() && d->Level() < MaxLevel) {
    d->SetInChallenge(false);
    d->SetChallengeResult(false);
  }
}

void Model::OnGameStartEvt() {
  if (!IsInChallenge()) return;
  auto* d = Data();
  UpdateChallengeState();
  // The cap keeps EnterLevel from passing MaxLevel when further levels are started.
  if (d->EnterLevel() < MaxLevel) {
    d->SetEnterLevel(d->EnterLevel() + 1);
    Utils::L(TextFormat::Format("OnGameStart, EnterLevel++, EnterLevel = {0}， level={1}", d->EnterLevel(), d->Level()));
  }
  // Each start counts as lost until the win event says otherwise, so a level that is abandoned is
  // booked as a failure.
  d->SetEnterLevelResult(false);
  auto* tm = TMatchModel::Instance();
  // The difficulty is stored at the start, because the main level may have moved on by the time
  // UpdateRobotCount needs it.
  d->SetLevelDifficult(static_cast<int32_t>(tm->GetDifficulty(tm->GetMainLevel())));
  d->SetUseBoost(0);
  d->SetReviveCount(0);
}

// A win is only marked here. UpdateLevelInfo does the booking, and reads this mark to tell a win
// from a loss.
void Model::OnGameWinEvt() {
  if (!IsInChallenge()) return;
  auto* d = Data();
  d->SetEnterLevelResult(true);
  Utils::L(TextFormat::Format("OnGameWin, EnterLevelResult = true, EnterLevel = {0}， level={1}", d->EnterLevel(),
                              d->Level()));
}

void Model::UpdateLevelInfo() {
  auto* d = Data();
  if (!d) {
    Utils::E("UpdateLevelInfo Error! storage == null");
    return;
  }
  // The level is raised before the result is looked at, so the analytics event and the robots'
  // count refer to the level just played. A loss at level 2 is reported as 3 and then set back to
  // 2.
  d->SetLevel(d->Level() + 1);
  QLBI::SendGameEvent(GameEventType::GameEventLavaQuest, std::to_string(d->Level()), std::to_string(MainLevel()));
  // Must run before the prize is paid, since RewardCount() divides by the robots still left after
  // this level.
  UpdateRobotCount();
  if (!d->EnterLevelResult()) {
    d->SetChallengeResult(false);
    d->SetInChallenge(false);
    // The end is moved to now, and ChallengeWaitEndTime counts the wait after a failure from it.
    d->SetEndChallengeTime(static_cast<uint64_t>(Now()));
    d->SetLevel(d->Level() - 1);
  } else if (d->Level() == MaxLevel) {
    // Set before GetReward, which pays nothing while the result is false.
    d->SetChallengeResult(true);
    d->SetInChallenge(false);
    d->SetEndChallengeTime(static_cast<uint64_t>(Now()));
    // Granted with the result itself, so the commit below holds both the coins and the record.
    GetReward();
  }
  Commit();
  Utils::L(TextFormat::Format("UpdateLevelInfo, EnterLevelResult={0}, EnterLevel = {1}， level={2}",
                              d->EnterLevelResult() ? "True" : "False", d->EnterLevel(), d->Level()));
  Refresh();
}

// Takes the first row whose LevelRange reaches the level, so the order of the rows matters. With
// ranges 50 and 100, level 60 uses the second row, while level 150 fits none and uses the first.
// RefuseConfig has made sure that a row exists.
const Model::OutRate& Model::RobotOutRateCfg(int32_t challengeLevel) const {
  for (const OutRate& row : outRates)
    if (row.LevelRange >= challengeLevel) return row;
  return outRates.front();
}

int32_t Model::RobotOutRate(const OutRate& cfg, int32_t difficult) {
  // Difficulty 1 maps to entry 0. Values below 1 are treated as 1, and values beyond either list
  // use the last entry that both have.
  size_t d = static_cast<size_t>(std::max(difficult, 1) - 1);
  d = std::min({d, cfg.OutRateMin.size() - 1, cfg.OutRateMax.size() - 1});
  return engine::Random::Range(cfg.OutRateMin[d], cfg.OutRateMax[d]);
}

void Model::UpdateRobotCount() {
  auto* d = Data();
  if (!d) return;
  // After a win the main level has already advanced, so the level just played is one lower; after
  // a loss it is unchanged.
  const int32_t played = d->EnterLevelResult() ? MainLevel() - 1 : MainLevel();
  const OutRate& row = RobotOutRateCfg(played);
  int32_t rate = RobotOutRate(row, d->LevelDifficult());
  // More than one boost or any revive in the level makes more robots drop out. The sum may pass
  // 100, for example 90 + 20, and OutRobot limits the effect.
  if (d->UseBoost() > 1 || d->ReviveCount() > 0) rate += row.UpRate;
  // The drop by rate comes first and the forced count second, so at the forced levels
  // ForceRobotCount has the last word.
  OutRobot(rate);
  ForceRobotCount();
}

void Model::OutRobot(int32_t outRate) {
  auto* d = Data();
  if (!d) return;
  // A raised rate above 100 takes every robot, never more.
  const int32_t out = std::min(
      d->RobotCount(),
      static_cast<int32_t>(std::floor(static_cast<float>(outRate) * static_cast<float>(d->RobotCount()) / 100.0f)));
  d->SetRobotCount(d->RobotCount() - out);
  Utils::L(TextFormat::Format(
      "OutRobot, outRate={0}, outCount={1}, RobotCount={2}, difficult={3}, useBoost={4}, ReviveCount:{5}", outRate,
      out, d->RobotCount(), d->LevelDifficult(), d->UseBoost(), d->ReviveCount()));
}

void Model::ForceRobotCount() {
  auto* d = Data();
  if (!d || !baseConfig) return;
  for (size_t i = 0; i < NeedForceLevels.size(); ++i) {
    // A count is forced only at a listed level and only while more robots remain than
    // HardControllCnt allows; a lower count is left alone.
    if (d->Level() != NeedForceLevels[i] || d->RobotCount() <= baseConfig->HardControllCnt[i]) continue;
    const int32_t before = d->RobotCount();
    d->SetRobotCount(engine::Random::Range(baseConfig->HardControllMin[i], baseConfig->HardControllMax[i]));
    Utils::E(TextFormat::Format("强制修改机器人个数，before RobotCount={0}, force RobotCount={1}", before,
                                d->RobotCount()));
  }
}

bool Model::GetReward() {
  auto* d = Data();
  // Pays once per won challenge: a repeated call finds RewardGranted set and returns false.
  if (!d || !d->ChallengeResult() || d->RewardGranted()) return false;
  const int32_t count = RewardCount();
  if (!ItemModel::Instance()->Add(RewardItemId, count, QLBI::ItemChangeReasonArgs(ItemChangeReason::TmLavaQuest),
                                  false)) {
    Utils::E(TextFormat::Format("TMWinStreak: the prize of {0} coins could not be added", count));
    // RewardGranted stays false after a failed grant, so the prize can still be asked for again.
    return false;
  }
  d->SetRewardGranted(true);
  QLBI::SendGameEvent(GameEventType::GameEventLavaQuestReward, std::to_string(RewardItemId),
                      std::to_string(count));
  // Sent after the items were added, so listeners that read the balance see the prize in it.
  TMatch::Dispatch(std::make_shared<TMatch::GameItemChangeEvent>(RewardItemId));
  return true;
}

// Outside a challenge it offers the start window, limited by day and cooldown; inside one it opens
// the main window when a started level is not matched by the booked one. True means that a window
// was asked to open.
bool Model::TryPop() {
  if (!IsValid()) return false;
  auto* d = Data();
  const int64_t now = Now();
  if (!d->InChallenge()) {
    if (TurnEndTime(-1) < now) UpdateTurn();
    // The window's function is tested before any opening is recorded, so the day and the cooldown
    // are not used up when nothing can show.
    if (!IsCanStartChallenge() || !Served().openWait) return false;
    const int32_t day = static_cast<int32_t>(now / kDayMs);
    // The first opening on a new day passes without a cooldown and records the day. Later ones on
    // the same day must wait out the cooldown, which runs from the last opening recorded in
    // CdOpenTime.
    if (day - d->AutoOpenDay() < 1) {
      const auto& globals = Quenlow::Config::TMatch::TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
      const int64_t cd = globals.empty() ? 0 : static_cast<int64_t>(globals.front().WinStreakPopCd) * 1000;
      // WinStreakPopCd is in seconds: 600 becomes 600,000 ms, so an opening 500,000 ms ago still
      // blocks this one. Exactly 600,000 ms blocks too.
      if (cd >= now - ParseMs(d->CdOpenTime())) return false;
      d->SetCdOpenTime(std::to_string(now));
    } else {
      d->SetAutoOpenDay(day);
    }
    Served().openWait();
    QLBI::SendGameEvent(GameEventType::GameEventLavaIconPop, "0", "start");
    return true;
  }
  if (!LevelChange() || !Served().openMain) return false;
  Served().openMain(0);
  return true;
}

void Model::AddReviveCount() {
  if (!IsInChallenge()) return;
  auto* d = Data();
  // Counts revives in the current level; OnGameStartEvt sets it back to 0, and one is enough to
  // raise the robots' rate.
  d->SetReviveCount(d->ReviveCount() + 1);
}

void Model::AddUseBoostCount() {
  if (!IsInChallenge()) return;
  auto* d = Data();
  // Counts boosts in the current level, reset at each start; the robots' rate rises from the
  // second one on.
  d->SetUseBoost(d->UseBoost() + 1);
}

// Returns count different numbers from min up to but not including max, using Floyd's sampling,
// which needs one draw per number and no retries.
std::vector<int32_t> Model::GenerateRandom(int32_t count, int32_t min, int32_t max) {
  // Worked out in 64 bits, because max - min can overflow 32 bits when the bounds are far apart.
  // Illegal arguments throw before the shared random stream is touched, so there is nothing to
  // restore.
  const int64_t span = static_cast<int64_t>(max) - min;
  if (min >= max || count < 0 || (span < count && span > 0))
    throw std::out_of_range(TextFormat::Format("Range {0} to {1} ({2} values), or count {3} is illegal", min, max,
                                               span, count));
  // Drawn from a stream seeded by the local date-time's ticks; the shared stream is put back afterwards, so
  // the heads' choice does not move the draws of play.
  const engine::Random::State kept = engine::Random::GetState();
  const int64_t localMs = engine::WallClock::UtcToLocalMs(engine::WallClock::NowUtcMs());
  const int64_t ticks = localMs * 10000 + 621355968000000000LL;
  std::vector<int32_t> picked;
  std::unordered_set<int32_t> seen;
  for (int64_t i = static_cast<int64_t>(max) - count; i < max; ++i) {
    engine::Random::InitState(static_cast<int32_t>(static_cast<uint32_t>(ticks)));
    int32_t r = engine::Random::Range(min, static_cast<int32_t>(i + 1));
    // A number drawn twice is replaced by i, which earlier rounds could not reach because their
    // upper limits were lower. For 3 numbers from 0 to 4, i runs 2, 3, 4; draws of 1, 1, 4 give 1,
    // 3, 4.
    if (!seen.insert(r).second) {
      r = static_cast<int32_t>(i);
      seen.insert(r);
    }
    picked.push_back(r);
  }
  engine::Random::SetState(kept);
  return picked;
}

void Model::Clear() {
  auto* d = Data();
  if (!d) return;
  // The record is emptied in place and stays in the storage under its key.
  d->Clear();
}

}  // namespace Activity::TMWinStreak
