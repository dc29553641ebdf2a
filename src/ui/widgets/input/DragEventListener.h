// Hands an element's begin-drag, drag and end-drag events to callbacks set by its owner.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"

// Each drag event goes to the callback of the same stage, with the event data passed on by
// reference, so a callback works on the original event. Callbacks may be left unset: the checks
// matter because calling an empty std::function throws std::bad_function_call.
class DragEventListener : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler,
                          public engine::IEndDragHandler {
 public:
  using Handler = std::function<void(engine::PointerEventData&)>;
  Handler onBeginDrag, onDrag, onEndDrag;

  void OnBeginDrag(engine::PointerEventData& eventData) override {
    if (onBeginDrag) onBeginDrag(eventData);
  }
  void OnDrag(engine::PointerEventData& eventData) override {
    if (onDrag) onDrag(eventData);
  }
  void OnEndDrag(engine::PointerEventData& eventData) override {
    if (onEndDrag) onEndDrag(eventData);
  }
};
