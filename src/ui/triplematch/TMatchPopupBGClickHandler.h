// Closes a result window when its background is tapped: a tap whose top-most hit on this window is the
// window's root object itself runs `handle`; a tap on one of its elements does not.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"

class TMatchPopupBGClickHandler : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  std::function<void()> handle;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};
