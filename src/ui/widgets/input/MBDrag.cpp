// Dragging an element onto a target rectangle; the element returns to its origin when released.
#include "ui/widgets/input/MBDrag.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/UIRoot.h"

// A drag places the element under the pointer, tests its position against the target and reports
// crossings through onEnterExitTarget. Release reports the final result through onDragEnd, then
// puts the element back.
void MBDrag::OnBeginDrag(engine::PointerEventData&) { _isDragging = true; }

void MBDrag::OnDrag(engine::PointerEventData& eventData) {
  if (!_isDragging || !screenOrigin) return;
  std::pair<float, float> scale{1.0f, 1.0f};
  if (UIRoot::HasInstance()) scale = UIRoot::Instance()->GetScreenCanvasScale();
  // Screen pixels become canvas units: x 540 at a scale of 0.5 gives 1080.
  const engine::Vector2 s(eventData.position.x / scale.first, eventData.position.y / scale.second);
  const engine::Vector3 w = screenOrigin->TransformPoint(engine::Vector3(s.x, s.y, 0.0f));
  transform()->SetPosition(engine::Vector3(w.x, w.y, transform()->position().z));
  const bool in = InTarget();
  // Only a change is reported, not every drag event.
  if (in != _isInTarget) {
    _isInTarget = in;
    if (onEnterExitTarget) onEnterExitTarget(in);
  }
}

void MBDrag::OnEndDrag(engine::PointerEventData&) {
  _isDragging = false;
  // The test must come before the reset below, which moves the element away from the drop point.
  if (target && onDragEnd) onDragEnd(InTarget());
  transform()->SetLocalPosition(engine::Vector3::zero());
}

bool MBDrag::InTarget() const {
  if (!target) return false;
  const engine::Vector3 local = target->InverseTransformPoint(transform()->position());
  return target->rect().Contains(engine::Vector2(local.x, local.y));
}

ENGINE_REGISTER_COMPONENT(MBDrag);
