// The registry of the entrances in the columns of the triple-match main screen: features register entities,
// the registry builds or hides their views on each rebuild of an area, keeps each area's list sorted and
// tells the area views to re-order their children.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Manager.h"
#include "progress/entrances/EntranceAreaView.h"
#include "progress/entrances/EntranceEntity.h"

class ControlCenterModel : public Framework::Singleton<ControlCenterModel> {
 public:
  static constexpr const char* UpdateEntrancesEvent = "UpdateEntrances";
  static constexpr const char* EntranceUpdateEvent = "OnEntranceUpdate";

  using ProxyMap = tsl::ordered_map<std::string, std::shared_ptr<EntranceProxy>>;
  using EntityList = std::vector<std::shared_ptr<EntranceEntity>>;

  ~ControlCenterModel() override;

  void Init();
  void Release();
  void ReleaseData();
  void InitEntrance();
  bool IsInit() const { return isInit; }

  std::shared_ptr<const MainUIEntrance> GetEntranceConfig(const std::string& t) const;
  // An entity keeps one uid in all its areas; registering it again while registered does nothing.
  void RegisterEntrance(const std::shared_ptr<EntranceEntity>& entity);
  // Removes the entity from every area of its row.
  void LogoutEntrance(const std::shared_ptr<EntranceEntity>& entity);

  // Makes `node` the view of `area`, with a view component of type TView (an engine component that is an
  // EntranceAreaView).
  template <typename TView>
  static void CreateUIEntranceArea(engine::Transform* node, const std::string& area);
  template <typename TView>
  static void CreateUIEntranceArea(engine::Transform* node, AreaType area) {
    CreateUIEntranceArea<TView>(node, AreaTypeName(area));
  }

  EntranceAreaView* GetEntranceAreaByArea(const std::string& area) const;
  ProxyMap GetEntranceProxyByArea(const std::string& area) const;
  void UpdateEntrance(const std::string& area);
  // The areas of the given entrance types, or all areas when none are given.
  void UpdateEntrances(const std::vector<std::string>& updateAreas = {});
  EntityList GetEntrances(const std::string& area);
  std::shared_ptr<EntranceEntity> GetEntrance(const std::string& entranceType) const;
  // Every area view scrolls to the entrance of that type; `action` runs at most once in all.
  void ScrollTo(const std::string& entityType, float timer, std::function<void()> action);
  static bool ContainMapMode(const std::vector<std::string>& mapModes);

  void OnUpdateEntrances(Framework::BaseEvent& obj);
  void OnEntrancesUpdate(Framework::BaseEvent& obj);

  int32_t Uid() const { return uid; }

 private:
  void SetAreaView(const std::string& area, engine::Component* view);
  bool IsRegistered(const EntranceEntity& entity) const;

  std::unordered_map<std::string, std::shared_ptr<const MainUIEntrance>> entranceConfig;
  tsl::ordered_map<std::string, ProxyMap> entranceProxyByArea;
  std::unordered_map<std::string, EntityList> entranceEntityByArea;
  tsl::ordered_map<std::string, engine::Ref<engine::Component>> entranceAreaByArea;
  int32_t uid = 0;
  bool isInit = false;
  Framework::EventListener updateListener;
  Framework::EventListener activityListener;
};

template <typename TView>
void ControlCenterModel::CreateUIEntranceArea(engine::Transform* node, const std::string& area) {
  if (!node) return;
  ControlCenterModel* self = Instance();
  auto existing = node->gameObject()->GetComponent<TView>();
  if (existing && self->GetEntranceAreaByArea(area)) return;
  self->entranceAreaByArea.erase(area);
  // One view component per node: a node already carrying one is made this area's view again.
  engine::Ref<TView> view = existing ? existing : node->gameObject()->template AddComponent<TView>();
  if (!view) return;
  view->SetArea(area);
  self->SetAreaView(area, view.get());
  self->UpdateEntrance(area);
}
