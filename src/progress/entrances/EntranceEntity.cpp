// One entrance of the triple-match main screen's columns, as a feature registers it.
#include "progress/entrances/EntranceEntity.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/util/DebugUtil.h"

// Builds and removes the views of registered entrances. GetOrCreate walks a proxy's weakly held
// entities by uid, hides those whose CanCreate refuses, skips those not configured for the area,
// and reuses or builds the view through the entity's own factory. Hide destroys that view and
// empties trans, which is what makes a later GetOrCreate build it again.
const char* AreaTypeName(AreaType area) {
  switch (area) {
    case AreaType::TMLeft: return "TMLeft";
    case AreaType::TMRight: return "TMRight";
  }
  return "";
}

void EntranceEntity::Hide() {
  if (trans) engine::Destroy(engine::Ref<engine::GameObject>(trans->gameObject()));
  trans = engine::Ref<engine::Transform>();
}

std::vector<std::shared_ptr<EntranceEntity>> EntranceProxy::GetOrCreate(const std::string& areaTag) {
  std::vector<std::shared_ptr<EntranceEntity>> result;
  // Copied: a factory may register or log out entities while the views are built.
  const auto entities = Entities();
  for (const auto& [id, weak] : entities) {
    std::shared_ptr<EntranceEntity> entity = weak.lock();
    if (!entity) continue;
    // The show check comes before the area check, so an entity that may not show loses its view
    // whichever area is asked for.
    if (entity->CanCreate && !entity->CanCreate()) {
      entity->Hide();
      continue;
    }
    if (!entity->cfg || std::find(entity->cfg->Area.begin(), entity->cfg->Area.end(), areaTag) == entity->cfg->Area.end())
      continue;
    EntranceAreaView* view = ControlCenterModel::Instance()->GetEntranceAreaByArea(areaTag);
    if (!view) continue;
    if (entity->trans) {
      result.push_back(entity);
      continue;
    }
    engine::Transform* made = entity->Create ? entity->Create(view->Content()) : nullptr;
    if (!made) {
      QuenlowSDK::DebugUtil::LogError("the entrance({0}) uid({1}) created no view", entity->t, entity->uid);
      continue;
    }
    entity->trans = made;
    result.push_back(entity);
  }
  return result;
}
