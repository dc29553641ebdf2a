// The registry of the entrances in the columns of the triple-match main screen.
#include "progress/entrances/ControlCenterModel.h"

#include <algorithm>
#include <any>
#include <memory>

#include "framework/core/Events.h"
#include "sdk/util/DebugUtil.h"

using QuenlowSDK::DebugUtil;

// Files registered entities by area, type and uid, and builds from them the sorted list of each
// area. Init loads the configuration rows and subscribes to two events; registering needs those
// rows, so Init comes first. Registrations, events and new area views all lead to UpdateEntrance,
// which stores the list and then announces the area. Registrations hold their entities weakly,
// while the built lists share ownership. Release undoes Init and also runs on destruction.
ControlCenterModel::~ControlCenterModel() { Release(); }

void ControlCenterModel::Init() {
  // A second call would subscribe both listeners again.
  if (isInit) return;
  InitEntrance();
  updateListener = Framework::EventListener([this](Framework::BaseEvent& e) { OnUpdateEntrances(e); });
  activityListener = Framework::EventListener([this](Framework::BaseEvent& e) { OnEntrancesUpdate(e); });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(UpdateEntrancesEvent, updateListener);
  bus->AddEventListener(Framework::ActivityUpdateEvent::Type, activityListener);
  isInit = true;
}

void ControlCenterModel::Release() {
  if (!isInit) return;
  isInit = false;
  // The dispatcher may already be gone at shutdown, so it is asked for only while it exists.
  if (Framework::EventDispatcher::HasInstance()) {
    auto* bus = Framework::EventDispatcher::Instance();
    bus->RemoveEventListener(UpdateEntrancesEvent, updateListener);
    bus->RemoveEventListener(Framework::ActivityUpdateEvent::Type, activityListener);
  }
  ReleaseData();
}

// `uid` is not reset, so entities registered after a later Init get numbers not used before.
void ControlCenterModel::ReleaseData() {
  entranceConfig.clear();
  entranceAreaByArea.clear();
  entranceEntityByArea.clear();
  entranceProxyByArea.clear();
}

void ControlCenterModel::InitEntrance() {
  // Rows are copied into shared pointers, so an entity's `cfg` outlives the clearing of this map.
  // Of two rows with the same Id the later one wins.
  for (const MainUIEntrance& row : Quenlow::Config::ControlCenter::ControlCenterConfigManager::Instance()->MainUIEntranceList())
    entranceConfig[row.Id] = std::make_shared<const MainUIEntrance>(row);
}

std::shared_ptr<const MainUIEntrance> ControlCenterModel::GetEntranceConfig(const std::string& t) const {
  auto it = entranceConfig.find(t);
  return it == entranceConfig.end() ? nullptr : it->second;
}

// Compares addresses rather than uids, because an entity gets its uid from this registry only on
// registration. An expired entry locks to null and matches nothing.
bool ControlCenterModel::IsRegistered(const EntranceEntity& entity) const {
  for (const auto& [area, proxies] : entranceProxyByArea) {
    auto p = proxies.find(entity.t);
    if (p == proxies.end()) continue;
    for (const auto& [id, weak] : p->second->Entities())
      if (weak.lock().get() == &entity) return true;
  }
  return false;
}

void ControlCenterModel::RegisterEntrance(const std::shared_ptr<EntranceEntity>& entity) {
  if (!entity) return;
  auto cfg = GetEntranceConfig(entity->t);
  if (!cfg) {
    DebugUtil::LogError("the config of entrance(" + entity->t + ") cannot be found when register");
    return;
  }
  if (IsRegistered(*entity)) {
    DebugUtil::LogWarning("the entrance({0}) uid({1}) is registered already", entity->t, entity->uid);
    return;
  }
  // One uid for all the entity's areas, so that logging out finds it in each of them.
  entity->uid = ++uid;
  // Set before the loop, because UpdateEntrance takes the sort key from `cfg` and would use 0
  // without it.
  entity->cfg = cfg;
  for (const std::string& area : cfg->Area) {
    ProxyMap& proxies = entranceProxyByArea[area];
    auto p = proxies.find(entity->t);
    if (p == proxies.end()) p = proxies.emplace(entity->t, std::make_shared<EntranceProxy>(entity->t)).first;
    auto& entities = p->second->Entities();
    if (entities.count(entity->uid)) continue;  // the row names this area twice
    entities.emplace(entity->uid, entity);
    UpdateEntrance(area);
  }
}

void ControlCenterModel::LogoutEntrance(const std::shared_ptr<EntranceEntity>& entity) {
  if (!entity) return;
  auto cfg = GetEntranceConfig(entity->t);
  if (!cfg) {
    DebugUtil::LogError("the config of entrance(" + entity->t + ") cannot be found when unregister");
    return;
  }
  // Each area is tried, so that a miss in one leaves no trace of the entity in the others.
  for (const std::string& area : cfg->Area) {
    auto a = entranceProxyByArea.find(area);
    if (a == entranceProxyByArea.end()) {
      DebugUtil::LogError("the proxy(" + entity->t + ") cannot be found when unregister");
      continue;
    }
    // tsl::ordered_map gives only const access through `->second`; `value()` is the way to change
    // the inner map.
    auto p = a.value().find(entity->t);
    if (p == a.value().end()) {
      DebugUtil::LogError("the proxy({0}) cannot be found in type({1}) when unregister", area, entity->t);
      continue;
    }
    auto& entities = p->second->Entities();
    auto e = entities.find(entity->uid);
    // Comparing the pointer as well as the uid keeps an entity from removing an entry that belongs
    // to another.
    if (e == entities.end() || e->second.lock() != entity) {
      DebugUtil::LogError("the proxy({0}) cannot be found in uid entity({1}) when unregister", entity->t, entity->uid);
      continue;
    }
    entities.erase(e);
    // The type's proxy goes with its last entity, but the area's key stays, so the next rebuild
    // still runs and stores a list without it.
    if (entities.empty()) a.value().erase(p);
  }
}

void ControlCenterModel::SetAreaView(const std::string& area, engine::Component* view) {
  entranceAreaByArea[area] = engine::Ref<engine::Component>(view);
}

// Views are stored as engine components, so the cast finds their EntranceAreaView side; a
// component without one gives null.
EntranceAreaView* ControlCenterModel::GetEntranceAreaByArea(const std::string& area) const {
  if (area.empty()) return nullptr;
  auto it = entranceAreaByArea.find(area);
  if (it == entranceAreaByArea.end() || !it->second) return nullptr;
  return dynamic_cast<EntranceAreaView*>(it->second.get());
}

ControlCenterModel::ProxyMap ControlCenterModel::GetEntranceProxyByArea(const std::string& area) const {
  auto it = entranceProxyByArea.find(area);
  return it == entranceProxyByArea.end() ? ProxyMap{} : it->second;
}

// An area that never had a registration gets neither a list nor an event.
void ControlCenterModel::UpdateEntrance(const std::string& area) {
  auto a = entranceProxyByArea.find(area);
  if (a == entranceProxyByArea.end()) return;
  EntityList list;
  // Copied: a factory may change the registrations.
  const ProxyMap proxies = a->second;
  for (const auto& [type, proxy] : proxies) {
    EntityList part = proxy->GetOrCreate(area);
    list.insert(list.end(), part.begin(), part.end());
  }
  // A red entity sorts by Order2: with Order1 10 and Order2 90 it moves ahead of a plain one at
  // 50. The key is taken anew here, so a change of `IsRed` shows in the order only after a
  // rebuild.
  for (auto& e : list) e->internalOrder = e->IsRed && e->cfg ? e->cfg->Order2 : (e->cfg ? e->cfg->Order1 : 0);
  // Highest key first; equal keys keep the order they were built in.
  std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x->internalOrder > y->internalOrder; });
  // Stored before the event goes out, so a listener calling GetEntrances reads the new list.
  entranceEntityByArea[area] = std::move(list);
  Framework::CommonEvent1<std::vector<std::string>>::DispatchEvent(EntranceUpdateEvent, std::vector<std::string>{area});
}

// `updateAreas` holds entrance types, which their rows translate into areas. Unknown types are
// skipped, and if all are unknown nothing is rebuilt. Two types sharing an area rebuild it once.
void ControlCenterModel::UpdateEntrances(const std::vector<std::string>& updateAreas) {
  std::vector<std::string> areas;
  auto add = [&](const std::string& area) {
    if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
  };
  if (!updateAreas.empty()) {
    for (const std::string& type : updateAreas)
      if (auto cfg = GetEntranceConfig(type))
        for (const std::string& area : cfg->Area) add(area);
  } else {
    for (const auto& [area, proxies] : entranceProxyByArea) add(area);
  }
  // Runs over the collected names, not the registry, because a factory called during a rebuild may
  // change the registrations.
  for (const std::string& area : areas) UpdateEntrance(area);
}

ControlCenterModel::EntityList ControlCenterModel::GetEntrances(const std::string& area) {
  // The first request for an area builds its list; later ones return the stored list until
  // something rebuilds it.
  if (!entranceEntityByArea.count(area)) UpdateEntrance(area);
  auto it = entranceEntityByArea.find(area);
  return it == entranceEntityByArea.end() ? EntityList{} : it->second;
}

std::shared_ptr<EntranceEntity> ControlCenterModel::GetEntrance(const std::string& entranceType) const {
  // Areas with a view come first, so an entity listed there is preferred to one of the same type
  // elsewhere. Only lists already built are searched.
  for (const auto& [area, view] : entranceAreaByArea) {
    auto it = entranceEntityByArea.find(area);
    if (it == entranceEntityByArea.end()) continue;
    for (const auto& e : it->second)
      if (e && e->t == entranceType) return e;
  }
  for (const auto& [area, list] : entranceEntityByArea)
    for (const auto& e : list)
      if (e && e->t == entranceType) return e;
  return nullptr;
}

void ControlCenterModel::ScrollTo(const std::string& entityType, float timer, std::function<void()> action) {
  // An entrance shown in several areas scrolls in each, but the caller hears of it once.
  auto callOnce = OnceAction(std::move(action));
  // Views are gathered before the first one scrolls, so a callback that changes the area map
  // cannot disturb the loop.
  std::vector<EntranceAreaView*> views;
  for (const auto& [area, ref] : entranceAreaByArea)
    if (auto* view = GetEntranceAreaByArea(area)) views.push_back(view);
  for (EntranceAreaView* view : views) view->ScrollTo(entityType, timer, callOnce);
}

// An empty list or "All" alone admits the main screen; a longer list must name "Main".
bool ControlCenterModel::ContainMapMode(const std::vector<std::string>& mapModes) {
  if (mapModes.empty()) return true;
  if (mapModes.size() == 1 && mapModes[0] == "All") return true;
  return std::find(mapModes.begin(), mapModes.end(), "Main") != mapModes.end();
}

void ControlCenterModel::OnUpdateEntrances(Framework::BaseEvent& obj) {
  std::string type;
  bool carries = false;
  if (!obj.datas.empty()) {
    carries = true;
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, so both
    // kinds of text can be tried. A null C string becomes empty text, as std::string cannot be
    // built from null.
    const std::any& first = obj.datas.front();
    if (const auto* s = std::any_cast<std::string>(&first)) type = *s;
    else if (const auto* c = std::any_cast<const char*>(&first)) type = *c ? *c : "";
  } else if (auto* one = dynamic_cast<Framework::CommonEvent1<std::string>*>(&obj)) {
    carries = true;
    type = one->Data;
  }
  // An event with a payload rebuilds only the areas of the type it names; a bare one rebuilds
  // every area in the registry.
  if (carries)
    UpdateEntrances(std::vector<std::string>{type});
  else
    UpdateEntrances();
}

void ControlCenterModel::OnEntrancesUpdate(Framework::BaseEvent&) { UpdateEntrances(); }
