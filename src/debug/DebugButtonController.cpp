// The debug button.
#include "debug/DebugButtonController.h"

#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugModel.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/core/ServiceHooks.h"

ENGINE_REGISTER_COMPONENT(DebugButtonController);

void DebugButtonController::Start() {
  if (auto button = gameObject()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
  gameObject()->SetActive(ClientBuild::isDebug && !DebugModel::Instance()->CloseDebug);
}

void DebugButtonController::OnClick() {
  Framework::ServiceHooks::PlaySound("sfx_ui_btn_tap", 1.0f);
  engine::ImGuiLayer::ShowPanel();
}
