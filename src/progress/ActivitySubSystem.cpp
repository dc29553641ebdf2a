// Hook points of the seasonal events and their per-frame update.
#include "progress/ActivitySubSystem.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "monetisation/AdDataConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "progress/activity/ActivityDataManager.h"
#include "progress/activity/ActivityEvents.h"
#include "progress/activity/Configure.h"
#include "storage/records/StorageActivity.h"
#include "config/tables/LocalDateText.h"
#include "config/tables/TableColumns.h"

namespace {
// Gives log lines a readable type: ActivityTypeName returns null for a type without a name, and
// the number is printed instead.
std::string TypeName(ActivityType type) {
  const char* name = ActivityTypeName(type);
  return name ? name : std::to_string(static_cast<int32_t>(type));
}
// A static empty list, so that W() can return a reference even when it has no running events to
// show.
const std::vector<std::shared_ptr<Quenlow::Activity>> kNone;
}  // namespace

// Hands out the live list, not a copy, so a hook called from a loop over W() must not add or
// remove running events: that would invalidate the loop's iterators. Before Init the list reads as
// empty.
const std::vector<std::shared_ptr<Quenlow::Activity>>& ActivitySubSystem::W() const {
  return m_Inited ? m_WorkingActivties : kNone;
}

// Returns a fresh list by value, unlike W(). A hook that finishes its event in the middle of a
// loop over O() leaves that loop's list unchanged, and the shared pointers keep the events alive
// until the loop ends.
std::vector<std::shared_ptr<Quenlow::Activity>> ActivitySubSystem::O() const {
  return HasActivity() ? GetOpeningActivities() : std::vector<std::shared_ptr<Quenlow::Activity>>{};
}

std::vector<std::shared_ptr<Quenlow::Activity>> ActivitySubSystem::GetOpeningActivities() const {
  std::vector<std::shared_ptr<Quenlow::Activity>> out;
  for (const auto& a : m_WorkingActivties)
    if (!a->IsFinished()) out.push_back(a);
  return out;
}

// Before Init or with no running events the answer is a silent null. The error is logged only when
// events are running and none has the wanted type.
std::shared_ptr<Quenlow::Activity> ActivitySubSystem::GetActivity(ActivityType at) const {
  if (!m_Inited || m_WorkingActivties.empty()) return nullptr;
  for (const auto& a : m_WorkingActivties)
    if (a->Type == at) return a;
  CommonUtils::LogError(TextFormat::Format("Can't find working activity {0}", TypeName(at)), false);
  return nullptr;
}

// Passes ret on unchanged to the running events. An event that has finished still receives it
// until the next Update drops it from the list.
void ActivitySubSystem::LevelPassed(int32_t ret) {
  for (const auto& a : W()) a->NormalLevelPassed(ret);
}

void ActivitySubSystem::Update(float deltatime) {
  if (!m_Inited || m_WorkingActivties.empty()) return;
  m_Finished.clear();
  for (const auto& a : m_WorkingActivties) {
    // The finished flag is read after the event's own update, so an event that ends itself there
    // leaves the list in the same frame.
    a->Update(deltatime);
    if (a->IsFinished()) m_Finished.push_back(a);
  }
  // Removal waits until the loop above is done, because erasing inside it would invalidate its
  // iterators. m_Finished holds its own pointers, so f stays valid while the running list shrinks,
  // and clearing it afterwards releases them.
  for (const auto& f : m_Finished) std::erase(m_WorkingActivties, f);
  m_Finished.clear();
}

namespace {

int64_t Ms(const engine::WallClock::DateTime& d) {
  return engine::WallClock::FromDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond);
}

// The current time moved to the local clock, because the configured and stored dates it is
// compared with are local dates too.
int64_t LocalNowMs() { return engine::WallClock::UtcToLocalMs(engine::WallClock::NowUtcMs()); }

}  // namespace

std::map<int32_t, ActivityControlDataJson> ActivitySubSystem::ConfiguredOpenings() {
  return Quenlow::AdDataConfigManager::Instance()->GetOpeningActivities(
      LocalNowMs(), InGameLevelSubSystem::Instance()->GetPassedLevelCount());
}

void ActivitySubSystem::Init() {
  m_Inited = true;
  // A failed match-3 level counts for the activities as a level played and not passed.
  auto* bus = Framework::EventDispatcher::Instance();
  // On a repeated Init the earlier listener has to go before its handle is overwritten; otherwise
  // both would stay registered and one failed level would be counted twice.
  if (m_LevelFailed) bus->RemoveEventListener(InGameLevelSubSystem::EventLevelFailed, m_LevelFailed);
  m_LevelFailed = Framework::EventListener([](Framework::BaseEvent&) {
    // The sub-system is looked up when the event arrives instead of being captured, so the
    // listener holds no pointer that could outlive it. The false reaches the events as a ret of 0.
    if (auto* activities = ActivitySubSystem::Instance(); activities->IsInited()) activities->LevelPassed(false);
  });
  bus->AddEventListener(InGameLevelSubSystem::EventLevelFailed, m_LevelFailed);
  // Starts again from the configuration alone; the loop below then corrects it with the player's
  // stored dates. Without save data the configured openings stand as they are.
  m_OpeningActivities = ConfiguredOpenings();
  const int64_t now = LocalNowMs();
  if (auto* data = Activity::Configure::GetData()) {
    for (const auto& [type, entry] : data->ActivityOpenStates()) {
      if (!entry) continue;
      int64_t end = 0;
      try {
        end = Ms(Quenlow::Config::ParseLocalDate(entry->EndDate().value_or(""), "end_date"));
      } catch (const std::exception& e) {
        // One unreadable end date costs only its own entry: a configured opening of that type
        // stays, an unconfigured one is not added, and the loop goes on.
        CommonUtils::LogError(e.what(), false);
        continue;
      }
      // The stored end date overrules the configuration in both directions. With now at day 12, a
      // configured type stored as ending on day 10 is dropped, and an unconfigured type stored
      // until day 15 is added. An end equal to now changes nothing.
      if (m_OpeningActivities.count(type)) {
        // The player's own period has ended.
        if (end < now) m_OpeningActivities.erase(type);
      } else if (end > now) {
        // Closed by the configuration, still open for this player until the stored end date.
        ActivityControlDataJson row;
        row.activity = type;
        row.open_time = entry->OpenDate().value_or("");
        row.end_time = entry->EndDate().value_or("");
        if (!row.Parse()) continue;
        // Only the type and the two dates come from the save record. The row is completed before
        // it is stored, because the group list below reads its res_name.
        Quenlow::AdDataConfigManager::Instance()->FillActivityData(row);
        m_OpeningActivities[type] = row;
      }
    }
  }
  // The shared configuration group is requested even with no open event, so the updater is asked
  // in either case. Two openings make three groups; a res_name of "spring" adds the normalised
  // form of "activity/spring".
  std::vector<std::string> groups = {"activityconfig"};
  for (const auto& [type, row] : m_OpeningActivities) groups.push_back(QuenlowSDK::Asset::ResourcesManager::NormalisePath("activity/" + row.res_name));
  // The answer may come after this sub-system is gone, so the callback holds a weak pointer and
  // does nothing when it no longer locks.
  std::weak_ptr<Framework::SubSystem> self = weak_from_this();
  ResourceUpdateSubSystem::Instance()->UpdateActivityRes(groups, [self](bool suc) {
    if (auto alive = self.lock()) static_cast<ActivitySubSystem*>(alive.get())->OnActivityResUpdateOver(suc);
  });
}

void ActivitySubSystem::OnActivityResUpdateOver(bool suc) {
  if (!suc) {
    CommonUtils::LogError("ActivityResUpdate Failed", false);
    // State 2 also counts as over in IsUpdateOver, so code waiting on that does not hang after a
    // failure. No design data are loaded and no open event is sent.
    m_UpdatedState = 2;
    return;
  }
  // Set before the open event is dispatched, so its listeners already find IsUpdateOver true. The
  // design data are loaded before the rows are handed to CreateActivity.
  m_UpdatedState = 1;
  CommonUtils::Log("OnActivityResUpdateOver Suc!!!", ColorOfLog::magenta);
  ActivityDataManager::Instance()->InitConfigs();
  for (const auto& [type, row] : m_OpeningActivities) CreateActivity(row);
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<ActivityOpenEvent>());
}

void ActivitySubSystem::CreateActivity(const ActivityControlDataJson& row) {
  CommonUtils::LogError(TextFormat::Format("Unkown activity type {0}", TypeName(row.ActivityType)), false);
  CommonUtils::LogError(TextFormat::Format("Activity {0} create failed!!!", TypeName(row.ActivityType)), false);
}

std::string ActivitySubSystem::ChangeTileGameMusic(const std::string& old) {
  for (const auto& a : W()) {
    std::string music;
    // Only a true answer makes the out value count. The base hook copies old into it and returns
    // false, which moves on to the next event.
    if (a->ChangeTileGameMusic(old, music)) return music;
  }
  return old;
}

bool ActivitySubSystem::PopActivityGameSuc() {
  for (const auto& a : W())
    if (a->PopActivityGameSuc()) return true;
  return false;
}

bool ActivitySubSystem::PopAtReturnHome() {
  for (const auto& a : W())
    if (a->PopAtReturnHome()) return true;
  return false;
}

// Returns the event itself, not a flag, so the caller can go on to ask that same event for its
// dialog; null means the normal dialog.
std::shared_ptr<Quenlow::Activity> ActivitySubSystem::IsActivityChangeInGameReviveDialog() {
  for (const auto& a : W())
    if (a->ChangeInGameReviveDialog()) return a;
  return nullptr;
}

std::string ActivitySubSystem::ChangeInGameBoardAppearence() {
  for (const auto& a : W())
    if (auto s = a->ChangeInGameBoardAppearence(); !s.empty()) return s;
  return {};
}

// Shows at most one pop-up a call: the first running event whose interval has passed since its
// last showing. Later events wait for another call.
bool ActivitySubSystem::PopUpActivity() {
  for (const auto& a : W()) {
    // Widened before multiplying, since an interval above 2,147,483 seconds would overflow 32 bits
    // in milliseconds. The base answer of -1 becomes -1000 and is skipped below, as is 0.
    const int64_t interval = static_cast<int64_t>(a->GetPopUpIntervalInSecond()) * 1000;
    if (interval < 1) continue;
    auto* data = Activity::Configure::GetData();
    int64_t last = 0;
    if (data) data->ActivityLastShowTime().TryGetValue(static_cast<int32_t>(a->Type), last);
    const int64_t now = engine::WallClock::UtcToLocalMs(engine::WallClock::NowUtcMs());
    // An interval of 3600 s with a last showing at 10,000,000 is due from 13,600,000. A type
    // without a stored time counts from 0. Both times are local milliseconds, so they must be
    // written and read on the same clock.
    if (now >= last + interval) {
      a->PopUp();
      if (data) data->ActivityLastShowTime().Set(static_cast<int32_t>(a->Type), now);
      return true;
    }
  }
  return false;
}

// Goes through TryGuide, which starts the guide id an event has set for itself; ActivityDoGuide
// below asks the event's own overridable hook instead.
bool ActivitySubSystem::ActivityGuide() {
  for (const auto& a : W())
    if (a->TryGuide()) return true;
  return false;
}

bool ActivitySubSystem::ShouldPlayActivityLevel() {
  for (const auto& a : O())
    if (a->Change2ActivityLevel()) return true;
  return false;
}

void ActivitySubSystem::TipPlayActivityLevel(engine::GameObject* go) {
  // The hook's true means that the event has shown its tip, which ends the pass so that two events
  // do not both use go.
  for (const auto& a : O())
    if (a->ShowEnterLevelTip(go)) return;
}

void ActivitySubSystem::UpdateRoomBubble(const std::map<int32_t, std::shared_ptr<TableRoom_Node>>& exist) {
  for (const auto& a : O())
    if (a->UpdateRoomBubble(exist)) return;
}

bool ActivitySubSystem::TryActivityBubbleClick(const TableRoom_Node& node) {
  for (const auto& a : O())
    if (a->TryActivityBubbleClick(node)) return true;
  return false;
}

std::vector<ResData> ActivitySubSystem::AddDailyBonus(engine::Transform* act_root) {
  for (const auto& a : O()) {
    auto list = a->AddDailyBonus(act_root);
    // No list and an empty list both mean no bonus, and the next event is asked. The root is
    // switched on only once there are rewards to show; a null root still lets the rewards be
    // returned.
    if (list && !list->empty()) {
      if (act_root && act_root->gameObject()) act_root->gameObject()->SetActive(true);
      return *list;
    }
  }
  return {};
}

// ca is only handed on and never run here, so after a false answer the caller still has to
// continue by itself.
bool ActivitySubSystem::GameRewardExtra(const std::function<void()>& ca) {
  for (const auto& a : O())
    if (a->GameRewardExtra(ca)) return true;
  return false;
}

bool ActivitySubSystem::ActivityDoGuide() {
  for (const auto& a : O())
    if (a->ActivityDoGuide()) return true;
  return false;
}

void ActivitySubSystem::DecoDailyBonus(engine::Transform* act_root) {
  for (const auto& a : O())
    if (a->DecoDailyBonus(act_root)) return;
}

bool ActivitySubSystem::IsRoomInActivity(int32_t room_id) {
  for (const auto& a : O())
    if (a->IsRoomInActivity(room_id)) return true;
  return false;
}

void ActivitySubSystem::ActivityRoomEnter(int32_t room_id) {
  for (const auto& a : O())
    if (a->ActivityRoomEnter(room_id)) return;
}

bool ActivitySubSystem::UseLeftCornerExitHome() {
  for (const auto& a : O())
    if (a->UseLeftCornerExitHome()) return true;
  return false;
}

std::string ActivitySubSystem::ChangeReviveADPlacement() {
  for (const auto& a : O())
    if (auto s = a->ChangeReviveADPlacement(); !s.empty()) return s;
  return {};
}

bool ActivitySubSystem::UseMainLevel() {
  for (const auto& a : O())
    if (a->UseMainLevel()) return true;
  return false;
}

bool ActivitySubSystem::ChangeCurrencyShow(int32_t& tt) {
  tt = 0;
  for (const auto& a : O()) {
    // Each event writes to its own local value, so one that sets a number and then returns false
    // does not leak it into tt, which stays 0.
    int32_t shown = 0;
    if (a->ChangeCurrencyShow(shown)) {
      tt = shown;
      return true;
    }
  }
  return false;
}

void ActivitySubSystem::ExitActivityRoom() {
  for (const auto& a : O())
    if (a->ExitActivityRoom()) return;
}

bool ActivitySubSystem::PopAfterGameSuc(const std::function<void()>& after_cb) {
  for (const auto& a : O())
    if (a->PopAfterGameSuc(after_cb)) return true;
  return false;
}

bool ActivitySubSystem::PopBeforeRetry(const std::function<void()>& after_cb) {
  for (const auto& a : O())
    if (a->PopBeforeRetry(after_cb)) return true;
  return false;
}

std::string ActivitySubSystem::ChangeDecoBubbleIcon(int32_t node_id, const std::string& icon_name) {
  for (const auto& a : O()) {
    std::string changed;
    // As with the music, the changed name counts only with a true answer; otherwise the caller
    // gets its own icon back.
    if (a->ChangeDecoBubbleIcon(node_id, icon_name, changed)) return changed;
  }
  return icon_name;
}
