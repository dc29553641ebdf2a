#include "debug/ActivityDebugCfg.h"

#include <string>

#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/utils/CommonUtilsLog.h"
#include "progress/activity/Configure.h"
#include "progress/activity/Model.h"

namespace {
void CloseDebugWin() {
  if (Activity::Configure::GetDebugWin()) Framework::WindowPort::Close(UINameConst::UITMatchDebugUI, true);
}
}  // namespace

std::vector<DebugCfg> ActivityDebugCfg::GetDebugCfg() {
  return {DebugCfg{"打印活动",
                   [](const std::string&, const std::string&) {
                     const std::string text = Activity::Model::Instance()->DebugPrintAll();
                     CommonUtils::LogError(text);
                     if (Activity::Model::ShowDebugText) Activity::Model::ShowDebugText(text);
                     CloseDebugWin();
                   }},
          DebugCfg{"重置所有活动",
                   [](const std::string&, const std::string&) {
                     if (auto* data = Activity::Configure::GetData()) data->Clear();
                     Activity::Configure::ReloadGame();
                   },
                   "重置所有活动?"}};
}
