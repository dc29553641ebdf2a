// The background-tap closer of the result windows.
#include "ui/triplematch/TMatchPopupBGClickHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void TMatchPopupBGClickHandler::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Transform* root = gameObject()->transform();
  // Only hits on this window count; the first of them is the top-most.
  for (const auto& hit : engine::EventSystem::RaycastAll(eventData.position)) {
    engine::GameObject* go = hit.gameObject.get();
    if (!go || !go->transform()->IsChildOf(root)) continue;
    if (go->transform() == root && handle) handle();
    return;
  }
}

ENGINE_REGISTER_COMPONENT(TMatchPopupBGClickHandler);
