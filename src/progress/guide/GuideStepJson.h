// A guide step row of "Configs/Home/guidedata". The loaded rows are also the run's scratch: board steps
// write their piece positions, text key and panel place into the row of the step on screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/TableColumns.h"

namespace Quenlow {

enum class GuideTriggerType : int32_t { None = 0, LevelStart = 1, LevelWinBack = 2, HomeBeginPlay = 3, FixTrigger = 4 };
enum class GuideActionType : int32_t { NoRequire = 0, Tap = 1, Drag = 2 };

struct GuideStepJson {
  int32_t id = 0;
  int32_t nextId = 0;
  int32_t trigger = 0;
  std::string triggerParam;
  std::string customGuideWindow;
  float delayStartTime = 0.0f;
  int32_t actionType = 0;
  // The receiver: a window class name without "Controller", or a scene component's name.
  std::string actionParam1;
  // A child path under the receiver window, or a board selector after `GuideSubSystem::SceneFindKey`.
  std::string actionParam2;
  std::string objectCamera;
  // The receiver's one-argument operation; empty: the step has no action.
  std::string actionParam3;
  std::string actionParam4;
  bool hasArrow = false;
  bool hasMask = false;
  float holeRadius = 0.0f;
  int32_t holeGradient = 0;
  int32_t useRectMask = 0;
  std::vector<int32_t> rectMaskLen;
  std::vector<int32_t> rectMaskGradient;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  std::vector<int32_t> dragOffset;
  int32_t rotation = 0;
  int32_t flip = 0;
  std::vector<int32_t> dialogPos;
  std::string dialogKey;
  int32_t npcType = 0;
  bool showNext = false;
  std::vector<int32_t> addtionalFinishTrigger;

  GuideTriggerType TriggerType() const { return static_cast<GuideTriggerType>(trigger); }
  GuideActionType ActionType() const { return static_cast<GuideActionType>(actionType); }
  // The element `i` of an int pair column, 0 when the table gives fewer.
  static int32_t At(const std::vector<int32_t>& pair, size_t i) { return i < pair.size() ? pair[i] : 0; }

  TABLE_COLUMNS(GuideStepJson, id, nextId, trigger, triggerParam, customGuideWindow, delayStartTime, actionType,
                actionParam1, actionParam2, objectCamera, actionParam3, actionParam4, hasArrow, hasMask, holeRadius,
                holeGradient, useRectMask, rectMaskLen, rectMaskGradient, offsetX, offsetY, dragOffset, rotation, flip,
                dialogPos, dialogKey, npcType, showNext, addtionalFinishTrigger);
};

}  // namespace Quenlow

using Quenlow::GuideActionType;
using Quenlow::GuideStepJson;
using Quenlow::GuideTriggerType;
