// The head-up window's strip of special-item counters: items announced by "TMATCH_NEED_COLLECT_ITEM" are
// counted as boosters remove them from the collector; each counter shows up, or counts up, once its
// item's short trail has arrived. The counts stay in a table the end-of-level windows read.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "framework/core/EventDispatcher.h"

class UITMatchMainCollectItemView : public engine::Behaviour {
 public:
  static constexpr float kTrailSeconds = 0.2f;
  static inline const std::string kTrailPath = "Prefabs/TMatch/VFX/vfx_Trail_CollectSpecial";
  // Item id → collected in this level; emptied when a strip is created.
  static inline std::map<int32_t, int32_t> collectItems;

  void Awake() override;
  void OnDestroy() override;

  void OnNeedCollectItem(int32_t itemId);
  void OnTripleBoost(int32_t id, int32_t collectorPosIndex);
  void OnTripleBoostHandle(int32_t id, int32_t cnt);
  // At a win or a loss: the collected counts go to analytics.
  void OnGameFinish();
  static int32_t GetGameItemBoosterId(int32_t id);

  engine::Ref<engine::GameObject> m_propItem;
  std::map<int32_t, engine::Ref<engine::GameObject>> m_collectObjs;
  bool m_destroy = false;

 private:
  engine::Ref<engine::GameObject> CreateCollectItem(int32_t id);
  // The trail from collector slot `collectorPosIndex` to `counter`, under the head-up window; it ends by itself.
  engine::Ref<engine::GameObject> addVFX(engine::Transform* parent, int32_t collectorPosIndex,
                                         engine::GameObject* counter);
  void ShowCount(engine::GameObject* counter, int32_t id, int32_t cnt);
  engine::Routine TrailThenShow(engine::Ref<engine::GameObject> counter, int32_t id, int32_t cnt, int32_t slot,
                                bool fresh);
  Framework::EventListener onNeed_, onBoost_, onHandle_, onFinish_;
};
