// Triple-match tutorial guide steps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::TMGuide {

// Declares the tutorial step row and a manager that hands out the "guide" table as a list. The
// manager gives LazyConfigManager a path prefix and the table name, and GuideList picks the rows
// by their type.
struct Guide {
  int32_t Id = 0;
  std::string GuideId;
  std::string Desc;
  int32_t TriggerPosition = 0;
  std::string TriggerParam;
  std::string TriggerCondition;
  std::string PreGuideId;
  std::vector<int32_t> TargetTypes;
  std::vector<std::string> TargetParams;
  bool IgnoreCache = false;
  bool SaveFlag = false;
  std::string SaveGroup;
  std::string TextGuide;
  bool NPCTextEnable = false;
  std::string NPCTextAvatar;
  int32_t NPCTextPos = 0;
  // A list of numbers, whereas FingerEnable and MaskEnable are single flags.
  std::vector<int32_t> ArrowEnable;
  std::vector<int32_t> ArrowPos;
  bool FingerEnable = false;
  bool MaskEnable = false;
  // A flag in spite of its name, so it cannot hold a colour value.
  bool MaskColor = false;
  int32_t MaskShape = 0;
  int32_t ClickToFinishType = 0;
  std::string Bi;
  TABLE_COLUMNS(Guide, Id, GuideId, Desc, TriggerPosition, TriggerParam, TriggerCondition, PreGuideId, TargetTypes,
                TargetParams, IgnoreCache, SaveFlag, SaveGroup, TextGuide, NPCTextEnable, NPCTextAvatar, NPCTextPos,
                ArrowEnable, ArrowPos, FingerEnable, MaskEnable, MaskColor, MaskShape, ClickToFinishType, Bi);
};

class TMGuideConfigManager : public LazyConfigManager<TMGuideConfigManager, Guide> {
 public:
  // One table name stands for the one row type in the base's arguments; a second table needs an
  // entry in both.
  TMGuideConfigManager() : LazyConfigManager("Configs/TMatch/TMatchConfig/tmguide_", {"guide"}) {}
  const std::vector<Guide>& GuideList() { return getConfig<Guide>(); }
};

}  // namespace Quenlow::Config::TMGuide
