// The win streak's debug options.
#include "debug/TMWinStreakDebugCfg.h"

#include <functional>

#include "framework/utils/TextFormat.h"
#include "progress/activity/TMWinStreak.h"
#include "progress/activity/Utils.h"

namespace {
using Activity::TMWinStreak::Model;

// The action on the run's record, only while the event runs; the option's two texts are not read.
DebugCfg::Callback OnRecord(std::function<void(Model::Storage&)> act) {
  // The record is looked up when the option is used, not when the list is built, so one list stays
  // usable while the event starts, ends or is replaced by another run.
  return [act = std::move(act)](const std::string&, const std::string&) {
    auto* model = Model::Instance();
    if (!model->IsValid()) return;
    if (auto* d = model->Data()) act(*d);
  };
}
}  // namespace

std::vector<DebugCfg> TMWinStreakDebugCfg::GetDebugCfg() {
  return {
      DebugCfg{"进度+1", OnRecord([](Model::Storage& d) {
                 // The cap stops EnterLevel at MaxLevel: from MaxLevel - 1 it still rises by one,
                 // at MaxLevel it stays. The result below is set to won in both cases.
                 if (d.EnterLevel() <= Model::MaxLevel - 1) {
                   d.SetEnterLevel(d.EnterLevel() + 1);
                   Activity::Utils::L(TextFormat::Format("GM, EnterLevel++, EnterLevel = {0}， level={1}",
                                                         d.EnterLevel(), d.Level()));
                 }
                 d.SetEnterLevelResult(true);
               })},
      DebugCfg{"动画展示完成", OnRecord([](Model::Storage& d) { d.SetLevel(d.EnterLevel()); })},
      DebugCfg{"直接到最后领奖阶段", OnRecord([](Model::Storage& d) {
                 // Level is left one behind EnterLevel, so the last step still counts as not
                 // shown; the option above closes such a gap by copying EnterLevel into Level.
                 d.SetEnterLevel(Model::MaxLevel);
                 d.SetEnterLevelResult(true);
                 d.SetRobotCount(5);
                 d.SetLevel(Model::MaxLevel - 1);
               })},
      DebugCfg{"清除数据", OnRecord([](Model::Storage& d) { d.Clear(); }), "Clear the win streak's record?"},
  };
}
