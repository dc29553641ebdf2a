#include "debug/ActivityDebugCfg.h"

#include <string>

#include "framework/utils/CommonUtilsLog.h"
#include "progress/activity/Model.h"

std::vector<DebugCfg> ActivityDebugCfg::GetDebugCfg() {
  return {DebugCfg{"打印活动", [](const std::string&, const std::string&) {
                     const std::string text = Activity::Model::Instance()->DebugPrintAll();
                     CommonUtils::LogError(text);
                     if (Activity::Model::ShowDebugText) Activity::Model::ShowDebugText(text);
                   }}};
}
