// Bridge replacement on first wake.
#include "framework/core/MonoBehaviourBridge.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace Framework {

void MonoBehaviourBridge::Awake() {
  if (!engine::Application::isPlaying() || inited) return;
  engine::GameObject* go = gameObject();
  go->SetActive(false);
  for (auto& bridge : go->GetComponents<MonoBehaviourBridge>()) {
    if (!bridge || bridge->inited) continue;
    engine::Behaviour* target = bridge->AddTargetComponent();
    if (target) target->SetEnabled(bridge->enabled());
    bridge->inited = true;
    engine::DestroyImmediate(bridge);
  }
  // The new components wake with the object fully set up.
  go->SetActive(true);
}

}  // namespace Framework
