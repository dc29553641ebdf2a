// Tables of the client-defined live activities: settings, kinds, groups and the activities of each group.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::Activity {

// Defines four row types and a manager that reads each one's table from its own packaged asset on
// first access. The list methods go through getConfig, which finds the table name by row type,
// loads it if needed and hands back the kept rows. A missing or unreadable table gives an empty
// list, so callers must cope with no rows.
struct Base {
  int32_t FetchCd = 0;
  int32_t LevelNovice = 0;
  int32_t AdvanceDays = 0;
  int32_t OpenCd = 0;
  TABLE_COLUMNS(Base, FetchCd, LevelNovice, AdvanceDays, OpenCd);
};

struct Define {
  std::string Id;
  std::string Desc;
  int32_t VcAndroid = 0;
  int32_t VcIOS = 0;
  std::string Url;
  std::vector<std::string> ResFilters;
  std::string ValidType;
  std::vector<int32_t> OpenType, OpenTypeParam, OpenTypeCustom, OpenTypeParamCustom;
  TABLE_COLUMNS(Define, Id, Desc, VcAndroid, VcIOS, Url, ResFilters, ValidType, OpenType, OpenTypeParam,
                OpenTypeCustom, OpenTypeParamCustom);
};

struct Group {
  int32_t Id = 0;
  int32_t UnlockDays = 0;
  std::string ValidType;
  int32_t NoviceDepend = 0;
  TABLE_COLUMNS(Group, Id, UnlockDays, ValidType, NoviceDepend);
};

struct Entity {
  int32_t Id = 0;
  int32_t GroupId = 0;
  std::string ActivityType;
  int32_t Duration = 0;
  int32_t DurationReward = 0;
  std::string TriggerMode;
  int32_t TriggerParam = 0;
  bool Available = false;
  std::string StartNextActivityState;
  TABLE_COLUMNS(Entity, Id, GroupId, ActivityType, Duration, DurationReward, TriggerMode, TriggerParam, Available,
                StartNextActivityState);
};

class ActivityConfigManager : public LazyConfigManager<ActivityConfigManager, Base, Define, Group, Entity> {
 public:
  // Names pair with the row types by position: "base" goes with Base and is read from
  // "Configs/TMatch/Module/activity_base". Reordering one list without the other would bind rows
  // to the wrong asset, and a name too few makes the constructor throw.
  ActivityConfigManager()
      : LazyConfigManager("Configs/TMatch/Module/activity_", {"base", "define", "group", "entity"}) {}
  const std::vector<Base>& BaseList() { return getConfig<Base>(); }
  const std::vector<Define>& DefineList() { return getConfig<Define>(); }
  const std::vector<Group>& GroupList() { return getConfig<Group>(); }
  const std::vector<Entity>& EntityList() { return getConfig<Entity>(); }
};

}  // namespace Quenlow::Config::Activity
