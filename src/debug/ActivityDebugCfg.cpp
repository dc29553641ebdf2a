// The activities' debug options (built into debug builds only).
#include "debug/ActivityDebugCfg.h"

#include <string>

#include "engine/core/Application.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "progress/activity/Configure.h"
#include "progress/activity/Model.h"
#include "progress/activity/ProxyCustom.h"

namespace {
using Activity::Configure;
using Activity::eCustomStatus;
using Activity::ProxyCustom;

// Builds the list of debug entries for activities and runs their actions on the activity model,
// the saved data and the custom scheduler. GetDebugCfg puts the print entry first and adds
// SchedulerCfg's entries only when a scheduler exists. Entry wraps each scheduler action so that
// it finds the scheduler again when pressed. The mutual-exclusion flag is shared through Mutual,
// and the hook registered here during static initialisation turns it off on an application reset.
const bool resetHooked = [] {
  engine::Application::AddResetHook([] { ActivityDebugCfg::Mutual() = false; });
  return true;
}();

void CloseDebugWin() {
  if (Configure::GetDebugWin()) Framework::WindowPort::Close(UINameConst::UITMatchDebugUI, true);
}

// The text hook may be unset; the text is then dropped, but the debug window still closes.
void ShowText(const std::string& text) {
  if (Activity::Model::ShowDebugText) Activity::Model::ShowDebugText(text);
  CloseDebugWin();
}

// Null when there is no custom proxy or it is of another type, so callers must test it. The
// pointer is borrowed from the model.
ProxyCustom* Scheduler() { return dynamic_cast<ProxyCustom*>(Activity::Model::Instance()->CustomProxy.get()); }

using Action = std::function<void(ProxyCustom&)>;
DebugCfg Entry(std::string title, Action action, std::string confirm = "") {
  return DebugCfg(std::move(title),
                  [action = std::move(action)](const std::string&, const std::string&) {
                    // Looked up at the press, not when the list is built, so an entry kept while
                    // the proxy is replaced does not use a dead pointer.
                    if (ProxyCustom* s = Scheduler()) action(*s);
                  },
                  std::move(confirm));
}

std::string StatusText(const ProxyCustom& s) { return std::string("status:") + Activity::StatusName(s.Status()); }

std::vector<DebugCfg> SchedulerCfg() {
  std::vector<DebugCfg> v;
  v.push_back(Entry("查看活动状态", [](ProxyCustom& s) { ShowText(StatusText(s)); }));
  // The title is fixed when the list is built and names what a press will do. It changes only once
  // the list is built again.
  v.push_back(Entry(ActivityDebugCfg::Mutual() ? "关闭互斥" : "打开互斥", [](ProxyCustom&) {
    ActivityDebugCfg::Mutual() = !ActivityDebugCfg::Mutual();
    CloseDebugWin();
  }));
  v.push_back(Entry("切换活动状态", [](ProxyCustom& s) {
    auto* data = Configure::GetData();
    const eCustomStatus old = s.Status();
    // Both tests use the status saved before any change, so a switch from Novice to NonNovice is
    // not undone by the second line. Any other status is left alone.
    if (old == eCustomStatus::Novice) data->Custom().SetStatus(static_cast<int32_t>(eCustomStatus::NonNovice));
    if (old == eCustomStatus::NonNovice) data->Custom().SetStatus(static_cast<int32_t>(eCustomStatus::Novice));
    s.UpdateStatus();
    // Compared after UpdateStatus, since the scheduler may settle on the old status again. The
    // game reloads only on a real change.
    const bool changed = s.Status() != old;
    ShowText(changed ? StatusText(s) : "the status cannot be changed, " + StatusText(s));
    if (changed) Configure::ReloadGame();
  }));
  v.push_back(Entry(
      "重置自定义活动",
      [](ProxyCustom& s) {
        // The saved data is cleared before Init, so the scheduler starts from the emptied state;
        // the server's list is asked for last. This entry does not reload the game.
        Configure::GetData()->Custom().Clear();
        s.Dispose();
        s.Init();
        Activity::Model::Instance()->RequestActivityInfosFromServer();
      },
      "重置自定义活动?"));
  v.push_back(Entry(
      "重置所有活动",
      [](ProxyCustom&) {
        // Clears the whole activity data, not just the custom part, and then reloads the game.
        Configure::GetData()->Clear();
        Configure::ReloadGame();
      },
      "重置所有活动?"));
  v.push_back(Entry("当前活动链状态", [](ProxyCustom& s) {
    std::string text;
    // Writes one line per chain, with its activities following on the same line.
    for (const auto& [group, entities] : s.EntityByGroup()) {
      text += TextFormat::Format("ChainID:{0}  ", group);
      for (const auto& e : entities)
        text += TextFormat::Format("ActivityID:{0} State:{1} ", e->ActivityId(), Activity::StateName(e->CurrentState()));
      text += "\n";
    }
    ShowText(text);
  }));
  v.push_back(Entry("当前的主活动", [](ProxyCustom&) {
    std::string text;
    for (const auto& [type, main] : Configure::GetData()->Custom().MainActivity()) {
      // A type can be listed without a main activity; it is skipped, and a missing id is shown as
      // empty text.
      if (!main) continue;
      text += TextFormat::Format("{0}  {1} {2}  IsTest:{3}", type, main->Id().value_or(""), main->ActivityMode(),
                                 main->IsTest() ? "True" : "False") +
              "\n";
    }
    ShowText(text);
  }));
  v.push_back(Entry("当前去重的活动", [](ProxyCustom&) { ShowText(""); }));
  v.push_back(Entry(
      "清除主活动",
      [](ProxyCustom&) {
        // Drops only the record of main activities; the rest of the custom data stays.
        Configure::GetData()->Custom().MainActivity().Clear();
        Configure::ReloadGame();
      },
      "清除主活动?"));
  return v;
}
}  // namespace

bool& ActivityDebugCfg::Mutual() {
  // Created on first use, so static initialisers in other files can call this in any order.
  static bool on = false;
  return on;
}

std::vector<DebugCfg> ActivityDebugCfg::GetDebugCfg() {
  // This entry does not use the scheduler, so it is offered even when there is none.
  std::vector<DebugCfg> v{DebugCfg{"打印活动", [](const std::string&, const std::string&) {
                                     const std::string text = Activity::Model::Instance()->DebugPrintAll();
                                     CommonUtils::LogError(text);
                                     ShowText(text);
                                   }}};
  if (Scheduler())
    for (DebugCfg& entry : SchedulerCfg()) v.push_back(std::move(entry));
  return v;
}
