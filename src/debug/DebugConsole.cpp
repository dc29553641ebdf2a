// The console's panel: one full-screen window, a folding header per category, a row per option.
#include "debug/DebugConsole.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/hub/ConfigHubUtil.h"
#include "debug/ActivityDebugCfg.h"
#include "debug/DebugConsoleOptions.h"
#include "debug/SdkDebugCfg.h"
#include "debug/TMatchDebugCfg.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/core/Application.h"

namespace {

struct ConsoleState {
  bool drawerAdded = false;
  std::string input1, input2;
  const ConsoleOption* confirming = nullptr;
};

ConsoleState& state() {
  static ConsoleState s;
  return s;
}

// A debug build initialises the console with its first frame; a test reset forgets it.
const bool hooked = [] {
  engine::Application::AddLoopHook(engine::LoopPhase::Input, [] {
    if (ClientBuild::isDebug && !engine::ImGuiLayer::installed()) DebugConsole::Init();
  });
  engine::Application::AddResetHook([] { state() = ConsoleState(); });
  return true;
}();

// The display name with the member's name beside it: names in a script the panel's font lacks still read.
std::string Label(const ConsoleOption& o) {
  return o.displayName.empty() || o.displayName == o.member ? o.member : o.displayName + "  (" + o.member + ")";
}

void Row(const ConsoleOption& o) {
  ImGui::PushID(o.member.c_str());
  const std::string text = Label(o);
  const char* label = text.c_str();
  switch (o.kind) {
    case ConsoleOption::Kind::Action:
      if (ImGui::Button(label, ImVec2(-1, 0))) {
        if (o.confirm) {
          state().confirming = &o;
          ImGui::OpenPopup("confirm");
        } else {
          o.action();
        }
      }
      break;
    case ConsoleOption::Kind::Int: {
      int value = o.getInt();
      if (ImGui::InputInt(label, &value)) o.setInt(value);
      break;
    }
    case ConsoleOption::Kind::Float: {
      float value = o.getFloat();
      if (ImGui::InputFloat(label, &value, 0.01f, 0.1f, "%.3f")) o.setFloat(value);
      break;
    }
    case ConsoleOption::Kind::String: {
      std::string value = o.getText();
      if (ImGui::InputText(label, &value)) o.setText(value);
      break;
    }
    case ConsoleOption::Kind::Bool: {
      bool value = o.getBool();
      if (ImGui::Checkbox(label, &value)) o.setBool(value);
      break;
    }
    case ConsoleOption::Kind::ReadOnly:
      ImGui::Text("%s: %s", label, o.getText().c_str());
      break;
  }
  if (state().confirming == &o && ImGui::BeginPopupModal("confirm", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::Text("%s: wipe it?", o.member.c_str());
    if (ImGui::Button("Yes", ImVec2(160, 0))) {
      state().confirming = nullptr;
      ImGui::CloseCurrentPopup();
      o.action();
    }
    ImGui::SameLine();
    if (ImGui::Button("No", ImVec2(160, 0))) {
      state().confirming = nullptr;
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
  ImGui::PopID();
}

// A category's header: its label with a gloss the panel's font can draw.
std::string Header(const std::optional<std::string>& category) {
  static const std::vector<std::pair<std::string, std::string>> glosses{
      {"界面", "windows"},       {"背包", "inventory"},  {"广告", "ads"},          {"活动", "activities"},
      {"功能测试", "feature tests"}, {"开关、快捷设置", "switches"}, {"存档", "save data"},
      {"状态或其他", "status"},   {"", "no label"},      {"账号信息", "account"}, {"局内3消", "match-3 level"}};
  if (!category) return "Other settings";
  for (const auto& [label, gloss] : glosses)
    if (label == *category) return label.empty() ? "(" + gloss + ")" : label + "  (" + gloss + ")";
  return *category;
}

}  // namespace

void DebugConsole::Init() {
  engine::ImGuiLayer::Install();
  ConsoleState& s = state();
  if (s.drawerAdded) return;
  s.drawerAdded = true;
  engine::ImGuiLayer::AddDrawer(Draw);
}

const std::vector<DebugConsole::Group>& DebugConsole::Groups() {
  static const std::vector<Group> groups{{"TMatch", TMatchDebugCfg::GetDebugCfg()},
                                         {"SDK", SdkDebugCfg::GetDebugCfg()},
                                         {DebugConsoleOptions::categoryActivity, ActivityDebugCfg::GetDebugCfg()}};
  return groups;
}

std::string& DebugConsole::Input1() { return state().input1; }
std::string& DebugConsole::Input2() { return state().input2; }

void DebugConsole::Draw() {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  if (!ImGui::Begin("Debug console", nullptr,
                    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse)) {
    ImGui::End();
    return;
  }
  if (ImGui::Button("Close (Esc)", ImVec2(-1, 0))) engine::ImGuiLayer::HidePanel();
  const auto& options = DebugConsoleOptions::Options();
  size_t i = 0;
  while (i < options.size()) {
    const std::optional<std::string>& category = options[i].category;
    const std::string title = Header(category);
    const bool open = ImGui::CollapsingHeader((title + "##" + std::to_string(i)).c_str());
    for (; i < options.size() && options[i].category == category; ++i)
      if (open) Row(options[i]);
  }
  ImGui::Separator();
  ImGui::InputText("Input 1", &state().input1);
  ImGui::InputText("Input 2", &state().input2);
  for (const Group& group : Groups()) {
    if (!ImGui::CollapsingHeader(Header(group.title).c_str())) continue;
    ImGui::PushID(group.title.c_str());
    int n = 0;
    for (const DebugCfg& entry : group.entries) {
      ImGui::PushID(n++);
      if (ImGui::Button(entry.TitleStr.c_str(), ImVec2(-1, 0)) && entry.ClickCallBack)
        entry.ClickCallBack(state().input1, state().input2);
      ImGui::PopID();
    }
    ImGui::PopID();
  }
  ImGui::End();
}
