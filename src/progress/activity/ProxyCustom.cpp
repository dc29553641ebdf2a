// Scheduling of the client-defined activities: indexes, pruning of the stored instances, the player's status
// and login days, and the choice of each group's next schedule row.
#include "progress/activity/ProxyCustom.h"

#include <algorithm>

#include "framework/utils/TextFormat.h"
#include "progress/activity/ActivityEvents.h"
#include "progress/activity/Configure.h"
#include "progress/activity/Utils.h"
#include "progress/activity/Model.h"

namespace Activity {

using Quenlow::Config::Activity::ActivityConfigManager;

namespace {
std::optional<int32_t> ReadValidType(const std::string& text) {
  return ParseEnumText(text, {"Default", "Novice", "NonNovice"});
}
std::optional<int32_t> ReadTriggerMode(const std::string& text) {
  return ParseEnumText(text, {"Immediately", "NextDay"});
}
}  // namespace

const char* StatusName(eCustomStatus status) {
  switch (status) {
    case eCustomStatus::Novice: return "Novice";
    case eCustomStatus::NonNovice: return "NonNovice";
    default: return "None";
  }
}

eCustomStatus ProxyCustom::Status() const {
  return data ? static_cast<eCustomStatus>(data->Status()) : eCustomStatus::None;
}

void ProxyCustom::Init() {
  // Starting from an emptied state makes Init repeatable: the old listener is removed and the
  // indexes do not collect rows twice.
  Dispose();
  auto* tables = ActivityConfigManager::Instance();
  if (tables->BaseList().empty()) {
    // Nothing to schedule by: the scheduler stays inert and the server list is never cached.
    Utils::E("activity_base has no row: no client-defined activity is scheduled");
    return;
  }
  baseConfig = tables->BaseList().front();
  // Points into the save. A null data is how the other methods know that the scheduler is off,
  // which is also the case after the early return above.
  data = &Configure::GetData()->Custom();
  groups = tables->GroupList();
  BuildDefineIndex();
  BuildRowIndex();
  // The order matters: the pruning needs both indexes and registers the entities, the status reads
  // those entities, and the row choice needs the login days that UpdateTime has counted.
  PruneStoredItems();
  UpdateStatus();
  UpdateTime();
  UpdateEntity(true);
  stateListener = Framework::EventListener([this](Framework::BaseEvent& evt) { OnActivityStateChanged(evt); });
  Framework::EventDispatcher::Instance()->AddEventListener(kActivityStateChanged, stateListener);
}

void ProxyCustom::Dispose() {
  if (stateListener && Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(kActivityStateChanged, stateListener);
  stateListener = {};
  configDefinesById.clear();
  configsById.clear();
  configByGroup.clear();
  entityByGroup.clear();
  entityById.clear();
  entityByIdOperating.clear();
  groups.clear();
  baseConfig.reset();
  data = nullptr;
}

// The first row of an id wins. Each define is copied into a shared object, so an entity can hold
// it beyond the life of the index.
void ProxyCustom::BuildDefineIndex() {
  for (const auto& row : ActivityConfigManager::Instance()->DefineList()) {
    if (configDefinesById.count(row.Id)) {
      Utils::E("define [" + row.Id + "] repeated");
      continue;
    }
    configDefinesById.emplace(row.Id, std::make_shared<const DefineRow>(row));
  }
}

// The two indexes differ in content: configsById takes the first row of each id, also an
// unavailable one, so stored items still find their row, while configByGroup takes only rows that
// can be scheduled. The first available row of a type fixes its group: after type A in group 1, an
// A row in group 2 is logged and left out of the groups.
void ProxyCustom::BuildRowIndex() {
  std::unordered_map<std::string, int32_t> groupOfType;
  for (const auto& source : ActivityConfigManager::Instance()->EntityList()) {
    auto remembered = groupOfType.find(source.ActivityType);
    // A repeated row whose type is not grouped yet shows its own group.
    int32_t rememberedGroup = remembered != groupOfType.end() ? remembered->second : source.GroupId;
    if (configsById.count(source.Id)) {
      Utils::E(TextFormat::Format("[{0} (group:{1})] repeated id:{2}", source.ActivityType, rememberedGroup,
                                  source.Id));
      continue;
    }
    auto row = std::make_shared<EntityRow>(source);
    configsById.emplace(row->Id, row);
    if (!row->Available) continue;
    if (remembered != groupOfType.end() && remembered->second != row->GroupId) {
      Utils::E(TextFormat::Format("[{0} (group:{1})] cannot being in multiple group (group:{2})", row->ActivityType,
                                  remembered->second, row->GroupId));
      continue;
    }
    groupOfType.emplace(row->ActivityType, row->GroupId);
    configByGroup[row->GroupId].push_back(row);
  }
}

const ProxyCustom::DefineRow* ProxyCustom::FindDefine(const std::string& type) const {
  auto it = configDefinesById.find(type);
  return it == configDefinesById.end() ? nullptr : it->second.get();
}

// Null when the define or the row is missing; RegisterEntity accepts that, so callers pass the
// result straight on. The entity shares the item with the save's list, so its changes are made on
// the saved item.
std::shared_ptr<EntityCustom> ProxyCustom::MakeEntity(const std::shared_ptr<Item>& item) {
  auto define = configDefinesById.find(StoredText(item->ActivityType()));
  auto row = configsById.find(item->Id());
  if (define == configDefinesById.end() || row == configsById.end()) return nullptr;
  return std::make_shared<EntityCustom>(define->second, row->second, item);
}

// Stored items are taken in their saved order, and a type may keep as many of them in a group as
// it has available rows there. With two rows of a type and three stored items, the third is
// removed. The count grows as RegisterEntity adds each kept item.
void ProxyCustom::PruneStoredItems() {
  std::vector<std::shared_ptr<Item>> removed;
  for (const auto& item : data->CustomList().Raw()) {
    const std::string& type = StoredText(item->ActivityType());
    auto row = configsById.find(item->Id());
    if (row == configsById.end()) {
      Utils::E(TextFormat::Format("[{0} (id:{1})] is not exist, it will be removed.", type, item->Id()));
      removed.push_back(item);
      continue;
    }
    if (!FindDefine(type)) {
      Utils::E("define of [activityType:" + type + "] cannot be found, it will be removed.");
      removed.push_back(item);
      continue;
    }
    int32_t group = row->second->GroupId;
    // Both stay 0 when the group has no list yet. An item whose type has no available row left in
    // the group therefore fails the test 0 < 0 and is removed.
    size_t rows = 0, entities = 0;
    if (auto g = configByGroup.find(group); g != configByGroup.end())
      rows = std::count_if(g->second.begin(), g->second.end(), [&](auto& r) { return r->ActivityType == type; });
    if (auto g = entityByGroup.find(group); g != entityByGroup.end())
      entities = std::count_if(g->second.begin(), g->second.end(), [&](auto& e) { return e->ActivityType() == type; });
    if (entities < rows) {
      RegisterEntity(MakeEntity(item));
      continue;
    }
    Utils::E(TextFormat::Format("[{0} (group:{1})] is beyond the max count({2}/{3}), it will be removed.", type, group,
                                entities, rows));
    removed.push_back(item);
  }
  if (!removed.empty())
    data->CustomList().RemoveAll(
        [&](const std::shared_ptr<Item>& item) { return std::find(removed.begin(), removed.end(), item) != removed.end(); });
}

void ProxyCustom::RegisterEntity(const std::shared_ptr<EntityCustom>& entity) {
  if (!entity) return;
  auto row = configsById.find(entity->Id());
  if (row == configsById.end()) {
    Utils::E(TextFormat::Format("config of [entity id:{0}] cannot be found", entity->Id()));
    return;
  }
  // The group list keeps the order of creation, and ChooseNextRow reads its back as the latest
  // run. By user data a later entity replaces an earlier one.
  entityByGroup[row->second->GroupId].push_back(entity);
  entityById[entity->UserData()] = entity;
}

std::shared_ptr<EntityCustom> ProxyCustom::FindEntity(const std::string& userData) const {
  auto it = entityById.find(userData);
  return it == entityById.end() ? nullptr : it->second;
}

// A group without available rows counts as complete, so it cannot hold back the status. Otherwise
// there must be as many entities as rows and each must be closed: three rows with two closed
// entities are not complete.
bool ProxyCustom::IsGroupComplete(const GroupRow& group) {
  auto rows = configByGroup.find(group.Id);
  if (rows == configByGroup.end() || rows->second.empty()) return true;
  auto entities = entityByGroup.find(group.Id);
  if (entities == entityByGroup.end() || entities->second.size() < rows->second.size()) return false;
  for (const auto& entity : entities->second)
    if (entity->CurrentState() != ActivityState::Closed) return false;
  return true;
}

// The status moves from None to Novice or NonNovice and from Novice to NonNovice; there is no way
// back from NonNovice. True means the stored value changed.
bool ProxyCustom::UpdateStatus() {
  if (!data) return false;
  eCustomStatus old = Status();
  eCustomStatus now = old;
  if (old == eCustomStatus::None) {
    // Strictly above the limit: with LevelNovice at 10, level 10 starts as Novice and level 11 as
    // NonNovice.
    now = Configure::GetCurLevelId() > baseConfig->LevelNovice ? eCustomStatus::NonNovice : eCustomStatus::Novice;
  } else if (old == eCustomStatus::Novice) {
    bool complete = true;
    for (const auto& group : groups) {
      auto validType = ReadValidType(group.ValidType);
      if (!validType || *validType != static_cast<int32_t>(eCustomValidType::Novice) || group.NoviceDepend == 0)
        continue;
      if (!IsGroupComplete(group)) complete = false;
    }
    if (complete) now = eCustomStatus::NonNovice;
  }
  if (now == old) return false;
  data->SetStatus(static_cast<int32_t>(now));
  Utils::L(std::string("state changed: statusOld(") + StatusName(old) + "), statusNew(" + StatusName(now) + ")");
  return true;
}

// Counts days with a login, not days passed: going from day 100 to day 103 adds 1. A clock that
// went back also ends at the day test and changes nothing.
bool ProxyCustom::UpdateTime() {
  if (!data) return false;
  uint64_t now = Utils::GetServerTime();
  if (Utils::GetDayByMillisecond(data->LastLoginTime()) >= Utils::GetDayByMillisecond(now)) return false;
  data->SetLoginTime(data->LoginTime() + 1);
  data->SetLastLoginTime(now);
  Utils::L(TextFormat::Format("data changed: LoginTime({0})", data->LoginTime()));
  return true;
}

std::shared_ptr<ProxyCustom::EntityRow> ProxyCustom::ChooseNextRow(const GroupRow& group) {
  const auto& rows = configByGroup[group.Id];
  auto entities = entityByGroup.find(group.Id);
  if (entities == entityByGroup.end() || entities->second.empty())
    return isValid(&group.ValidType) ? rows.front() : nullptr;
  const auto& list = entities->second;
  const auto& last = list.back();
  ActivityState lastState = last->CurrentState();
  if (lastState != ActivityState::Closed && last->StartNextActivityState() != lastState) return nullptr;
  size_t n = list.size(), m = rows.size();
  if (n >= m) return nullptr;
  auto entitiesOf = [&](const std::string& type) {
    return std::count_if(list.begin(), list.end(), [&](const auto& e) { return e->ActivityType() == type; });
  };
  auto rowsOf = [&](const std::string& type) {
    return std::count_if(rows.begin(), rows.end(), [&](const auto& r) { return r->ActivityType == type; });
  };
  for (size_t i = 0; i < m; ++i) {
    // The search starts after the rows already used and wraps around: with one entity and three
    // rows it tries 1, 2, 0. A type that already has as many entities as rows is passed over.
    const auto& row = rows[(n + i) % m];
    if (entitiesOf(row->ActivityType) >= rowsOf(row->ActivityType)) continue;
    auto mode = ReadTriggerMode(row->TriggerMode);
    if (!mode) continue;
    if (*mode == static_cast<int32_t>(eCustomTriggerMode::Immediately)) return row;
    uint64_t since = lastState == ActivityState::Closed ? last->RewardEndTime() : last->FinishTime();
    // A TriggerParam below 2 counts as one day. If the last run ended on day 100 and TriggerParam
    // is 3, the row is given from day 103 on.
    uint64_t wait = row->TriggerParam < 2 ? 1 : static_cast<uint64_t>(row->TriggerParam);
    uint64_t today = Utils::GetDayByMillisecond(Utils::GetServerTime());
    // The first usable row decides: while its day has not come, later rows are not tried.
    return today >= Utils::GetDayByMillisecond(since) + wait ? row : nullptr;
  }
  return nullptr;
}

void ProxyCustom::UpdateEntity(bool init) {
  if (!data) return;
  bool created = false;
  for (const auto& group : groups) {
    auto rows = configByGroup.find(group.Id);
    if (rows == configByGroup.end() || rows->second.empty() || data->LoginTime() < group.UnlockDays) continue;
    auto row = ChooseNextRow(group);
    if (!row) continue;
    if (!FindDefine(row->ActivityType)) {
      Utils::E("define of [activityType:" + row->ActivityType + "] cannot be found.");
      continue;
    }
    std::string userData = std::to_string(row->Id);
    if (!CheckActivityIsMain(row->ActivityType, ActivityMode::CustomMode, userData, Utils::GetServerTime())) continue;
    auto item = std::make_shared<Item>();
    item->SetId(row->Id);
    item->SetActivityType(row->ActivityType);
    item->SetUserData(userData);
    data->CustomList().Add(item);
    RegisterEntity(MakeEntity(item));
    Utils::L(TextFormat::Format("create new entity: type({0}), group({1}), id({2})", row->ActivityType, group.Id,
                                row->Id));
    created = true;
  }
  // During Init no request is sent, as Model::Init sends one itself afterwards. Otherwise the
  // request may call GetActivityCustom and so this method again; that ends because each round
  // needs a new entity and a group takes no more entities than it has rows.
  if (created && !init) Model::Instance()->RequestActivityInfosFromServer();
}

void ProxyCustom::Update() {
  if (!data) return;
  for (auto& [userData, entity] : entityById) entity->RefreshState();
  if (UpdateTime()) UpdateEntity(false);
}

void ProxyCustom::OnActivityStateChanged(Framework::BaseEvent& evt) {
  auto* changed = dynamic_cast<ActivityStateChangedEvent*>(&evt);
  if (!changed || !data) return;
  ActivityState current = changed->Data<2>();
  if (current != ActivityState::Closed && current != changed->Data<3>()) return;
  UpdateStatus();
  UpdateEntity(false);
}

std::shared_ptr<ActivityEntityBase> ProxyCustom::CreateEntity(ActivityMode mode, const std::string& activityType,
                                                              const std::string& activityId,
                                                              const std::string& userData) {
  const DefineRow* define = FindDefine(activityType);
  if (!define) {
    Utils::E("define of [activityType:" + activityType + "] cannot be found");
    return nullptr;
  }
  // A client-defined entity is only looked up here, since it is built on a stored item that this
  // call does not have.
  if (mode == ActivityMode::CustomMode) {
    auto entity = FindEntity(userData);
    if (!entity) Utils::E("[userData:" + userData + "], custom entity cannot be found when initial custom activity");
    return entity;
  }
  // One entity is kept per activity id, so later calls return the same object. The open conditions
  // are copied from the define once, when it is made.
  auto& slot = entityByIdOperating[activityId];
  if (!slot) {
    slot = std::make_shared<OperatingActivityEntity>();
    slot->SetOpenType(define->OpenType);
    slot->SetOpenTypeParam(define->OpenTypeParam);
  }
  return slot;
}

std::unordered_map<std::string, std::string> ProxyCustom::GetActivityCustom() {
  // Runs before the walk below, because it may add entities to the groups being walked.
  UpdateEntity(false);
  std::unordered_map<std::string, std::string> map;
  std::string report;
  for (auto& [group, entities] : entityByGroup)
    for (const auto& entity : entities) {
      const std::string& type = entity->ActivityType();
      if (map.count(type)) {
        Utils::E("custom(" + type + ") repeated.");
        continue;
      }
      // Closed entities are skipped without taking the type's place, so a newer open run of the
      // same type is still reported.
      if (entity->CurrentState() == ActivityState::Closed) continue;
      map.emplace(type, entity->UserData());
      report += "Type:" + type + ", UserData:" + entity->UserData() + "\n";
    }
  Utils::L("GetActivityCustom:\n" + report);
  return map;
}

// Raises the stored items of a type to groupId in number, which is used here as a count. With one
// item of id 101, groupId 3, endTime 0 and rows for the next ids, item 101 is ended at start, 102
// is added as ended and 103 is added open.
bool ProxyCustom::SyncActivityCustom(int32_t groupId, const std::string& activityType, const std::string& activityId,
                                     int64_t startTime, int64_t endTime) {
  if (!data) return false;
  std::vector<std::shared_ptr<Item>> items;
  for (const auto& item : data->CustomList().Raw())
    if (StoredText(item->ActivityType()) == activityType) items.push_back(item);
  if (items.empty()) return false;
  // Sorted by id, so after the existing items lastId is the highest one and new ids go on from
  // there.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
  int32_t count = static_cast<int32_t>(items.size());
  if (count == groupId) return false;
  if (count > groupId) {
    Utils::E(TextFormat::Format("数据不一致:groupId:{0}|{1} activityType:{2}", groupId, count, activityType));
    return false;
  }
  uint64_t start = startTime > 0 ? static_cast<uint64_t>(startTime) : 0;
  int32_t lastId = 0;
  for (int32_t i = 0; i < groupId; ++i) {
    if (i < count) {
      auto& item = items[static_cast<size_t>(i)];
      lastId = item->Id();
      if (item->StartTime() == 0) item->SetStartTime(start);
      if (!item->ManualEnd()) {
        item->SetManualEnd(true);
        item->SetManualEndTime(start);
      }
      continue;
    }
    lastId += 1;
    auto row = configsById.find(lastId);
    // An id without a row or a define is passed over but still uses up one of the turns.
    if (row == configsById.end() || !FindDefine(row->second->ActivityType)) continue;
    auto item = std::make_shared<Item>();
    item->SetId(lastId);
    item->SetActivityType(row->second->ActivityType);
    item->SetActivityId(activityId);
    item->SetStartTime(start);
    item->SetUserData(std::to_string(lastId));
    if (i != groupId - 1) {
      item->SetManualEnd(true);
      item->SetManualEndTime(start);
    }
    if (endTime > 0) {
      item->SetManualEndTime(static_cast<uint64_t>(endTime));
      item->SetManualEnd(true);
    }
    data->CustomList().Add(item);
    RegisterEntity(MakeEntity(item));
  }
  UpdateEntity(false);
  return true;
}

}  // namespace Activity
