// A guide step row, as far as the custom guide windows read it.
#pragma once
#include <cstdint>
#include <string>

#include "config/tables/TableColumns.h"

struct GuideStepJson {
  int32_t id = 0;
  std::string customGuideWindow;
  // A component type name, or a window class name without its "Controller" suffix.
  std::string actionParam1;
  // A scene-object path after the scene-path marker.
  std::string actionParam2;
  // The name of the one-text-argument operation to call on the target.
  std::string actionParam3;
  // Page arguments: entries joined by "#", each a page number and its argument joined by ",".
  std::string actionParam4;
  TABLE_COLUMNS(GuideStepJson, id, customGuideWindow, actionParam1, actionParam2, actionParam3, actionParam4);
};
