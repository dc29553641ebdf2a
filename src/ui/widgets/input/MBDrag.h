// Lets the player drag an element over the screen and reports whether it is over a target rectangle.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

class MBDrag : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler,
               public engine::IEndDragHandler {
 public:
  engine::Ref<engine::RectTransform> target;
  std::function<void(bool)> onDragEnd;
  std::function<void(bool)> onEnterExitTarget;
  // Maps screen points (in canvas units) into the world.
  engine::Ref<engine::Transform> screenOrigin;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  bool IsDragging() const { return _isDragging; }
  bool IsInTarget() const { return _isInTarget; }

 private:
  bool InTarget() const;

  engine::Vector3 _originPosition;
  bool _isDragging = false;
  bool _isInTarget = false;
};
