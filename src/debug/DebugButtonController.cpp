// The debug button.
#include "debug/DebugButtonController.h"

#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "framework/core/ServiceHooks.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "services/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(DebugButtonController);

void DebugButtonController::Start() {
  if (auto button = gameObject()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
  gameObject()->SetActive(ClientBuild::isDebug && !DebugModel::Instance()->CloseDebug);
  if (engine::Transform* t = transform()->Find("Text"))
    label_ = engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
}

void DebugButtonController::Update() {
  // Asked without a log line: the key may not be known for a few frames of the first screen.
  std::string text;
  if (!label_ || !LocalizationManager::Instance()->TryGetLocalizedString(LabelKey, text)) return;
  label_->SetText(text);
  label_ = engine::Ref<engine::Text>();
}

void DebugButtonController::OnClick() {
  Framework::ServiceHooks::PlaySound("sfx_ui_btn_tap", 1.0f);
  // The game's own debug window; the console keeps its key.
  Framework::WindowPort::Open(UINameConst::UITMatchDebugUI, Framework::WindowHost::PopupTip);
}
