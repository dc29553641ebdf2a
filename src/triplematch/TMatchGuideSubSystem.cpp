// Guide selection, the show routine, the target registry and finishing.
#include "triplematch/TMatchGuideSubSystem.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "analytics/QLBI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Installed.h"
#include "engine/routines/Wait.h"
#include "network/proto/halvory_bi.pb.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"
#include "framework/core/EventDispatcher.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchCoroutineManager.h"
#include "triplematch/level/TMatchEvents.h"

namespace {
using QuenlowSDK::DebugUtil;
using namespace QuenlowSDK::Storage;

// Null when there is no storage manager or it yields no record, so callers test the result before
// they read or write.
StorageTMatchGuide* GuideSave() {
  if (!StorageManager::HasInstance()) return nullptr;
  auto* record = StorageManager::Instance()->GetStorage<StorageTMatch>();
  return record ? &record->Guide() : nullptr;
}

StorageTarv* TarvSave() { return StorageManager::HasInstance() ? StorageManager::Instance()->GetStorage<StorageTarv>() : nullptr; }

// Keeps empty pieces: "3,,5" gives "3", "" and "5", and an empty text gives one empty piece.
// Callers skip the empty ones themselves.
std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // With <= a trailing comma still yields its empty last piece. After the last piece start is size
  // + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Leaves an entry that is already there untouched, so importing or finishing the same guide twice
// writes nothing the second time.
void AddAbsent(StorageDictionary<std::string, std::string>& map, const std::string& id) {
  if (!map.ContainsKey(id)) map.Set(id, id);
}

}  // namespace

TMatchGuideSubSystem::Window& TMatchGuideSubSystem::Served() {
  // Served at start-up; what a test serves is undone by the reset.
  static engine::Installed<Window> window;
  return window.Get();
}

TMatchGuideSubSystem::TMatchGuideSubSystem() {
  // The table is asked for at each call, not here, so building the system does not read it and the
  // source can be replaced afterwards.
  guideList = []() -> const std::vector<Guide>& {
    return Quenlow::Config::TMGuide::TMGuideConfigManager::Instance()->GuideList();
  };
  // Guides finished before the mode kept its own record are listed, without their prefix, in a home flag.
  auto* tarv = TarvSave();
  auto* save = GuideSave();
  std::string flag;
  // A flag of "3,7" adds GUIDE_3 and GUIDE_7. The flag itself is not cleared, so the import
  // repeats at each construction and relies on AddAbsent to change nothing.
  if (tarv && save && tarv->SpecialFlag().TryGetValue(kSpecialFlagKey, flag) && !flag.empty())
    for (const auto& number : SplitComma(flag))
      if (!number.empty()) AddAbsent(save->GuideFinished(), "GUIDE_" + number);
}

// Stops both kinds of wait, forgets the current guide and lets a paused countdown go on. It does
// not close the window.
void TMatchGuideSubSystem::Release() {
  if (showing_.IsRunning() && TMatchCoroutineManager::HasInstance())
    TMatchCoroutineManager::Instance()->StopCoroutine(showing_, kRoutineGroup);
  // A ShowInLevel call already handed to the level carries the old number and returns without
  // effect.
  ++serial_;
  _currentConfig = nullptr;
  PauseLevelClock(false);
}

// Collects a trigger's rows, best candidate first. An empty `param` accepts whatever the row
// names, and a row with "*" accepts whatever is passed. The pointers lead into the list that
// guideList returns, so they hold only while that list is unchanged.
std::vector<const TMatchGuideSubSystem::Guide*> TMatchGuideSubSystem::FindMatchConfigList(GuideTrigger position,
                                                                                          const std::string& param) {
  std::vector<const Guide*> list;
  for (const auto& row : guideList()) {
    if (row.TriggerPosition != static_cast<int32_t>(position)) continue;
    if (param.empty() || row.TriggerParam == "*" || row.TriggerParam == param) list.push_back(&row);
  }
  // Rows with a condition go before rows without one, then the lower Id wins: Id 5 with a
  // condition and Ids 9 and 2 without come out as 5, 2, 9. A special case is thus tried ahead of
  // the general one.
  std::stable_sort(list.begin(), list.end(), [](const Guide* a, const Guide* b) {
    bool ca = !a->TriggerCondition.empty(), cb = !b->TriggerCondition.empty();
    if (ca != cb) return ca;
    return a->Id < b->Id;
  });
  return list;
}

// Takes the first row in that order which is unfinished, whose condition holds and whose preceding
// guide is finished; null when no row passes.
const TMatchGuideSubSystem::Guide* TMatchGuideSubSystem::FindMatchConfig(GuideTrigger position, const std::string& param) {
  for (const auto* row : FindMatchConfigList(position, param))
    if (!IsFinished(row->GuideId, true) && IsConditionMatch(row->TriggerCondition) &&
        IsPreGuideConditionMatch(row->PreGuideId))
      return row;
  return nullptr;
}

// An empty name is met at once. A name without a handler counts as not met, so its row is passed
// over.
bool TMatchGuideSubSystem::IsConditionMatch(const std::string& triggerCondition) const {
  if (triggerCondition.empty()) return true;
  auto it = _conditionHandlerDic.find(triggerCondition);
  return it != _conditionHandlerDic.end() && it->second && it->second();
}

bool TMatchGuideSubSystem::IsPreGuideConditionMatch(const std::string& preGuidId) const {
  return preGuidId.empty() || IsFinished(preGuidId, true);
}

// The unnamed flag has no effect: the memory cache is asked first and then the save, whatever the
// caller passes.
bool TMatchGuideSubSystem::IsFinished(const std::string& guideId, bool) const {
  if (_cacheGuideFinished.count(guideId)) return true;
  auto* save = GuideSave();
  return save && save->GuideFinished().ContainsKey(guideId);
}

bool TMatchGuideSubSystem::CanTriggerGuide(GuideTrigger position, const std::string& param) {
  return FindMatchConfig(position, param) != nullptr;
}

bool TMatchGuideSubSystem::Trigger(GuideTrigger position, const std::string& param) {
  return Trigger(FindMatchConfig(position, param));
}

// Makes the row current, drops the wait of the step before and starts a new one. True means that a
// guide was taken on, not that its window is open.
bool TMatchGuideSubSystem::Trigger(const Guide* config) {
  if (!config) return false;
  try {
    // A copy, so the running step does not depend on the rows behind guideList staying in place.
    _currentConfig = std::make_shared<Guide>(*config);
    if (auto* save = GuideSave()) save->SetGuidingId(config->Id);
    DebugUtil::Log("TMatch Guide Begin , id:{0}", config->GuideId);
    // The old wait reads _currentConfig too; left running, it would go on with the new guide and
    // could open the window a second time.
    if (showing_.IsRunning()) TMatchCoroutineManager::Instance()->StopCoroutine(showing_, kRoutineGroup);
    const uint64_t serial = ++serial_;
    if (auto* host = TMatchSystem::Running)
      host->DelayCall(1, [this, serial] { ShowInLevel(serial); });
    else
      showing_ = TMatchCoroutineManager::Instance()->StartCoroutine(ShowGuide(), kRoutineGroup);
    return true;
  } catch (const std::exception& e) {
    DebugUtil::LogError("TMatch Guide exception:{0}", e.what());
    return false;
  }
}

// The wait used outside a level. It looks for the target every second frame and opens the window
// once it is there and active; a guide without targets opens at once.
engine::Routine TMatchGuideSubSystem::ShowGuide() {
  if (!_currentConfig) co_return;
  if (!_currentConfig->TargetTypes.empty()) {
    size_t count = _currentConfig->TargetParams.empty() ? 1 : _currentConfig->TargetParams.size();
    // Kept across the indexes: once the first target is found active, the later ones pass without
    // a lookup of their own.
    engine::Transform* found = nullptr;
    for (size_t index = 0; index < count; ++index) {
      while (IsCheckGuide(found)) {
        co_await engine::WaitForEndOfFrame{};
        co_await engine::WaitForEndOfFrame{};
        // The guide may have been finished or released during the two frames, and the lines below
        // read it.
        if (!_currentConfig) co_return;
        try {
          const auto& types = _currentConfig->TargetTypes;
          if (index >= types.size()) throw std::out_of_range("guide " + _currentConfig->GuideId + " has no target type " + std::to_string(index));
          const std::string key = _currentConfig->TargetParams.empty() ? TARGET_DEFAULT_KEY : _currentConfig->TargetParams[index];
          found = GetTarget(static_cast<GuideTargetType>(types[index]), key);
        } catch (const std::exception& e) {
          DebugUtil::LogError("{0}", e.what());
        }
      }
    }
  }
  OpenWindow();
}

bool TMatchGuideSubSystem::TargetReady() const {
  // As the drawn-frame wait: the first target there and active opens the step.
  if (!_currentConfig || _currentConfig->TargetTypes.empty()) return true;
  const std::string key = _currentConfig->TargetParams.empty() ? TARGET_DEFAULT_KEY : _currentConfig->TargetParams[0];
  return !IsCheckGuide(GetTarget(static_cast<GuideTargetType>(_currentConfig->TargetTypes[0]), key));
}

// Looks once per delayed call and books the next look under the same serial. It ends without
// opening when the step was replaced or finished, or when no level is running any more.
void TMatchGuideSubSystem::ShowInLevel(uint64_t serial) {
  if (serial != serial_ || !_currentConfig) return;
  if (TargetReady()) {
    OpenWindow();
    return;
  }
  if (auto* host = TMatchSystem::Running) host->DelayCall(1, [this, serial] { ShowInLevel(serial); });
}

void TMatchGuideSubSystem::OpenWindow() {
  // Leaves before the pause below, so the countdown is not stopped for a window that cannot open.
  if (!_currentConfig || !Served().open) return;
  // FinishCurrent compares this count to learn whether a chained guide has opened the window in
  // the meantime.
  ++openedWindows_;
  // The step holds the level's countdown while it shows.
  PauseLevelClock(true);
  Served().open(*_currentConfig);
}

// Sends the event only on a change, so repeated calls with the same value are harmless. Without a
// dispatcher clockPaused_ keeps its old value, and a later call tries again.
void TMatchGuideSubSystem::PauseLevelClock(bool pause) {
  if (clockPaused_ == pause || !Framework::EventDispatcher::HasInstance()) return;
  clockPaused_ = pause;
  // At once: in a level this is the logic frame the countdown stops or goes on from.
  TMatch::TMatchGameTimePauseEvent event("Guide", pause);
  Framework::EventDispatcher::Instance()->DispatchEventImmediately(event);
}

// A later registration under the same type and parameter replaces the earlier one. An empty
// parameter is filed under "Empty", the key GetTarget also uses for an empty one.
void TMatchGuideSubSystem::RegisterTarget(GuideTargetType targetType, engine::Transform* targetTransform,
                                          const std::string& targetParam) {
  _targetCacheDic[targetType][targetParam.empty() ? TARGET_DEFAULT_KEY : targetParam] =
      engine::Ref<engine::Transform>(targetTransform);
}

engine::Transform* TMatchGuideSubSystem::GetTarget(GuideTargetType targetType, const std::string& param) const {
  auto type = _targetCacheDic.find(targetType);
  if (type == _targetCacheDic.end()) return nullptr;
  auto it = type->second.find(param.empty() ? TARGET_DEFAULT_KEY : param);
  return it == type->second.end() ? nullptr : it->second.get();
}

// True means keep waiting: a guide is current and its target is missing or inactive. With no
// current guide it is false, which lets the wait loop in ShowGuide end.
bool TMatchGuideSubSystem::IsCheckGuide(engine::Transform* target) const {
  return _currentConfig && (!target || !target->gameObject()->activeSelf());
}

// A current guide is not enough: it may still be waiting for its target, so the served window must
// report itself open as well.
bool TMatchGuideSubSystem::IsShowingGuide() const {
  return _currentConfig && Served().isOpen && Served().isOpen();
}

bool TMatchGuideSubSystem::IsCanSendBI() const { return _currentConfig && !_currentConfig->Bi.empty(); }

// Exceptions are caught here so that a failed report does not keep FinishCurrent from recording
// the guide.
void TMatchGuideSubSystem::SendBI() {
  try {
    GameEventType type{};
    // The step names its event in the upper-case underscore form; a name that parses not is logged and sends nothing.
    if (IsCanSendBI() && QLBI::TryParseGameEventType(_currentConfig->Bi, type)) QLBI::SendGameEvent(type, "", "", "", "");
  } catch (const std::exception& e) {
    DebugUtil::LogError("Guide BI Exception:{0}", e.what());
  }
}

// Reports, records and chains, then closes the window. None as the source skips the target test.
// With no current guide it still lifts the pause and closes.
void TMatchGuideSubSystem::FinishCurrent(GuideTargetType sourceTarget) {
  if (_currentConfig) {
    // A target reporting its own touch ends only a guide that points at it.
    if (sourceTarget != GuideTargetType::None && !_currentConfig->TargetTypes.empty() &&
        static_cast<int32_t>(sourceTarget) != _currentConfig->TargetTypes[0])
      return;
    SendBI();
    // Taken out before SetFinished, which may make a chained guide current; clearing the member
    // afterwards would wipe that new guide.
    auto config = std::move(_currentConfig);
    _currentConfig = nullptr;
    uint64_t opened = openedWindows_;
    SetFinished(*config);
    // A chained guide without targets has opened the window for itself already; closing it now would
    // leave that guide current with nothing on screen.
    if (openedWindows_ != opened) return;
  }
  // Also reached when a chained guide still waits for its target: the window closes and the
  // countdown runs until that guide opens.
  PauseLevelClock(false);
  if (Served().close) Served().close();
}

void TMatchGuideSubSystem::SetFinished(const Guide& config) {
  DebugUtil::Log("TM Guide finish guide id = {0}.", config.GuideId);
  auto* save = GuideSave();
  // Reset before the chain starts, because Trigger stores the next guide's Id in the same field.
  if (save) save->SetGuidingId(-1);
  // The cache and the save are decided apart. A row with IgnoreCache set and SaveFlag unset is
  // recorded in neither, so it can be chosen again.
  if (!config.IgnoreCache) _cacheGuideFinished[config.GuideId] = config.GuideId;
  if (config.SaveFlag && save) {
    AddAbsent(save->GuideFinished(), config.GuideId);
    // A group of "GUIDE_4,GUIDE_5" marks both as finished in the save along with this guide, but
    // does not add them to the memory cache.
    if (!config.SaveGroup.empty())
      for (const auto& id : SplitComma(config.SaveGroup))
        if (!id.empty()) AddAbsent(save->GuideFinished(), id);
  }
  // Comes last: a follower whose PreGuideId names this guide is found only once IsFinished knows
  // about it.
  Trigger(GuideTrigger::GuideEnd, config.GuideId);
}

// Appends to the home flag that the constructor imports: "3" stored and 4 and 5 given become
// "3,4,5". The constructor puts "GUIDE_" before each piece, so the ids belong here without it.
// Duplicates are kept.
void TMatchGuideSubSystem::SaveGuideData(const std::vector<std::string>& addGuides) {
  if (addGuides.empty()) return;
  auto* tarv = TarvSave();
  if (!tarv) return;
  std::string joined;
  for (size_t i = 0; i < addGuides.size(); ++i) joined += (i ? "," : "") + addGuides[i];
  std::string old;
  if (!tarv->SpecialFlag().TryGetValue(kSpecialFlagKey, old))
    tarv->SpecialFlag().Set(kSpecialFlagKey, joined);
  else
    tarv->SpecialFlag().Set(kSpecialFlagKey, old.empty() ? joined : old + "," + joined);
}
