// The console's panel: one full-screen window, a folding header per category, a row per option.
#include "debug/DebugConsole.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/hub/ConfigHubUtil.h"
#include "debug/ActivityDebugCfg.h"
#include "debug/BattlePassDebugCfg.h"
#include "debug/TMWinStreakDebugCfg.h"
#include "debug/DebugButtonController.h"
#include "debug/DebugConsoleOptions.h"
#include "debug/DebugModel.h"
#include "debug/SdkDebugCfg.h"
#include "debug/ShowFPS.h"
#include "debug/ShowNetwork.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "debug/TMatchDebugCfg.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/core/Application.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "home/Room.h"
#include "home/RoomManager.h"

namespace {

struct ConsoleState {
  bool drawerAdded = false;
  std::string input1, input2;
  // An action that wipes data waits for the tester's answer to its question.
  std::function<void()> pending;
  std::string question;
  bool askNow = false;
  std::vector<DebugConsole::Group> groups;  // built each time the panel shows
  std::vector<std::string> labels;          // the options' row labels, made once the font draws them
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
  engine::Application::AddResetHook([] {
    state() = ConsoleState();
    DebugModel::Compose = nullptr;
  });
  return true;
}();

// The display name; the member's name beside it where the panel's font cannot draw the display name.
std::string MakeLabel(const ConsoleOption& o) {
  if (o.displayName.empty() || o.displayName == o.member) return o.member;
  return engine::ImGuiLayer::CanDraw(o.displayName) ? o.displayName : o.displayName + "  (" + o.member + ")";
}

void Ask(std::string question, std::function<void()> action) {
  ConsoleState& s = state();
  s.question = std::move(question);
  s.pending = std::move(action);
  s.askNow = true;
}

// The question of a wiping action, at the window's level: "Sure" runs it, "No Thanks" drops it.
void Confirmation() {
  ConsoleState& s = state();
  if (s.askNow) {
    ImGui::OpenPopup("confirm");
    s.askNow = false;
  }
  if (!ImGui::BeginPopupModal("confirm", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted(s.question.c_str());
  if (ImGui::Button("Sure", ImVec2(200, 0))) {
    std::function<void()> action = std::move(s.pending);
    s.pending = nullptr;
    ImGui::CloseCurrentPopup();
    if (action) action();
  }
  ImGui::SameLine();
  if (ImGui::Button("No Thanks", ImVec2(200, 0))) {
    s.pending = nullptr;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

void Row(const ConsoleOption& o, const std::string& text) {
  ImGui::PushID(o.member.c_str());
  const char* label = text.c_str();
  switch (o.kind) {
    case ConsoleOption::Kind::Action:
      if (ImGui::Button(label, ImVec2(-1, 0))) {
        if (o.confirm)
          Ask(o.member + ": wipe it?", o.action);
        else
          o.action();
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

// The frame-rate and network overlays over every scene, shown while the debug-information flag is set, and the
// debug button.
void InstallOverlays() {
  auto prefab = engine::Resources::Load<engine::Prefab>(DebugConsole::OverlaysPrefabPath);
  if (!prefab) return;
  auto root = engine::Instantiate(prefab);
  if (!root) return;
  engine::DontDestroyOnLoad(root);
  root->name = "DebugOverlays";
  root->SetActive(false);  // the overlays wake with their texts given
  auto text = [&](const char* path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>()) : engine::Ref<engine::Text>();
  };
  ShowFPS* fps = root->AddComponent<ShowFPS>().get();
  fps->mFpsText = text("Fps");
  fps->mAndroidIDText = text("AndroidId");
  fps->mDeviceIDText = text("DeviceId");
  // Hidden until the flag is set: the frame-rate overlay never hides its texts by itself.
  for (auto& t : {fps->mFpsText, fps->mAndroidIDText, fps->mDeviceIDText})
    if (t) t->gameObject()->SetActive(false);
  root->AddComponent<ShowNetwork>()->mNetworkText = text("Network");
  if (engine::Transform* button = root->transform()->Find("DebugButton"))
    button->gameObject()->AddComponent<DebugButtonController>();
  root->SetActive(true);
}

}  // namespace

void DebugConsole::Init() {
  // The glyphs of the option names and category labels, in the font from the start.
  for (const ConsoleOption& o : DebugConsoleOptions::Options()) {
    engine::ImGuiLayer::AddGlyphs(o.displayName);
    if (o.category) engine::ImGuiLayer::AddGlyphs(Header(o.category));
  }
  engine::ImGuiLayer::Install();
  ConsoleState& s = state();
  if (s.drawerAdded) return;
  s.drawerAdded = true;
  engine::ImGuiLayer::AddDrawer(Draw);
  DebugModel::Compose = &Tabs;
  InstallOverlays();
  engine::ImGuiLayer::panelChanged().Add([](bool shown) {
    if (!shown) return;
    state().groups.clear();
    state().pending = nullptr;
  });
}

namespace {
// The room the player is in: its node-reward mail and its chest nodes (nothing outside a room).
std::vector<DebugCfg> RoomCfgs() {
  auto onRoom = [](void (Room::*op)()) {
    return [op](const std::string&, const std::string&) {
      if (Room* room = RoomManager::Instance()->CurrentInRoom()) (room->*op)();
    };
  };
  return {{"DebugSendReward", onRoom(&Room::DebugSendReward)}, {"DebugGetNodes", onRoom(&Room::DebugGetNodes)}};
}
}  // namespace

const std::vector<DebugConsole::Group>& DebugConsole::Groups() {
  auto& groups = state().groups;
  // The triple-match group third: the debug window opens on it in the triple-match game.
  if (groups.empty())
    groups = {{DebugConsoleOptions::categoryStorage, DebugModel::GetHospitelCfgs()},
              {"ConfigHub", DebugModel::GetConfigHubCfg()},
              {"TMatch", TMatchDebugCfg::GetDebugCfg()},
              {"SDK", SdkDebugCfg::GetDebugCfg()},
              {DebugConsoleOptions::categoryActivity, ActivityDebugCfg::GetDebugCfg()},
              {BattlePassDebugCfg::DebugTitle(true), BattlePassDebugCfg::GetDebugCfg(true)},
              {BattlePassDebugCfg::DebugTitle(false), BattlePassDebugCfg::GetDebugCfg(false)},
              {TMWinStreakDebugCfg::DebugTitle, TMWinStreakDebugCfg::GetDebugCfg()},
              {"Room", RoomCfgs()}};
  for (const Group& group : groups) {
    engine::ImGuiLayer::AddGlyphs(Header(group.title));
    for (const DebugCfg& entry : group.entries) engine::ImGuiLayer::AddGlyphs(entry.TitleStr + entry.ConfirmText);
  }
  return groups;
}

std::vector<DebugTabCfg> DebugConsole::Tabs() {
  std::vector<DebugTabCfg> tabs;
  for (const Group& group : Groups()) {
    DebugTabCfg tab;
    tab.TitleStr = group.title;
    tab.Cfg = std::make_shared<std::vector<DebugCfg>>(group.entries);
    tab.Idx = static_cast<int32_t>(tabs.size());
    tabs.push_back(std::move(tab));
  }
  return tabs;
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
  const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
  if (ImGui::Button("Close (Esc)", ImVec2(half, 0))) engine::ImGuiLayer::HidePanel();
  // The game's own tabbed window of the same feature groups, on the same row.
  ImGui::SameLine();
  if (ImGui::Button("Debug window", ImVec2(-1, 0))) {
    Framework::WindowPort::Open(UINameConst::UITMatchDebugUI, Framework::WindowHost::PopupTip);
    engine::ImGuiLayer::HidePanel();
  }
  const auto& options = DebugConsoleOptions::Options();
  auto& labels = state().labels;
  if (labels.empty())
    for (const ConsoleOption& o : options) labels.push_back(MakeLabel(o));
  size_t i = 0;
  while (i < options.size()) {
    const std::optional<std::string>& category = options[i].category;
    const std::string title = Header(category);
    const bool open = ImGui::CollapsingHeader((title + "##" + std::to_string(i)).c_str());
    for (; i < options.size() && options[i].category == category; ++i)
      if (open) Row(options[i], labels[i]);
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
      if (ImGui::Button(entry.TitleStr.c_str(), ImVec2(-1, 0)) && entry.ClickCallBack) {
        auto run = [entry] { entry.ClickCallBack(state().input1, state().input2); };
        if (entry.ConfirmText.empty())
          run();
        else
          Ask(entry.ConfirmText, run);
      }
      ImGui::PopID();
    }
    ImGui::PopID();
  }
  Confirmation();
  ImGui::End();
}
